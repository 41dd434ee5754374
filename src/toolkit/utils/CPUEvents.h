/*
 * Declares an event that tells its grade by type alone; listeners subscribe with the constants,
 * and clone keeps the type and both flags.
 */
#pragma once

#include "platform/core/Event.h"

#include <memory>
#include <string>

namespace app {

// The frame-time watch's report on each tick.
class CPUEvents : public rt::Event {
public:
    static constexpr char const* PERVECT_CPU = "PERVECT_CPU";
    static constexpr char const* SLOW_CPU = "SLOW_CPU";
    static constexpr char const* DOWN_CPU = "DOWN_CPU";

    explicit CPUEvents(std::string type, rt::EventOptions options = {});

    std::shared_ptr<rt::Event> clone() const override;
};

}
