/*
 * Runs the root of the display tree: two callbacks registered on the event loop send out
 * enter-frame events and move playing clips on by a frame. Screen size and scale mode become one
 * matrix, and the point conversion, visible area and logical size are derived from it, so they
 * agree with each other. Focus is held weakly and checked against the tree when read. Immediate
 * redraws and links go to handlers that may be unset.
 */
#include "platform/display/Stage.h"

#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/display/FrameTicks.h"
#include "platform/display/MovieClip.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

    void collectPlaying(
        DisplayObjectContainer const& container, std::vector<std::shared_ptr<MovieClip>>& clips)
    {
        for (auto const& child : container.children()) {
            if (!child->isContainer())
                continue;
            // A clip with a single frame has nowhere to advance to, so it is left out. The descent
            // below still runs for stopped clips, because their children may be playing.
            if (auto clip = std::dynamic_pointer_cast<MovieClip>(child);
                clip && clip->isPlaying() && clip->totalFrames() > 1)
                clips.push_back(clip);
            collectPlaying(static_cast<DisplayObjectContainer const&>(*child), clips);
        }
    }

}

Stage::Stage(EventLoop& loop, Size design, Size screen)
    : m_loop(loop)
    , m_design(design)
    , m_screen(screen)
    , m_input(*this)
{
    setName("stage");
    // The stage counts as its own stage, so the checks against stage() in StageInput also hold
    // when the stage itself is the target.
    m_stage = this;
    m_frameTicks = loop.onFrame(FramePhase::FrameTicks, [] { FrameTicks::dispatchEnterFrame(); });
    m_timelines = loop.onFrame(FramePhase::Timelines, [this] { advanceTimelines(); });
}

Stage::~Stage()
{
    // Children are shared and can outlive the stage; this has to run here, while the base class
    // still holds the list.
    for (auto const& child : children())
        forgetStage(*child);
}

void Stage::setScreenSize(Size screen)
{
    if (screen == m_screen)
        return;
    m_screen = screen;
    dispatchEvent(Event(EventType::Resize));
}

double Stage::stageWidth() const
{
    return m_scaleMode == StageScaleMode::ShowAll ? m_design.width : m_screen.width;
}

double Stage::stageHeight() const
{
    return m_scaleMode == StageScaleMode::ShowAll ? m_design.height : m_screen.height;
}

Matrix Stage::screenMatrix() const
{
    if (m_scaleMode == StageScaleMode::NoScale || m_design.width <= 0 || m_design.height <= 0)
        return {};
    // The tighter side decides: an 800x600 design on a 1600x900 screen gets min(2, 1.5) = 1.5, is
    // 1200 wide and starts at x = 200, and logicalSize() gives 1067x600.
    double scale = std::min(m_screen.width / m_design.width, m_screen.height / m_design.height);
    return { scale, 0, 0, scale, (m_screen.width - m_design.width * scale) / 2,
        (m_screen.height - m_design.height * scale) / 2 };
}

Point Stage::screenToStage(Point screen) const { return screenMatrix().inverted().transformPoint(screen); }

Rectangle Stage::visibleArea() const
{
    return screenMatrix().inverted().transformBounds({ 0, 0, m_screen.width, m_screen.height });
}

Size Stage::logicalSize() const
{
    Rectangle area = visibleArea();
    return { std::floor(area.width + 0.5), std::floor(area.height + 0.5) };
}

void Stage::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    dispatchEvent(Event(active ? EventType::Activate : EventType::Deactivate));
}

InteractiveObject* Stage::focus() const
{
    auto focused = m_focus.lock();
    return focused && focused->stage() == this ? focused.get() : nullptr;
}

void Stage::setFocus(std::shared_ptr<InteractiveObject> const& object)
{
    auto previous = m_focus.lock();
    if (previous == object)
        return;
    // Stored before either event goes out, so a focusOut listener that reads focus() no longer
    // finds the old object.
    m_focus = object;
    if (previous)
        previous->dispatchEvent(Event(EventType::FocusOut, { .bubbles = true }));
    if (object)
        object->dispatchEvent(Event(EventType::FocusIn, { .bubbles = true }));
}

void Stage::updateAfterEvent()
{
    ++m_redrawRequests;
    if (m_redrawHandler)
        m_redrawHandler();
}

void Stage::openLink(std::string const& url) const
{
    if (m_linkOpener)
        m_linkOpener(url);
    else
        trace("No link opener on the stage; not opened:", url);
}

void Stage::advanceTimelines()
{
    // The list is taken first, so clips added by frame actions wait for the next tick.
    std::vector<std::shared_ptr<MovieClip>> clips;
    collectPlaying(*this, clips);
    for (auto const& clip : clips) {
        // An earlier clip's frame actions may have taken this one off the stage; the list keeps it
        // alive, but it must not advance.
        if (clip->stage() == this)
            clip->advanceTimeline();
    }
}

}
