#pragma once

#include "platform/device/PushNotifications.h"

namespace rt {

// The desktop has no push service: it reports no support and never calls back.
class SdlPushNotifications final : public PushNotifications {
public:
    bool isSupported() const override { return false; }
    bool isAvailable() const override { return false; }
    void initialise(PushInitialisation const&) override;
    Subscription onCallback(std::function<void(PushCallback const&)>) override { return {}; }
};

}
