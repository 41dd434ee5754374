/*
 * Runs the event loop against a clock that is just the number m_now. advance() jumps from one
 * timer or frame instant to the next and calls settleNow() at each stop, so that work caused by a
 * callback is done before time moves on. Real time counts only in runUntil(), as a limit on
 * waiting.
 */
#include "platform/core/VirtualEventLoop.h"

#include <algorithm>
#include <chrono>

namespace rt {

VirtualEventLoop::VirtualEventLoop()
    : VirtualEventLoop(Options {})
{
}

VirtualEventLoop::VirtualEventLoop(Options options)
    : m_options(options)
{
}

void VirtualEventLoop::settleNow()
{
    // Zero-delay timers and posted tasks may schedule more of each; repeating timers
    // have an interval of at least 1 ms, so this ends.
    while (true) {
        bool ran = runPostedTasks();
        // fireDueTimers() stands first so that it runs even when tasks did; the other order would
        // skip it.
        ran = fireDueTimers(m_now) || ran;
        if (!ran)
            return;
    }
}

void VirtualEventLoop::advance(double ms)
{
    double target = m_now + std::max(0.0, ms);
    pollIoSources(0);
    settleNow();
    while (true) {
        double nextFrame = frameTime(frameCount() + 1);
        double next = std::min(nextTimerDue().value_or(nextFrame), nextFrame);
        if (next > target)
            break;
        // An overdue timer must not turn the clock back.
        m_now = std::max(m_now, next);
        fireDueTimers(m_now);
        settleNow();
        // Timers due at the same instant as a frame have already fired by now.
        if (frameTime(frameCount() + 1) <= m_now) {
            runFrame();
            settleNow();
        }
    }
    m_now = target;
    settleNow();
}

void VirtualEventLoop::advanceTicks(std::uint64_t frames)
{
    if (frames == 0)
        return;
    advance(frameTime(frameCount() + frames) - m_now);
}

void VirtualEventLoop::runUntilIdle()
{
    do {
        pollIoSources(0);
        settleNow();
    } while (hasPostedTasks());
}

bool VirtualEventLoop::runUntil(std::function<bool()> const& predicate, double realTimeLimitMs)
{
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::duration<double, std::milli>(realTimeLimitMs);
    settleNow();
    while (!predicate()) {
        auto left = std::chrono::duration<double, std::milli>(deadline - Clock::now()).count();
        if (left <= 0)
            return predicate();
        // Asks for a wait of at most 10 ms, so the predicate is tested again regularly.
        pollIoSources(std::min(left, 10.0));
        settleNow();
    }
    return true;
}

}
