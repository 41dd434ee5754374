/*
 * Registers the device for push messages and turns the extension's callbacks into events. setup
 * stores the ids and a new instance in the context's state, then startUpCheck decides whether
 * initialise may run. The results come back through onCallback, which either sends an event or
 * schedules another initialise. The ids are read from the shared state at each attempt, so a retry
 * uses the values stored at that time.
 */
#include "src/client/notification/NotificationManager.h"

#include "src/client/notification/NotificationEvent.h"
#include "src/host/AppContext.h"
#include "src/shell/contents/Config.h"

#include "platform/core/EventLoop.h"
#include "platform/core/Number.h"
#include "platform/core/Trace.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/PushNotifications.h"

#include <algorithm>

namespace app {

namespace {

    struct NotificationState {
        std::string applicationId;
        std::string senderNumber;
        std::shared_ptr<NotificationManager> instance;
    };

    NotificationState& state() { return AppContext::current().facadeState<NotificationState>(); }

    rt::PushNotifications& extension() { return AppContext::current().device().pushNotifications(); }

    void note(std::string_view message) { rt::trace("[Push Notificatoni]" + std::string(message)); }

    // At most the last six characters, and never more than half of the token.
    std::string tokenTail(std::string const& token)
    {
        // A token of 20 characters shows its last 6, one of 8 only its last 4, and one of a single
        // character just the dots.
        std::size_t const shown = std::min<std::size_t>(6, token.size() / 2);
        return "..." + token.substr(token.size() - shown);
    }

    // A setting's text; a number is read back as its digits.
    std::string settingText(Config const& config, std::string_view key)
    {
        // Text comes first, so a number is looked up only when the setting has no text form; a
        // setting with neither gives the empty text.
        if (auto text = config.extraText(key))
            return *text;
        if (auto number = config.extraNumber(key))
            return rt::numberToText(*number);
        return {};
    }

}

NotificationManager::NotificationManager(Made) { }

void NotificationManager::setup(std::string applicationId, std::string senderNumber)
{
    auto& s = state();
    s.instance = std::make_shared<NotificationManager>(Made {});
    s.applicationId = std::move(applicationId);
    s.senderNumber = std::move(senderNumber);
    // A local reference keeps this instance alive during startUpCheck even if the stored one is
    // replaced meanwhile. The ids are stored by now because the check reads them from the state.
    auto const instance = s.instance;
    instance->startUpCheck();
}

void NotificationManager::setupFromSettings(Config const& config)
{
    setup(settingText(config, applicationIdSetting), settingText(config, senderNumberSetting));
}

std::string const& NotificationManager::ONESIGNAL_APP_ID() { return state().applicationId; }

std::string const& NotificationManager::GCM_PROJECT_NUMBER() { return state().senderNumber; }

std::shared_ptr<NotificationManager> const& NotificationManager::Notification_Event()
{
    return state().instance;
}

// Goes through the conditions in order and stops at the first that fails, with only a trace and no
// event. A missing sender number is no reason to stop: it is noted and registration goes ahead.
void NotificationManager::startUpCheck()
{
    if (!extension().isSupported()) {
        note("Push notifications are not supported on this platform.");
        return;
    }
    if (!extension().isAvailable()) {
        note("Notifications are not available!");
        return;
    }
    if (ONESIGNAL_APP_ID().empty()) {
        note("The push application id is missing: no registration.");
        return;
    }
    if (GCM_PROJECT_NUMBER().empty())
        note("Warning: no sender number is set; Android registration will not work until it is.");
    initialise();
}

void NotificationManager::initialise()
{
    note("init OneSignal...");
    extension().initialise(
        { .applicationId = ONESIGNAL_APP_ID(), .senderNumber = GCM_PROJECT_NUMBER(), .autoRegister = true });
    note("did init OneSignal.");
    // initialise runs again on each retry; without this check a second subscription would handle
    // every callback twice.
    if (!m_callbacks.isActive())
        m_callbacks
            = extension().onCallback([this](rt::PushCallback const& callback) { onCallback(callback); });
    dispatchEvent(NotificationEvent(NotificationEvent::TOKEN_REGISTER_START));
}

void NotificationManager::onCallback(rt::PushCallback const& callback)
{
    switch (callback.kind) {
    case rt::PushCallbackKind::TokenRegistered:
        note("token registered:" + tokenTail(callback.token));
        // Drops a retry still waiting, so that a successful registration is not followed by
        // another attempt.
        m_retry = {};
        dispatchEvent(NotificationEvent(
            NotificationEvent::TOKEN_REGISTER_COMPELETED, std::make_shared<PNEventManager const>(callback)));
        return;
    case rt::PushCallbackKind::TokenRegistrationFailed:
        note("reg failed: " + std::to_string(callback.errorId) + "=" + callback.errorMsg);
        scheduleRetry();
        return;
    // Handled like a failed registration: the next attempt follows after the same delay.
    case rt::PushCallbackKind::AlertDismissed:
        note("dismissed alert " + callback.alert);
        scheduleRetry();
        return;
    // Both kinds send the same event, so listeners tell them apart by the data, not by the event
    // type.
    case rt::PushCallbackKind::ForegroundNotification:
    case rt::PushCallbackKind::ResumedFromNotification:
        // The payload stays out of the trace.
        note(callback.type + "=<payload of " + std::to_string(callback.rawPayload.size()) + " bytes>,"
            + std::to_string(callback.badgeValue) + "," + callback.title);
        dispatchEvent(NotificationEvent(
            NotificationEvent::NOTIFICATION, std::make_shared<PNEventManager const>(callback)));
        return;
    }
}

void NotificationManager::scheduleRetry()
{
    // Assigning to m_retry replaces the earlier timer, so the instance holds at most one; a
    // failure followed by a dismissed alert counts the delay from the latter.
    m_retry = AppContext::current().loop().setTimeout(retryDelayMs, [this] { initialise(); });
}

}
