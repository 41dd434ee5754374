#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"
#include "platform/display/Timeline.h"

#include <memory>
#include <optional>
#include <vector>

namespace rt {

struct DragOptions {
    // Put the sprite's origin under the pointer instead of keeping the offset of the press.
    bool lockCenter { false };
    // Limits of the sprite's position, in its parent's space.
    std::optional<Rectangle> limits;
};

// A container with a vector drawing of its own, drawn below its children. A sprite made from
// a drawn symbol (see withTimeline) has the children of the symbol's first frame already in
// place when the constructor of a derived class runs, so the class can find its parts there.
class Sprite : public DisplayObjectContainer {
public:
    Sprite();

    Graphics& graphics() { return m_graphics; }
    Graphics const& graphics() const { return m_graphics; }

    // The sprite follows the pointer on the stage until stopDrag (or another startDrag).
    void startDrag(DragOptions options = {});
    void stopDrag();

    // Runs `create` so that the first sprite it constructs is filled from `timeline`.
    template <typename Create>
    static auto withTimeline(std::shared_ptr<Timeline const> timeline, Create create)
    {
        PendingTimeline pending(std::move(timeline));
        return create();
    }

    std::shared_ptr<Timeline const> const& timeline() const { return m_timeline; }

    Rectangle contentBounds() const override { return m_graphics.bounds(); }
    bool hitTestContent(Point local) const override { return m_graphics.hitTest(local); }

protected:
    // Brings the timeline children to what `frame` shows: creates the new ones, removes those
    // the frame leaves out and re-places those whose placement changed since the last frame
    // (so a child that code moved keeps its place while the drawing does not move it).
    void showTimelineFrame(int frame);

private:
    class PendingTimeline {
    public:
        explicit PendingTimeline(std::shared_ptr<Timeline const> timeline);
        ~PendingTimeline();
        PendingTimeline(PendingTimeline const&) = delete;
        PendingTimeline& operator=(PendingTimeline const&) = delete;

    private:
        std::shared_ptr<Timeline const> m_previous;
    };
    struct TimelineChild {
        int instance;
        std::weak_ptr<DisplayObject> object;
        Placement placement;
    };

    void insertTimelineChild(std::shared_ptr<DisplayObject> const& child, int depth);
    std::optional<int> depthOf(DisplayObject const& child) const;

    static thread_local std::shared_ptr<Timeline const> s_pendingTimeline;

    Graphics m_graphics;
    std::shared_ptr<Timeline const> m_timeline;
    std::vector<TimelineChild> m_timelineChildren;
};

}
