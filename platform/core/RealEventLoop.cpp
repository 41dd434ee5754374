/*
 * Drives the event loop in real time: each turn works out how long it may wait, waits in the I/O
 * poll or in a sleep, then runs posted tasks, due timers and at most one frame.
 */
#include "platform/core/RealEventLoop.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace rt {

RealEventLoop::RealEventLoop()
    : m_start(std::chrono::steady_clock::now())
{
}

double RealEventLoop::now() const
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
}

double RealEventLoop::wallClock() const
{
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

void RealEventLoop::run()
{
    // Cleared on entry so that the loop can run again after an earlier quit().
    m_quit = false;
    while (!m_quit)
        runOnce(1000.0 / frameRate);
}

void RealEventLoop::runOnce(double maxWaitMs)
{
    double current = now();
    double nextFrame = frameTime(frameCount() + 1);
    double next = std::min(nextTimerDue().value_or(nextFrame), nextFrame);
    // Posted tasks forbid waiting, and an overdue timer or frame gives a negative difference that
    // clamps to 0.
    double wait = hasPostedTasks() ? 0 : std::clamp(next - current, 0.0, maxWaitMs);
    if (hasPendingIo())
        pollIoSources(wait);
    else if (wait > 0)
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));

    runPostedTasks();
    fireDueTimers(now());
    // Read again because tasks and timers may have taken time.
    current = now();
    if (frameTime(frameCount() + 1) <= current) {
        // Frames missed while busy are skipped: the next one runs now.
        auto due = static_cast<std::uint64_t>(std::floor(current * frameRate / 1000.0));
        setFrameCount(std::max(frameCount(), due - 1));
        runFrame();
    }
}

}
