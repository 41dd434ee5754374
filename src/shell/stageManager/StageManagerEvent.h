/*
 * Announces a stage size change in two steps, each event carrying the visible area as it stands
 * when sent: the old one first, then the new one.
 */
#pragma once

#include "platform/core/Event.h"
#include "platform/display/Rectangle.h"

#include <memory>
#include <string>
#include <string_view>

namespace app {

// Before ("STAGE_RESIZING") and after ("STAGE_RESIZED") a measurement that found a new size.
class StageManagerEvent : public rt::Event {
public:
    static constexpr std::string_view STAGE_RESIZING = "STAGE_RESIZING";
    static constexpr std::string_view STAGE_RESIZED = "STAGE_RESIZED";
    StageManagerEvent(std::string_view type, rt::Rectangle stageRectangle)
        : rt::Event(std::string(type))
        , stageRectangle(stageRectangle)
    {
    }
    // In design units; x and y are negative where the screen exceeds the design.
    rt::Rectangle stageRectangle;
    std::shared_ptr<rt::Event> clone() const override { return std::make_shared<StageManagerEvent>(*this); }
};

}
