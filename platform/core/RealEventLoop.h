#pragma once

#include "platform/core/EventLoop.h"

#include <chrono>

namespace rt {

// The loop of the app: follows the steady clock, sleeps (or waits on I/O) until the next
// timer or frame, and drops frames it is too late for instead of running them in a burst.
class RealEventLoop final : public EventLoop {
public:
    RealEventLoop();

    double now() const override;
    double wallClock() const override;

    // Runs turns until quit() is called.
    void run();
    void quit() { m_quit = true; }
    // One turn: I/O (waiting up to maxWaitMs when nothing else is due), tasks, timers, frame.
    void runOnce(double maxWaitMs);

private:
    std::chrono::steady_clock::time_point m_start;
    bool m_quit { false };
};

}
