#pragma once

#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

#include <cstdint>
#include <string_view>

namespace app {

// A drawn button that opens the page named by its own instance name (the home page at level
// 0, others at defaultLevel); the one named "backButtonDispatcher" goes back.
class ContentNameDispatcher : public rt::MovieClip {
public:
    static constexpr std::string_view backButtonDispatcher = "backButtonDispatcher";

    ContentNameDispatcher();

protected:
    virtual void generateLink();

    std::int32_t defaultLevel = 1;
    bool refresh = false;

private:
    rt::SubscriptionBag m_subscriptions;
};

}
