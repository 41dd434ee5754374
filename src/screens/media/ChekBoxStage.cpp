/*
 * Turns the children of a clip into check boxes and reports each toggle as an event from the
 * group. Children are wired once, at creation, so one added to the clip later gets no listener.
 */
#include "src/screens/media/ChekBoxStage.h"

#include "src/screens/eventMovie/ThumbnailEvent.h"

#include "platform/core/EventType.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace app {

std::shared_ptr<ChekBoxStage> ChekBoxStage::create(std::shared_ptr<rt::DisplayObjectContainer> const& target)
{
    // Listening is a second step because shared_from_this needs an owning shared_ptr, which does
    // not exist inside the constructor.
    auto group = std::make_shared<ChekBoxStage>(Made {});
    if (target)
        group->listen(*target);
    return group;
}

ChekBoxStage::ChekBoxStage(Made) { }

void ChekBoxStage::listen(rt::DisplayObjectContainer& target)
{
    // Weak references keep a child's listener from prolonging the life of the group or the box.
    std::weak_ptr<ChekBoxStage> weak = std::static_pointer_cast<ChekBoxStage>(shared_from_this());
    for (auto const& child : target.children()) {
        std::weak_ptr<rt::DisplayObject> box = child;
        m_taps.add(child->addEventListener(rt::EventType::Click, [weak, box](rt::Event&) {
            auto group = weak.lock();
            auto clicked = box.lock();
            if (group && clicked)
                group->toggle(*clicked);
        }));
    }
}

void ChekBoxStage::removeListener() { m_taps.clear(); }

void ChekBoxStage::toggle(rt::DisplayObject& child)
{
    auto* clip = dynamic_cast<rt::MovieClip*>(&child);
    if (!clip)
        return;
    // Any label other than "true" counts as unticked, so the first tap on such a frame ticks it.
    bool ticked = clip->currentFrameLabel() != "true";
    clip->gotoAndStop(ticked ? "true" : "false");
    rt::ValueList answer { rt::Value(child.name()), rt::Value(ticked) };
    ThumbnailEvent event(ThumbnailEvent::THUMB_CLICKED, rt::Value(std::move(answer)));
    dispatchEvent(event);
}

}
