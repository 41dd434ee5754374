/*
 * Shows a listing's photos, its video tab and its map in one box. getInformation collects the
 * photos, selects the photo tab and decides whether the map may open. m_paging holds the index
 * shared by the arrows, the picture and the full viewer, and showCurrentPhoto is the one place
 * that loads a picture. The map lives only while its tab is selected: select opens or drops it,
 * and leaving the stage drops it too.
 */
#include "src/screens/ui/FileInformationTabe.h"

#include "src/client/map/AddMarker.h"
#include "src/client/map/Marker.h"
#include "src/shell/appManager/LightImage.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/toolkit/Obj.h"
#include "src/viewer/darkBox/DarkBox.h"
#include "src/viewer/darkBox/ImageFile.h"

#include "platform/core/EventType.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

    // Opacity of the map button when the listing has no usable coordinates.
    constexpr double dimmed = 0.3;

}

FileInformationTabe::FileInformationTabe()
{
    m_imageArea = Obj::get<rt::MovieClip>("image_mc", this);
    if (m_imageArea) {
        m_picture = Obj::findThisClass<LightImage>(m_imageArea.get());
        // With the children off, the tap's target is the area itself and not the picture inside
        // it.
        m_imageArea->setMouseChildren(false);
        m_subscriptions.add(m_imageArea->addEventListener(rt::EventType::Click, [this](rt::Event& event) {
            // The tap opens the viewer here; it does not reach the root's handler.
            event.stopPropagation();
            openViewer();
        }));
    }
    auto tabButton = [this](char const* name, Tab tab) {
        auto button = Obj::get<rt::MovieClip>(name, this);
        if (!button)
            return;
        button->setMouseChildren(false);
        button->setButtonMode(true);
        m_subscriptions.add(button->addEventListener(rt::EventType::Click, [this, tab](rt::Event&) {
            // The permission is read at the tap, because it is known only once a record has
            // arrived.
            if (tab != Tab::Map || m_mapAllowed)
                select(tab);
        }));
    };
    tabButton("camera_mc", Tab::Photo);
    tabButton("movie_mc", Tab::Video);
    tabButton("geoLocatoin_mc", Tab::Map);
    m_subscriptions.add(addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event&) { dropMap(); }));
}

FileInformationTabe::~FileInformationTabe() = default;

void FileInformationTabe::getInformation(std::shared_ptr<GetFileInformationResult> const& record)
{
    // 1.
    m_record = record;
    image();
    // 2.
    select(Tab::Photo);
    // 3.
    m_mapAllowed = record && record->Lat != 0 && record->Lon != 0 && !std::isnan(record->Lat)
        && !std::isnan(record->Lon);
    // A 0 or NaN on either axis rules the map out: 35.7 and 0 dim the button, 35.7 and 51.4 enable
    // it. This follows select, so it has the last word on whether the button takes taps.
    if (auto button = Obj::get("geoLocatoin_mc", this)) {
        button->setAlpha(m_mapAllowed ? 1 : dimmed);
        if (auto* interactive = dynamic_cast<rt::InteractiveObject*>(button.get()))
            interactive->setMouseEnabled(m_mapAllowed);
    }
}

void FileInformationTabe::image()
{
    m_photos.clear();
    // Forgetting the shown photo lets the same one load again for a new record.
    m_shownPhoto.clear();
    if (m_record) {
        // The order here is the paging order. Gaps close up: with only Picture1 and Picture3
        // filled, they get the indexes 0 and 1.
        for (auto const* photo : { &m_record->Picture1, &m_record->Picture2, &m_record->Picture3,
                 &m_record->Picture4, &m_record->Picture5, &m_record->Picture6, &m_record->Pic7,
                 &m_record->Pic8, &m_record->Pic9 }) {
            if (*photo && !(*photo)->empty())
                m_photos.push_back(**photo);
        }
    }
    auto preLoader = Obj::get("preLoader_mc", this);
    if (m_photos.empty()) {
        if (preLoader)
            preLoader->setVisible(false);
    } else {
        showCurrentPhoto();
    }
    pageArrows(0);
}

void FileInformationTabe::pageArrows(int current)
{
    m_paging = SetButton();
    // The upper limit is the last index: four photos give 0 to 3, and an empty list gives 0 to 0
    // instead of -1.
    m_paging.setup(0, std::max(0, static_cast<int>(m_photos.size()) - 1), current);
    auto step = [this] { showCurrentPhoto(); };
    m_paging.setButtons_fun(Obj::get<rt::InteractiveObject>("nexPic_mc", this), SetButton::NEXT, step);
    m_paging.setButtons_fun(Obj::get<rt::InteractiveObject>("prevPic_mc", this), SetButton::PREV, step);
}

