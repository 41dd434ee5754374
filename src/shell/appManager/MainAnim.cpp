/*
 * Steps the timeline one frame per tick towards a target frame, in either direction, and
 * dispatches the ready event once on arrival. Choosing a page sets the target and rearms that
 * event.
 */
#include "src/shell/appManager/MainAnim.h"

#include "src/shell/appManager/App.h"
#include "src/shell/appManager/AppEvent.h"

#include "platform/core/EventType.h"

namespace app {

MainAnim::MainAnim()
{
    stop();
    auto const& frameLabels = labels();
    // The first two labels give the targets; a missing one falls back to frame 1 or the last
    // frame.
    m_frameHome = frameLabels.size() > 0 ? frameLabels[0].frame : 1;
    m_frameInternal = frameLabels.size() > 1 ? frameLabels[1].frame : totalFrames();
    m_subscriptions.add(addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { anim(); }));
}

void MainAnim::goHome()
{
    m_currentPage = m_frameHome;
    m_eventDispatched = false;
}

void MainAnim::goInternalPage(MainAnimJump jump)
{
    m_currentPage = m_frameInternal;
    m_eventDispatched = false;
    if (jump.jump)
        gotoAndStop(m_currentPage);
}

void MainAnim::anim()
{
    if (App::skipAnimations())
        gotoAndStop(m_currentPage);
    if (currentFrame() < m_currentPage)
        gotoAndStop(currentFrame() + 1);
    else if (currentFrame() > m_currentPage)
        gotoAndStop(currentFrame() - 1);
    else if (!m_eventDispatched) {
        // Set before dispatching, so a listener that picks another page leaves the event rearmed.
        m_eventDispatched = true;
        dispatchEvent(AppEvent({}, AppEvent::MAIN_ANIM_IS_READY));
    }
}

}
