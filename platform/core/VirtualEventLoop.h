#pragma once

#include "platform/core/EventLoop.h"

#include <functional>

namespace rt {

// A loop on a virtual clock: time moves only in advance(), advanceTicks() and the like,
// and nothing runs between those calls. Tests and headless runs use it.
class VirtualEventLoop final : public EventLoop {
public:
    struct Options {
        double startWallClockMs { 1'500'000'000'000.0 }; // 2017-07-14 02:40:00 UTC
    };

    VirtualEventLoop();
    explicit VirtualEventLoop(Options options);

    double now() const override { return m_now; }
    double wallClock() const override { return m_options.startWallClockMs + m_now; }

    // Moves the clock forward, firing timers and frames at their instants in order and
    // running posted tasks after each. I/O sources are polled once, without waiting.
    void advance(double ms);
    // Moves the clock to the n-th next frame.
    void advanceTicks(std::uint64_t frames);
    // Runs posted tasks and timers due now, and polls I/O without waiting, until nothing
    // is left to do at the current instant.
    void runUntilIdle();
    // Without moving the clock: polls I/O (waiting briefly), runs posted tasks and timers
    // due now, until the predicate holds or realTimeLimitMs of real time has passed.
    // Returns the predicate's last answer.
    bool runUntil(std::function<bool()> const& predicate, double realTimeLimitMs = 5000);

private:
    void settleNow();

    Options m_options;
    double m_now { 0 };
};

}
