/*
 * Carries page area messages up the display tree, always bubbling. A veto can also bring the page
 * that objects and a callback for the held-back request; both are empty unless given.
 */
#pragma once

#include "platform/core/Event.h"
#include "platform/display/DisplayObject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace app {

class AppEvent;

// The page area is open ("PAGE_ANIMATION_READY"), and the page-change veto.
class PageControllEvent : public rt::Event {
public:
    static constexpr std::string_view PAGE_ANIMATION_READY = "PAGE_ANIMATION_READY";
    static constexpr std::string_view PREVENT_PAGE_CHANGING = "PREVENT_PAGE_CHANGING";
    static constexpr std::string_view LET_PAGE_CHANGE = "LET_PAGE_CHANGE";
    // Called with the held-back request when a page change is vetoed.
    using PermissionReceiver = std::function<void(std::shared_ptr<AppEvent> const&)>;

    explicit PageControllEvent(std::string_view type, PermissionReceiver permitionReceiver = {},
        std::weak_ptr<rt::DisplayObject> preventerPage = {})
        : rt::Event(std::string(type), { .bubbles = true })
        , permitionReceiver(std::move(permitionReceiver))
        , preventerPage(std::move(preventerPage))
    {
    }
    // Calling an empty std::function throws, so test it before use.
    PermissionReceiver permitionReceiver;
    // Held weakly, so an event that is kept does not keep the page alive. Lock it and check for
    // null before use.
    std::weak_ptr<rt::DisplayObject> preventerPage;
    std::shared_ptr<rt::Event> clone() const override { return std::make_shared<PageControllEvent>(*this); }
};

}
