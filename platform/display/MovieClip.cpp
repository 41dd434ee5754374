/*
 * Moves a clip along its timeline and runs what is attached to the frame it lands on. Ticks and
 * jumps meet in goTo(), which clamps the number, records the frame, updates the children through
 * showTimelineFrame() and then calls runFrameActions(). Those actions may stop, start or move the
 * clip again, so goTo() can be entered again before its first call has returned.
 */
#include "platform/display/MovieClip.h"

#include "platform/core/Trace.h"

#include <algorithm>

namespace rt {

MovieClip::MovieClip() = default;

// At least 1 even without a timeline, so the clamp in goTo() has a valid range.
int MovieClip::totalFrames() const { return timeline() ? std::max(timeline()->totalFrames(), 1) : 1; }

std::vector<FrameLabel> const& MovieClip::labels() const
{
    static const std::vector<FrameLabel> none;
    return timeline() ? timeline()->labels() : none;
}

std::string MovieClip::currentLabel() const
{
    std::string label;
    for (auto const& entry : labels()) {
        // Stopping here relies on labels sorted by frame. With labels on frames 1 and 10, frame 7
        // gives the label of frame 1.
        if (entry.frame > m_currentFrame)
            break;
        label = entry.name;
    }
    return label;
}

std::string MovieClip::currentFrameLabel() const
{
    for (auto const& entry : labels()) {
        if (entry.frame == m_currentFrame)
            return entry.name;
    }
    return {};
}

void MovieClip::play() { m_playing = true; }

void MovieClip::stop() { m_playing = false; }

void MovieClip::gotoAndStop(int frame)
{
    // Set before the move, so that a "play" action on the target frame has the last word.
    m_playing = false;
    goTo(frame);
}

void MovieClip::gotoAndStop(std::string const& label)
{
    if (auto frame = resolveLabel(label))
        gotoAndStop(*frame);
}

void MovieClip::gotoAndPlay(int frame)
{
    m_playing = true;
    goTo(frame);
}

void MovieClip::gotoAndPlay(std::string const& label)
{
    if (auto frame = resolveLabel(label))
        gotoAndPlay(*frame);
}

void MovieClip::nextFrame() { gotoAndStop(m_currentFrame + 1); }

void MovieClip::prevFrame() { gotoAndStop(m_currentFrame - 1); }

void MovieClip::addFrameScript(int frame, std::function<void()> script)
{
    if (script)
        m_frameScripts[frame] = std::move(script);
    else
        m_frameScripts.erase(frame);
}

void MovieClip::setFrameAction(std::string const& name, std::function<void()> action)
{
    m_frameActions[name] = std::move(action);
}

void MovieClip::advanceTimeline()
{
    if (!m_playing || totalFrames() < 2)
        return;
    goTo(m_currentFrame == totalFrames() ? 1 : m_currentFrame + 1);
}

void MovieClip::goTo(int frame)
{
    frame = std::clamp(frame, 1, totalFrames());
    // Going to the current frame does not run its actions again; gotoAndPlay() then only sets the
    // playing flag.
    if (frame == m_currentFrame)
        return;
    m_currentFrame = frame;
    showTimelineFrame(frame);
    runFrameActions();
}

void MovieClip::runFrameActions()
{
    int frame = m_currentFrame;
    // Keep the clip alive while its own actions run (one may remove it from its parent).
    auto keep = strongReference();
    if (timeline() && frame <= timeline()->totalFrames()) {
        for (auto const& action : timeline()->frame(frame).actions) {
            // The two built-in names are matched first, so an action registered under "stop" or
            // "play" is not reached.
            if (action == "stop")
                stop();
            else if (action == "play")
                play();
            else if (auto found = m_frameActions.find(action); found != m_frameActions.end() && found->second)
                found->second();
            else
                trace("MovieClip: no frame action \"" + action + "\" registered on " + name());
            if (m_currentFrame != frame)
                return; // the action went to another frame, whose actions have run
        }
    }
    if (auto script = m_frameScripts.find(frame); script != m_frameScripts.end()) {
        // Copied because the script may replace or remove its own map entry while it runs.
        auto run = script->second;
        run();
    }
}

std::optional<int> MovieClip::resolveLabel(std::string const& label) const
{
    auto frame = timeline() ? timeline()->frameOfLabel(label) : std::nullopt;
    if (!frame)
        trace("MovieClip: no frame label \"" + label + "\" in " + name());
    return frame;
}

}
