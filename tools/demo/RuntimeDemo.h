#pragma once

#include "platform/core/SubscriptionBag.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/Stage.h"

#include <memory>

// What zorvane shows until the app runs on it: a screen of the runtime's own drawing with the
// device facts, a button that answers taps and a text-input overlay.
class RuntimeDemo {
public:
    RuntimeDemo(rt::Stage& stage, rt::DeviceServices& device);

private:
    std::shared_ptr<rt::StageText> m_input;
    rt::SubscriptionBag m_subscriptions;
};
