/*
 * Carries a new title through a bubbling event. The title is held as the event's own string, and
 * clone goes through the copy constructor so a copied event keeps it.
 */
#pragma once

#include "platform/core/Event.h"

#include <memory>
#include <string>
#include <string_view>

namespace app {

// Asks the shell to show another title ("CHANGE_TITLE", bubbling).
class TitleEvent : public rt::Event {
public:
    static constexpr std::string_view CHANGE_TITLE = "CHANGE_TITLE";
    explicit TitleEvent(std::string title)
        : rt::Event(std::string(CHANGE_TITLE), { .bubbles = true })
        , title(std::move(title))
    {
    }
    std::string title;
    std::shared_ptr<rt::Event> clone() const override { return std::make_shared<TitleEvent>(*this); }
};

}
