/*
 * Lets the user put stamps over the photo and merges them into it on saving. The constructor
 * builds the strip, the board and the listeners; a tapped button adds a StampItem to the container
 * above the photo, where positions are photo pixels and the board's scale alone fits everything to
 * the screen. A drag runs from a press on the container to a release on the stage, with
 * m_onTouchItem holding the stamp in between, while two-finger gestures work on the event's own
 * target. Saving draws the board at scale 1 into a new bitmap.
 */
#include "src/viewer/photoEditor/StampList.h"

#include "src/host/AppContext.h"
#include "src/shell/appManager/ImageEvent.h"
#include "src/shell/support/ShellArtwork.h"
#include "src/toolkit/Obj.h"
#include "src/toolkit/ScrollKivra.h"
#include "src/toolkit/support/Drawing.h"
#include "src/viewer/photoEditor/PhotoEdit.h"
#include "src/viewer/photoEditor/StampButton.h"
#include "src/viewer/photoEditor/StampItem.h"

#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"
#include "platform/display/TransformGestureEvent.h"

#include <algorithm>

namespace app {

namespace {

    // Kept in the app context's state, so the list outlives a single StampList and is shared by
    // those built in that context.
    struct StampFiles {
        std::vector<std::filesystem::path> files;
    };

    std::vector<std::filesystem::path>& files()
    {
        return AppContext::current().facadeState<StampFiles>().files;
    }

}

// Has to run before a StampList is built: the buttons are made in the constructor from the list as
// it stands then, and an open strip does not follow later changes.
void StampList::setStampFile(std::vector<std::filesystem::path> stamps) { files() = std::move(stamps); }

std::vector<std::filesystem::path> const& StampList::stampFile() { return files(); }

StampList::StampList()
    : m_strip(Obj::get<rt::MovieClip>("stampList_mc", this))
    , m_board(Obj::get<rt::MovieClip>("stamp_container_mc", this))
    , m_remove(Obj::get<rt::MovieClip>("remove_mc", this))
{
    // Stopping here leaves no listeners registered, which is why the handlers below use the drawn
    // parts without checking them.
    if (!m_strip || !m_board || !m_remove || !m_imageFullBitmapData)
        return;
    // 1. Empty strip and board; the stamps layer takes no presses itself.
    m_strip->removeChildren();
    m_board->removeChildren();
    m_stampInnerContainer->setMouseEnabled(false);
    makeButtons();
    placeStrip();
    showPhoto();
    // 6. Presses on stamps, two-finger gestures over them; a stamp's tap opens nothing.
    auto* layer = m_stampInnerContainer.get();
    m_subscriptions
        += layer->addEventListener(rt::EventType::MouseDown, [this](rt::Event& event) { press(event); });
    for (char const* type :
        { rt::EventType::GesturePan, rt::EventType::GestureZoom, rt::EventType::GestureRotate }) {
        m_subscriptions += layer->addEventListener(type, [this](rt::Event& event) {
            if (auto* step = dynamic_cast<rt::TransformGestureEvent*>(&event))
                gesture(*step);
        });
    }
    m_subscriptions += layer->addEventListener(
        ImageEvent::IMAGE_SELECTED, [](rt::Event& event) { event.stopPropagation(); });
    // The stage is reachable only after the tool has been added to it, so the move and release
    // listeners are attached then and dropped on removal.
    m_subscriptions += addEventListener(rt::EventType::AddedToStage, [this](rt::Event&) { listenOnStage(); });
    m_subscriptions
        += addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event&) { m_onStage.clear(); });
}

// Lays the buttons out in list order, each offset by its own width plus the gap: with buttons 80
// wide, the third stands at 2 * (80 + 10) = 180. If one cannot be created, the remaining files get
// no button either.
void StampList::makeButtons()
{
    auto const& stamps = files();
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        auto button = std::dynamic_pointer_cast<StampButton>(ShellArtwork::create("photoEditor.StampButton"));
        if (!button) {
            rt::trace("StampList: no drawn stamp button");
            return;
        }
        button->load(stamps[i]);
        button->setX(double(i) * (button->width() + buttonGap));
        m_strip->addChild(button);
        // The path is captured by value, so the button keeps its file even if the shared list is
        // replaced.
        m_subscriptions += button->addEventListener(
            rt::EventType::Click, [this, file = stamps[i]](rt::Event&) { addStamp(file); });
        m_buttons.push_back(std::move(button));
    }
}

