/*
 * Keeps one clip at its place relative to the screen edges as the stage grows or shrinks. The
 * constructor records the clip's stage position and scales, and resetPose() works every new pose
 * out from those records, so repeated resizes do not add up. A set held by the app context lists
 * the pinned clips; leaving the stage or destroying the item takes the clip out again.
 */
#include "src/shell/stageManager/StageItem.h"

#include "src/host/AppContext.h"

#include "platform/core/EventType.h"
#include "platform/display/DisplayObjectContainer.h"

#include <set>

namespace app {

namespace {

    // The clips pinned now, so a clip is pinned again only after it left the tree.
    struct PinnedClips {
        // The pointers serve as keys to compare and are not dereferenced.
        std::set<rt::DisplayObject const*> clips;
    };

    std::set<rt::DisplayObject const*>& pinned()
    {
        return AppContext::current().facadeState<PinnedClips>().clips;
    }

}

StageItem::StageItem(std::shared_ptr<rt::DisplayObject> const& object, StageOption options)
    : m_object(object)
    , m_registered(object.get())
    , m_options(std::move(options))
    , m_absolutePosition(object->localToGlobal({ 0, 0 }))
    , m_scaleX0(object->scaleX())
    , m_scaleY0(object->scaleY())
{
    pinned().insert(m_registered);
    // Only the clip's own removal ends the pin, not an event that came from a descendant.
    m_leaving = object->addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event& event) {
        if (event.target() == event.currentTarget())
            remove(*this);
    });
}

StageItem::~StageItem() { remove(*this); }

bool StageItem::isNew(rt::DisplayObject const& object) { return !pinned().contains(&object); }

void StageItem::remove(StageItem& item)
{
    // An item can be destroyed when no context exists, and then there is no set to erase from.
    // Clearing m_registered makes a second call harmless and is what hasLeft() reads.
    if (item.m_registered && AppContext::exists())
        pinned().erase(item.m_registered);
    item.m_registered = nullptr;
}

void StageItem::resetPose(double deltaWidth, double deltaHeight, double widthRatio, double heightRatio)
{
    // The same deltas are applied once, so a later pass leaves alone a clip that has been moved
    // since.
    if (m_applied == std::pair(deltaWidth, deltaHeight))
        return;
    auto object = m_object.lock();
    if (!object)
        return;
    m_applied = std::pair(deltaWidth, deltaHeight);
    // Half the extra room lies on each side: with deltaWidth 200, a right-pinned clip recorded at
    // x 900 goes to 1000 and a left-pinned one at 50 goes to -50.
    rt::Point point = m_absolutePosition;
    if (m_options.XPose == -1)
        point.x -= deltaWidth / 2;
    else if (m_options.XPose == 1)
        point.x += deltaWidth / 2;
    if (m_options.YPose == -1)
        point.y -= deltaHeight / 2;
    else if (m_options.YPose == 1)
        point.y += deltaHeight / 2;
    // The result is in stage coordinates, while x and y are set in the parent's.
    if (auto* parent = object->parent())
        point = parent->globalToLocal(point);
    object->setX(point.x);
    object->setY(point.y);
    if (m_options.resizeX)
        object->setScaleX(m_scaleX0 * widthRatio);
    if (m_options.resizeY)
        object->setScaleY(m_scaleY0 * heightRatio);
}

rt::Point StageItem::getAbsolutePose() const
{
    auto object = m_object.lock();
    return object ? object->localToGlobal({ 0, 0 }) : m_absolutePosition;
}

}
