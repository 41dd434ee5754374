/*
 * Collects the photos of a submission and shows them as rows that can be edited or deleted. The
 * bitmaps live in one static list shared by all instances, so they outlast the page. A new photo
 * goes from DeviceImage through the editor into that list; row events name the photo to edit or
 * delete by its index. After an add, edit or delete showList rebuilds the rows, and applyLimit
 * follows where the count may have changed. The callbacks hold weak pointers, so the list is
 * updated even when the page is gone.
 */
#include "src/screens/ui/ImageZorv.h"

#include "src/persian/DeletIndexArray.h"
#include "src/screens/components/AddImage.h"
#include "src/screens/image/BitmapImageEvent.h"
#include "src/screens/support/LinkPhoto.h"
#include "src/screens/ui/Hints.h"
#include "src/shell/appManager/AppEvent.h"
#include "src/shell/contents/Config.h"
#include "src/shell/contents/Contents.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/contents/PageData.h"
#include "src/toolkit/DeviceImage.h"
#include "src/toolkit/DevicePrefrence.h"
#include "src/toolkit/Obj.h"
#include "src/viewer/photoEditor/PhotoEdit.h"

#include "platform/core/EventType.h"
#include "platform/core/Number.h"

#include <cstdlib>
#include <string>

namespace app {

namespace {

    std::vector<std::shared_ptr<rt::BitmapData>>& photos()
    {
        static std::vector<std::shared_ptr<rt::BitmapData>> list;
        return list;
    }

    double setting(char const* key)
    {
        auto* config = Contents::config();
        auto value = config ? config->extraNumber(key) : std::nullopt;
        // An absent setting becomes DeviceImage::notGiven, so a photo can be requested without a
        // configured width or height.
        return value.value_or(DeviceImage::notGiven);
    }

    // The editor's answer for a new photo: the edited picture, else the photo as it came.
    void appendEdited(std::shared_ptr<rt::BitmapData> unedited)
    {
        auto edited = PhotoEdit::image();
        photos().push_back(edited ? std::move(edited) : std::move(unedited));
    }

}

ImageZorv::ImageZorv()
{
    // 1.
    m_list = Obj::findThisClass<DynamicLinks>(this);
    if (m_list) {
        // The list's own page-change events stop here, so a tap on a row does not travel further
        // up as navigation.
        m_subscriptions.add(m_list->addEventListener(
            std::string(AppEvent::PAGE_CHANGES), [](rt::Event& event) { event.stopPropagation(); }));
    }
    // 2.
    m_subscriptions.add(addEventListener(
        std::string(BitmapImageEvent::EDIT_IMAGE), [this](rt::Event& event) { editImage(event); }));
    m_subscriptions.add(addEventListener(
        std::string(BitmapImageEvent::DELET_IMAGE), [this](rt::Event& event) { deleteImage(event); }));
    // 3.
    m_addImage = std::make_shared<AddImage>();
    m_subscriptions.add(m_addImage->addEventListener(std::string(BitmapImageEvent::BASE64_COMPELETED),
        [this](rt::Event&) { dispatchEvent(BitmapImageEvent(BitmapImageEvent::BASE64_COMPELETED)); }));
    // 4.
    auto wire = [this](char const* part, Source source) {
        auto button = Obj::get<rt::MovieClip>(part, this);
        if (!button)
            return;
        button->setMouseChildren(false);
        button->setButtonMode(true);
        m_subscriptions.add(
            button->addEventListener(rt::EventType::Click, [this, source](rt::Event&) { addPhoto(source); }));
    };
    wire("camera_mc", Source::Camera);
    wire("gallary_mc", Source::Library);
    // 5.
    if (!photos().empty())
        showList();
    applyLimit();
}

ImageZorv::~ImageZorv() = default;

std::vector<std::shared_ptr<rt::BitmapData>> const& ImageZorv::ImageList() { return photos(); }

void ImageZorv::resat() { photos() = {}; }

void ImageZorv::addImages() { m_addImage->add(photos()); }

std::filesystem::path ImageZorv::desktopFolder()
{
    // A variable that is set but empty counts as unset. With HOME missing too, the result is the
    // relative path Desktop.
    if (char const* desktop = std::getenv("XDG_DESKTOP_DIR"); desktop && *desktop)
        return desktop;
    char const* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "") / "Desktop";
}