void StampList::placeStrip()
{
    // 3-4. The strip and the remove target stand where the editor's tool strip stands.
    double drawnX = m_strip->x();
    // The x drawn in the artwork is kept as an inset: a toolbar at 20 and a strip drawn at 15 put
    // both the strip and its scroll window at 35.
    m_strip->setX(m_toolbarRect.x + drawnX);
    m_strip->setY(m_toolbarRect.y);
    auto window = m_toolbarRect;
    window.x += drawnX;
    m_stripScroller = ScrollKivra::create(m_strip, window);
    m_remove->setX(m_remove->x() + m_toolbarRect.x);
    m_remove->setY(m_toolbarRect.y);
    // Frame 2 is the idle look of the remove target; frame 1 shows while a held stamp is over it.
    m_remove->gotoAndStop(2);
}

void StampList::showPhoto()
{
    // 5. The photo with the stamps above it, fitted into the image area and centred.
    m_photo = std::make_shared<rt::Bitmap>(m_imageFullBitmapData, true);
    m_board->addChild(m_photo);
    m_board->addChild(m_stampInnerContainer);
    auto const& photo = *m_imageFullBitmapData;
    auto const& area = m_fullImageAreaRect;
    // The smaller ratio keeps the whole photo visible: 2000 x 1000 in an 800 x 600 area gives
    // min(0.4, 0.6) = 0.4, so it is drawn 800 x 400 with 100 left above and below.
    double scale = std::min(area.width / photo.width(), area.height / photo.height());
    m_board->setScaleX(scale);
    m_board->setScaleY(scale);
    m_board->setX(area.x + (area.width - photo.width() * scale) / 2);
    m_board->setY(area.y + (area.height - photo.height() * scale) / 2);
}

void StampList::listenOnStage()
{
    // Cleared first so that being added to a stage again cannot leave two sets of listeners.
    m_onStage.clear();
    m_onStage += stage()->addEventListener(rt::EventType::MouseMove, [this](rt::Event&) { pointerMoved(); });
    m_onStage += stage()->addEventListener(rt::EventType::MouseUp, [this](rt::Event&) { release(); });
}

void StampList::addStamp(std::filesystem::path const& file)
{
    if (!m_imageFullBitmapData)
        return;
    auto stamp = std::make_shared<StampItem>();
    m_stampInnerContainer->addChild(stamp);
    stamp->setUp(file.string(), { .imageW = -1, .imageH = -1 });
    // Half the photo's size, in photo pixels because the container itself is unscaled: a 2000 x
    // 1000 photo puts the stamp's origin at (1000, 500) whatever the board's scale.
    stamp->setX(m_imageFullBitmapData->width() / 2.0);
    stamp->setY(m_imageFullBitmapData->height() / 2.0);
}

void StampList::press(rt::Event& event)
{
    auto* target = dynamic_cast<StampItem*>(event.target());
    // Only direct children of the container count as placed stamps.
    if (!target || target->parent() != m_stampInnerContainer.get())
        return;
    // The shared reference keeps the stamp alive for the whole drag; moving it to the last child
    // index draws it above the other stamps.
    m_onTouchItem = std::static_pointer_cast<StampItem>(target->strongReference());
    m_stampInnerContainer->setChildIndex(*m_onTouchItem, m_stampInnerContainer->numChildren() - 1);
    m_onTouchItem->startDrag();
}

bool StampList::pointerOverRemove() const
{
    if (!stage())
        return false;
    // The pointer is converted into the target's own space, so the test holds wherever the target
    // is placed and however it is scaled.
    return m_remove->localBounds().containsPoint(m_remove->globalToLocal(stage()->input().pointerPosition()));
}

