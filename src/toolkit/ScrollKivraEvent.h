#pragma once

#include "platform/core/Event.h"

#include <memory>
#include <string>

namespace app {

// The free-scroll flags of the scroller that sends a ScrollKivraEvent.
struct FreeScroll {
    bool FreeScrollOnTarget_TD = false;
    bool FreeScrollOnTarget_LR = false;
};

// What nested scrollers tell each other about one gesture, with the sender's free flags.
class ScrollKivraEvent : public rt::Event {
public:
    // Goes up while a drag has not passed its threshold; only scrollers read it.
    static constexpr char const* TRY_TO_SCROLL = "TRY_TO_SCROLL";
    static constexpr char const* YOU_ARE_SCROLLING_FROM_YOUR_PARENT = "YOU_ARE_SCROLLING_FROM_YOUR_PARENT";

    explicit ScrollKivraEvent(std::string type, rt::EventOptions options = {}, FreeScroll freeScroll = {});

    bool freeScrollOnTarget_TD = false;
    bool freeScrollOnTarget_LR = false;

    std::shared_ptr<rt::Event> clone() const override;
};

}