void FileInformationTabe::showCurrentPhoto()
{
    if (m_photos.empty() || !m_picture)
        return;
    // The index is kept inside the list: 5 with three photos becomes 2.
    auto index = static_cast<std::size_t>(std::clamp(m_paging.current(), 0, int(m_photos.size()) - 1));
    auto const& photo = m_photos[index];
    // A photo that is loading or shown is not requested a second time.
    if (photo == m_shownPhoto)
        return;
    if (auto preLoader = Obj::get("preLoader_mc", this))
        preLoader->setVisible(true);
    // While held, the preloader already shows but m_shownPhoto is untouched, so the release still
    // sees this photo as new and loads it.
    if (m_photosHeld)
        return;
    m_shownPhoto = photo;
    // The earlier listener is dropped, and the new one is added before setUp so that a picture
    // completing at once is still heard.
    m_pictureListeners.clear();
    m_pictureListeners.add(
        m_picture->addEventListener(rt::EventType::Complete, [this](rt::Event&) { photoShown(); }));
    m_picture->setUp(photo);
}

void FileInformationTabe::holdPhotos(bool held)
{
    m_photosHeld = held;
    // Before a record has arrived this finds no photos and does nothing.
    if (!held)
        showCurrentPhoto();
}

void FileInformationTabe::photoShown()
{
    if (auto preLoader = Obj::get("preLoader_mc", this))
        preLoader->setVisible(false);
}

void FileInformationTabe::openViewer()
{
    if (m_photos.empty() || !DarkBox::ME())
        return;
    std::vector<std::shared_ptr<ImageFile>> items;
    for (auto const& photo : m_photos)
        items.push_back(std::make_shared<ImageFile>(photo, "", ImageFile::TYPE_FLAT));
    // The viewer may close after this box is gone, so the callback holds a weak pointer and does
    // nothing once it has expired.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    DarkBox::show(items, static_cast<unsigned>(m_paging.current()), [weak] {
        if (auto box = std::static_pointer_cast<FileInformationTabe>(weak.lock()))
            box->onClosed();
    });
}

void FileInformationTabe::onClosed()
{
    // The paging takes over the viewer's index first, since showCurrentPhoto reads it: closing on
    // index 2 leaves the box on the third photo.
    pageArrows(static_cast<int>(DarkBox::getCurrentImageIndex()));
    showCurrentPhoto();
}

void FileInformationTabe::select(Tab tab)
{
    m_tab = tab;
    bool photo = tab == Tab::Photo;
    for (auto const* part : { "image_mc", "nexPic_mc", "prevPic_mc", "activePic_mc" }) {
        if (auto clip = Obj::get(part, this))
            clip->setVisible(photo);
    }
    if (m_picture)
        m_picture->setVisible(photo);
    if (auto clip = Obj::get("activeMovie_mc", this))
        clip->setVisible(tab == Tab::Video);
    for (auto const* part : { "activegeoLocation_mc", "mapBox_mc" }) {
        if (auto clip = Obj::get(part, this))
            clip->setVisible(tab == Tab::Map);
    }
    // The active tab's button takes no taps, so the open tab cannot be selected again.
    setTabButton(Obj::get("camera_mc", this), photo);
    setTabButton(Obj::get("movie_mc", this), tab == Tab::Video);
    // Without this test, choosing another tab would make a barred map button tappable.
    if (m_mapAllowed)
        setTabButton(Obj::get("geoLocatoin_mc", this), tab == Tab::Map);
    if (tab == Tab::Map)
        openMap();
    else
        dropMap();
}

void FileInformationTabe::setTabButton(std::shared_ptr<rt::DisplayObject> const& button, bool active)
{
    if (auto* interactive = dynamic_cast<rt::InteractiveObject*>(button.get()))
        interactive->setMouseEnabled(!active);
}

void FileInformationTabe::openMap()
{
    auto box = Obj::get("mapBox_mc", this);
    if (!box || !m_record || !stage())
        return;
    auto marker = std::make_shared<Marker>(m_record->Lat, m_record->Lon);
    // An earlier map is hidden before its replacement is built, so the box holds one map at most.
    dropMap();
    m_map = std::make_shared<AddMarker>(std::vector<std::shared_ptr<Marker>> { marker });
    auto bounds = box->localBounds();
    // Both corners are converted, so the box's scale is included: global corners 100, 300 and 650,
    // 800 give an area of 550 by 500.
    auto topLeft = box->localToGlobal({ bounds.x, bounds.y });
    auto bottomRight = box->localToGlobal({ bounds.x + bounds.width, bounds.y + bounds.height });
    double extra = StageManager::stageDelta().height;
    DisplayMapWindow options;
    options.marker = true;
    options.defaultZoom = mapZoom;
    options.sendButton = false;
    options.area
        = rt::Rectangle { topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y };
    // The extra height is split evenly above and below: with 100 more, the area starts at -50 and
    // is 1124 high.
    options.fullScreenArea = rt::Rectangle { 0, -extra / 2, 768, 1024 + extra };
    m_map->setup(*this, std::move(options));
}

void FileInformationTabe::dropMap()
{
    // A null map means none is open, so repeated calls do nothing.
    if (!m_map)
        return;
    m_map->hideMap();
    m_map.reset();
}

}
