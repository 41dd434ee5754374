/*
 * Gives a link list its own event class, with three type strings to send it under.
 */
#pragma once

#include "platform/core/Event.h"

#include <memory>
#include <string>

namespace app {

// The list's events; plain unless the sender asks them to bubble.
class DynamicLinksEvent : public rt::Event {
public:
    static constexpr char const* UPDATE_LINKS_POSITION = "UPDATE_LINKS_POSITION";
    static constexpr char const* NEW_LINK_ITEM_ADDED = "NEW_LINK_ITEM_ADDED";
    static constexpr char const* RELOAD_REQUIRED = "RELOAD_REQUIRED";

    explicit DynamicLinksEvent(std::string type, rt::EventOptions options = {})
        : rt::Event(std::move(type), options)
    {
    }

    // Copies through the derived type, so a cast to DynamicLinksEvent still succeeds on the clone.
    std::shared_ptr<rt::Event> clone() const override { return std::make_shared<DynamicLinksEvent>(*this); }
};

}
