#pragma once

#include "platform/core/EventDispatcher.h"

#include <memory>

namespace app {

// The frame-time watch: once set up, it measures the time between frame ticks and reports
// each tick on its one instance as "PERVECT_CPU" (up to 34 ms), "SLOW_CPU" (up to 49.5 ms) or
// "DOWN_CPU" (50 ms or more). It runs until the end of the run.
class CPUController : public rt::EventDispatcher {
public:
    static constexpr double bestFrameTime = 33; // 1000 / 30 without the fraction

    // Later calls do nothing.
    static void setUp();
    static bool isSatUp();
    // None until set up.
    static std::shared_ptr<CPUController> eventDispatcher();
};

}
