#pragma once

#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

#include <optional>
#include <string>

namespace app {

// A link clip of the about pages: a tap opens the address of its setting (Data/config.xml)
// outside the app, only through the device's URL opener, and does nothing else.
class OutsideLink : public rt::MovieClip {
public:
    explicit OutsideLink(std::string setting);

    std::string const& setting() const { return m_setting; }
    // The address of the setting; none when the settings do not give one.
    std::optional<std::string> target() const;
    void open();

private:
    std::string m_setting;
    rt::SubscriptionBag m_subscriptions;
};

}
