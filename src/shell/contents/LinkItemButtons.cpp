/*
 * Plays a strip's timeline toward the frame that the row's slide fraction selects, on a frame
 * listener that runs until the strip itself leaves the stage.
 */
#include "src/shell/contents/LinkItemButtons.h"

#include "platform/core/EventType.h"

#include <algorithm>
#include <cmath>

namespace app {

LinkItemButtons::LinkItemButtons()
{
    stop();
    m_subscriptions.add(addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { followFrame(); }));
    m_subscriptions.add(addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event& event) {
        if (event.target() == this)
            m_subscriptions.clear();
    }));
}

void LinkItemButtons::setAnimate(double fraction)
{
    double const limited = std::clamp(fraction, -1.0, 1.0);
    // The sign is dropped, so both directions open alike: with 9 frames, 0.5 and -0.5 both give
    // frame 5.
    visibleFrame = static_cast<unsigned>(std::floor(std::abs(limited) * (totalFrames() - 1))) + 1;
}

void LinkItemButtons::followFrame()
{
    frameHandler += (visibleFrame - frameHandler) / 4;
    gotoAndStop(static_cast<int>(std::lround(frameHandler)));
}

}