void StampList::pointerMoved()
{
    if (m_onTouchItem)
        m_remove->gotoAndStop(pointerOverRemove() ? 1 : 2);
}

void StampList::release()
{
    // The removal must come before endDrags, which lets go of m_onTouchItem. This runs for any
    // release on the stage, so having no held stamp is normal.
    if (m_onTouchItem && pointerOverRemove())
        m_stampInnerContainer->removeChild(*m_onTouchItem);
    endDrags();
}

void StampList::endDrags()
{
    m_onTouchItem.reset();
    m_remove->gotoAndStop(2);
    for (auto const& child : m_stampInnerContainer->children()) {
        if (auto* stamp = dynamic_cast<StampItem*>(child.get()))
            stamp->stopDrag();
    }
}

// Turns or scales the stamp, then moves it so that the point gripped at the start of the gesture
// lies under the fingers again.
void StampList::gesture(rt::TransformGestureEvent& event)
{
    auto* stamp = dynamic_cast<StampItem*>(event.target());
    if (!stamp || stamp->parent() != m_stampInnerContainer.get())
        return;
    rt::Point at { event.stageX(), event.stageY() };
    // The grip is stored in the stamp's own space, where turning and scaling do not change it.
    // Ending the one-finger drag keeps it from moving the stamp together with the gesture.
    if (event.phase() == rt::GesturePhase::Begin) {
        stamp->firstPoint = stamp->globalToLocal(at);
        endDrags();
    }
    // Each step carries pan, zoom and turn alike: each kind applies its own part once.
    if (event.type() == rt::EventType::GestureRotate)
        stamp->setRotation(stamp->rotation() + event.rotation());
    if (event.type() == rt::EventType::GestureZoom) {
        // The larger of the two factors goes to both axes, so the stamp keeps its proportions: a
        // scale of 1.5 with factors 1.1 and 1.2 becomes 1.8.
        double scale = stamp->scaleX() * std::max(event.scaleX(), event.scaleY());
        stamp->setScaleX(scale);
        stamp->setScaleY(scale);
    }
    // The held point back under the fingers.
    auto* layer = m_stampInnerContainer.get();
    // Measured after the turn or zoom, which has shifted the grip, and in the container's space,
    // because the stamp's x and y are given there. A grip now at 120 that belongs at 100 moves the
    // stamp by -20.
    auto held = layer->globalToLocal(stamp->localToGlobal(stamp->firstPoint));
    auto wanted = layer->globalToLocal(at);
    stamp->setX(stamp->x() + wanted.x - held.x);
    stamp->setY(stamp->y() + wanted.y - held.y);
    if (stage())
        stage()->updateAfterEvent();
}

// Returns false only when the bitmap cannot be created; the board then gets its scale back and the
// stamps remain for another try.
bool StampList::saveAndClose()
{
    if (!m_imageFullBitmapData)
        return EditorDefault::saveAndClose();
    // The board at its own size, drawn from the top-left of everything on it, so a stamp past
    // any edge of the photo is kept and the rest is white.
    double scale = m_board->scaleX();
    m_board->setScaleX(1);
    m_board->setScaleY(1);
    auto bounds = m_board->localBounds();
    auto canvas = rt::BitmapData::create(
        bounds.width, bounds.height, { .transparent = false, .fillColor = 0xFFFFFFFF });
    if (!canvas) {
        rt::trace("StampList: the stamped picture is larger than a bitmap can be; the tool stays open");
        m_board->setScaleX(scale);
        m_board->setScaleY(scale);
        return false;
    }
    // The shift brings the top-left of the bounds to (0, 0). A stamp reaching 50 pixels past the
    // left edge of a 1000-pixel photo gives x = -50 and width 1050, so the photo is drawn from
    // column 50.
    Drawing::renderer().draw(*canvas.value(), *m_board,
        { .matrix = rt::Matrix(1, 0, 0, 1, -bounds.x, -bounds.y), .smoothing = true });
    PhotoEdit::updateImage(*canvas.value());
    cleanUp();
    return true;
}

}
