#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/Subscription.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {
struct PushCallback;
}

namespace app {

class Config;

// Push registration through the device's push extension: one instance for the run, made by
// setup, on which NotificationEvents are sent. A failed registration or a dismissed alert is
// tried again after 5000 ms, for as long as it keeps failing. The trace never shows the ids,
// a payload, or more of a token than its last six characters.
class NotificationManager : public rt::EventDispatcher {
    struct Made { };

public:
    static constexpr double retryDelayMs = 5000;
    // The settings of Data/config.xml that hold the push service's application id and the
    // Android sender number.
    static constexpr std::string_view applicationIdSetting = "oneSignalAppId";
    static constexpr std::string_view senderNumberSetting = "gcmProjectNumber";

    explicit NotificationManager(Made);

    // Makes the instance, keeps the ids and registers when the device can; the first
    // "TOKEN_REGISTER_START" is sent before it returns.
    static void setup(std::string applicationId = {}, std::string senderNumber = {});
    // setup with the two settings (a missing one is the empty text).
    static void setupFromSettings(Config const& config);

    static std::string const& ONESIGNAL_APP_ID();
    static std::string const& GCM_PROJECT_NUMBER();
    // The instance made by setup, or null before it.
    static std::shared_ptr<NotificationManager> const& Notification_Event();

private:
    void startUpCheck();
    void initialise();
    void onCallback(rt::PushCallback const& callback);
    void scheduleRetry();

    rt::Subscription m_callbacks;
    rt::Subscription m_retry;
};

}
