/*
 * Tells listeners that a menu came or went, and carries the menu as a shared pointer, which is
 * null when there is none to hand over. It travels up the display tree only if the sender asks for
 * bubbling.
 */
#pragma once

#include "platform/core/Event.h"
#include "platform/display/DisplayObject.h"

#include <memory>
#include <string>
#include <string_view>

namespace app {

struct MenuEventOptions {
    bool bubbles = false;
};

// A page-type menu became ready ("MENU_READY") or went away ("MENU_DELETED").
class MenuEvent : public rt::Event {
public:
    static constexpr std::string_view MENU_READY = "MENU_READY";
    static constexpr std::string_view MENU_DELETED = "MENU_DELETED";
    MenuEvent(
        std::string_view type, std::shared_ptr<rt::DisplayObject> menuTarget, MenuEventOptions options = {})
        : rt::Event(std::string(type), { .bubbles = options.bubbles })
        , menuTarget(std::move(menuTarget))
    {
    }
    std::shared_ptr<rt::DisplayObject> menuTarget;
    // A copy points to the same menu.
    std::shared_ptr<rt::Event> clone() const override { return std::make_shared<MenuEvent>(*this); }
};

}
