/*
 * Fills a sprite from a timeline and keeps its children in step with the frame shown.
 * withTimeline() leaves the timeline in a thread-local slot, the constructor takes it from there
 * and shows frame 1, and later calls of showTimelineFrame() compare the wanted placements with
 * m_timelineChildren. That list holds the children weakly, so code may remove or drop them in
 * between.
 */
#include "platform/display/Sprite.h"

#include "platform/display/Stage.h"
#include "platform/display/StageInput.h"

#include <algorithm>
#include <utility>

namespace rt {

thread_local std::shared_ptr<Timeline const> Sprite::s_pendingTimeline;

Sprite::PendingTimeline::PendingTimeline(std::shared_ptr<Timeline const> timeline)
    : m_previous(std::exchange(s_pendingTimeline, std::move(timeline)))
{
}

// Putting the previous value back lets withTimeline() calls nest, and clears a timeline that no
// sprite took, even when `create` throws.
Sprite::PendingTimeline::~PendingTimeline() { s_pendingTimeline = std::move(m_previous); }

// Taking the timeline also empties the slot, so sprites created while frame 1 is being filled do
// not pick it up as well.
Sprite::Sprite()
    : m_timeline(std::exchange(s_pendingTimeline, nullptr))
{
    m_graphics.setChangeHandler([this] { contentChanged(); });
    if (m_timeline && m_timeline->totalFrames() > 0)
        showTimelineFrame(1);
}

void Sprite::startDrag(DragOptions options)
{
    // Off the stage there is no input to ask, so the call does nothing.
    if (Stage* onStage = stage())
        onStage->input().startDrag(*this, options);
}

void Sprite::stopDrag()
{
    if (Stage* onStage = stage())
        onStage->input().stopDrag(*this);
}

namespace {

    void applyPlacement(DisplayObject& object, Placement const& placement)
    {
        object.setMatrix(Matrix::createBox(placement.scaleX, placement.scaleY, 0, placement.x, placement.y));
        object.setRotation(placement.rotation);
        object.setAlpha(placement.alpha);
        object.setVisible(placement.visible);
    }

}

void Sprite::showTimelineFrame(int frame)
{
    if (!m_timeline || frame < 1 || frame > m_timeline->totalFrames())
        return;
    auto const& placements = m_timeline->frame(frame).placements;
    auto placed = [&](int instance) {
        return std::find_if(placements.begin(), placements.end(),
            [instance](Placement const& p) { return p.instance == instance; });
    };

    // 1. Remove the children this frame does not show.
    std::vector<TimelineChild> leaving;
    // Entries leave the list before any child is removed, so code run by a removal finds the list
    // already up to date.
    std::erase_if(m_timelineChildren, [&](TimelineChild& child) {
        if (placed(child.instance) != placements.end())
            return false;
        leaving.push_back(child);
        return true;
    });
    for (auto const& child : leaving) {
        // A child that is gone or that code has moved to another parent is left alone.
        if (auto object = child.object.lock(); object && object->parent() == this)
            removeChild(*object);
    }

    // 2. Create the new ones and re-place those whose placement changed.
    for (Placement const& placement : placements) {
        auto existing = std::find_if(m_timelineChildren.begin(), m_timelineChildren.end(),
            [&](TimelineChild const& child) { return child.instance == placement.instance; });
        // An entry whose object is gone still counts as existing, so the child is not created
        // again until some frame has left it out.
        if (existing != m_timelineChildren.end()) {
            auto object = existing->object.lock();
            if (object && !(existing->placement == placement))
                applyPlacement(*object, placement);
            existing->placement = placement;
            continue;
        }
        Timeline::Instance const& instance = m_timeline->instance(placement.instance);
        std::shared_ptr<DisplayObject> object = instance.create ? instance.create() : nullptr;
        // No entry is recorded here, so the next frame that shows this instance tries again.
        if (!object)
            continue;
        if (!instance.name.empty())
            object->setName(instance.name);
        applyPlacement(*object, placement);
        m_timelineChildren.push_back({ placement.instance, object, placement });
        insertTimelineChild(object, instance.depth);
    }
}

std::optional<int> Sprite::depthOf(DisplayObject const& child) const
{
    for (auto const& entry : m_timelineChildren) {
        if (entry.object.lock().get() == &child)
            return m_timeline->instance(entry.instance).depth;
    }
    return std::nullopt;
}

// Timeline children stay in depth order; children added by code stay above them.
void Sprite::insertTimelineChild(std::shared_ptr<DisplayObject> const& child, int depth)
{
    // Ends up just above the highest child of lower depth. With timeline children at depths 1 and
    // 5 and a code-added child on top, depth 3 gives index 1.
    int index = 0;
    for (int i = 0; i < numChildren(); ++i) {
        auto const& other = childAt(i);
        if (other == child)
            continue;
        auto otherDepth = depthOf(*other);
        if (otherDepth && *otherDepth < depth)
            index = i + 1;
    }
    addChildAt(child, std::min(index, numChildren()));
}

}