void ImageZorv::addPhoto(Source source)
{
    // A photo that arrives after the step is gone still joins the list the run keeps.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    auto arrived = [weak] {
        auto photo = DeviceImage::imageBitmapData();
        if (!photo)
            return;
        PhotoEdit::Edit(photo, [weak, photo] {
            // The photo joins the list before the page is looked up, since only the refresh needs
            // the page.
            appendEdited(photo);
            if (auto step = std::static_pointer_cast<ImageZorv>(weak.lock()))
                step->refreshFromList();
        });
    };
    double const width = setting("imageW");
    double const height = setting("imageH");
    if (DeviceImage::isSupported()) {
        if (source == Source::Camera)
            DeviceImage::getCameraImage(arrived, width, height);
        else
            DeviceImage::loadImageFromGallery(arrived, std::nullopt, width, height);
    } else if (DevicePrefrence::isItPC()) {
        // A desktop run ignores the chosen source and loads a file with a fixed name from the
        // desktop folder; a platform that fits neither branch does nothing.
        DeviceImage::loadFile(arrived, desktopFolder() / desktopPictureName, width, height);
    }
}

void ImageZorv::editImage(rt::Event& event)
{
    auto const* request = dynamic_cast<BitmapImageEvent const*>(&event);
    if (!request)
        return;
    // The id is the row number written by showList as text, so "2" means photos()[2]; an index
    // outside the list is ignored.
    m_imageIndex = static_cast<int>(rt::toNumber(request->id()));
    if (m_imageIndex < 0 || static_cast<std::size_t>(m_imageIndex) >= photos().size())
        return;
    auto original = photos()[static_cast<std::size_t>(m_imageIndex)];
    std::weak_ptr<rt::Object> weak = weak_from_this();
    PhotoEdit::Edit(original, [weak, original] {
        auto edited = PhotoEdit::image();
        if (!edited)
            return;
        // The photo is found again by identity: the list may have changed meanwhile.
        for (auto& photo : photos()) {
            if (photo == original)
                photo = edited;
        }
        // An edit leaves the count as it was, so the rows are rebuilt without applyLimit.
        if (auto step = std::static_pointer_cast<ImageZorv>(weak.lock()))
            step->showList();
    });
}

void ImageZorv::deleteImage(rt::Event& event)
{
    auto const* request = dynamic_cast<BitmapImageEvent const*>(&event);
    if (!request)
        return;
    m_imageIndex = static_cast<int>(rt::toNumber(request->id()));
    if (m_imageIndex < 0 || static_cast<std::size_t>(m_imageIndex) >= photos().size())
        return;
    // The bitmap is held instead of the index because positions can shift while the question is
    // open; if it is no longer in the list, nothing is removed.
    auto doomed = photos()[static_cast<std::size_t>(m_imageIndex)];
    std::weak_ptr<rt::Object> weak = weak_from_this();
    ui::Hints::ask(deleteTitle, deleteQuestion, [weak, doomed] {
        auto& list = photos();
        for (std::size_t at = 0; at < list.size(); ++at) {
            if (list[at] == doomed) {
                list = DeletIndexArray::deletIndexVector_fun(list, static_cast<int>(at));
                // The loop ends here since the list it walks has just been replaced.
                break;
            }
        }
        if (auto step = std::static_pointer_cast<ImageZorv>(weak.lock()))
            step->refreshFromList();
    });
}

void ImageZorv::refreshFromList()
{
    showList();
    applyLimit();
}

void ImageZorv::showList()
{
    if (!m_list)
        return;
    PageData page;
    auto const& list = photos();
    for (std::size_t at = 0; at < list.size(); ++at) {
        LinkData link;
        // Ids are renumbered on every rebuild: after deleting row 1 of three, the former row 2
        // becomes "1" and again matches its place in photos().
        link.id = std::to_string(at);
        link.dynamicData = std::make_shared<LinkPhoto>(list[at]);
        page.links1.push_back(std::move(link));
    }
    m_list->setUp(page);
}

void ImageZorv::applyLimit()
{
    bool const full = photos().size() > totalImageCont;
    for (auto const* part : { "camera_mc", "gallary_mc" }) {
        auto button = Obj::get<rt::MovieClip>(part, this);
        if (!button)
            continue;
        // Both states are written each time, so buttons disabled earlier are enabled again once
        // the list is no longer full.
        button->setMouseEnabled(!full);
        button->setMouseChildren(false);
        button->setAlpha(full ? dimmedAlpha : 1);
    }
}

}
