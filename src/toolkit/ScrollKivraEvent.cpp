/*
 * Carries the free-scroll flags from construction into the event and into each copy; clone()
 * passes them again because rt::Event's own constructor takes just the type and options.
 */
#include "src/toolkit/ScrollKivraEvent.h"

namespace app {

ScrollKivraEvent::ScrollKivraEvent(std::string type, rt::EventOptions options, FreeScroll freeScroll)
    : rt::Event(std::move(type), options)
    , freeScrollOnTarget_TD(freeScroll.FreeScrollOnTarget_TD)
    , freeScrollOnTarget_LR(freeScroll.FreeScrollOnTarget_LR)
{
}

std::shared_ptr<rt::Event> ScrollKivraEvent::clone() const
{
    return std::make_shared<ScrollKivraEvent>(type(),
        rt::EventOptions { .bubbles = bubbles(), .cancelable = cancelable() },
        FreeScroll {
            .FreeScrollOnTarget_TD = freeScrollOnTarget_TD, .FreeScrollOnTarget_LR = freeScrollOnTarget_LR });
}

}
