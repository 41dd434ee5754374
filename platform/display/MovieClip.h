#pragma once

#include "platform/display/Sprite.h"

#include <functional>
#include <map>
#include <string>

namespace rt {

// A sprite with a timeline of numbered frames (from 1) and frame labels. A playing clip moves
// one frame per tick while on the stage and loops from its last frame to its first. Arriving
// on a frame runs that frame's actions: the drawn ones ("stop", "play" or the name of an
// action the clip's class registered) and the scripts added for the frame by code.
class MovieClip : public Sprite {
public:
    MovieClip();

    int currentFrame() const { return m_currentFrame; }
    int totalFrames() const;
    bool isPlaying() const { return m_playing; }
    std::vector<FrameLabel> const& labels() const;
    // The label of the current frame or of the nearest labelled frame before it; "" if none.
    std::string currentLabel() const;
    // The label of the current frame itself; "" if it has none.
    std::string currentFrameLabel() const;

    void play();
    void stop();
    // Frame numbers are clamped into the timeline; an unknown label is traced and ignored.
    void gotoAndStop(int frame);
    void gotoAndStop(std::string const& label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string const& label);
    void nextFrame();
    void prevFrame();

    // Code run each time the timeline arrives on `frame`; a later script for the frame
    // replaces an earlier one, and an empty function removes it.
    void addFrameScript(int frame, std::function<void()> script);
    // The code of a drawn frame action of that name.
    void setFrameAction(std::string const& name, std::function<void()> action);

    // Moves a playing clip one frame on; the stage calls it once per tick.
    void advanceTimeline();
    // Runs the current frame's actions; the artwork library calls it once a clip placed from a
    // symbol has been constructed, as the first frame's actions wait for the class's own set-up.
    void runFrameActions();

private:
    void goTo(int frame);
    std::optional<int> resolveLabel(std::string const& label) const;

    int m_currentFrame { 1 };
    bool m_playing { true };
    std::map<int, std::function<void()>> m_frameScripts;
    std::map<std::string, std::function<void()>> m_frameActions;
};

}
