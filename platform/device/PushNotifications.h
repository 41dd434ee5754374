/*
 * Describes push messaging as a backend offers it: settings go in through initialise, and events
 * come back as PushCallback records to the handlers given to onCallback. One record type serves
 * all kinds, so a handler looks at kind first to know what it has received.
 */
#pragma once

#include "platform/core/Subscription.h"

#include <functional>
#include <string>

namespace rt {

enum class PushCallbackKind {
    AlertDismissed,
    ForegroundNotification,
    ResumedFromNotification,
    TokenRegistered,
    TokenRegistrationFailed,
};

// One callback of the push extension with every field it carries.
struct PushCallback {
    // The default is a real kind, so code that builds a record for another event must set it.
    PushCallbackKind kind { PushCallbackKind::ForegroundNotification };
    std::string alert {};
    int badgeValue { 0 };
    int errorId { 0 };
    std::string errorMsg {};
    std::string rawPayload {};
    std::string title {};
    std::string token {};
    std::string type {};
};

struct PushInitialisation {
    std::string applicationId {};
    std::string senderNumber {};
    bool autoRegister { true };
};

// The push-notification extension bound to the hosted push service.
class PushNotifications {
public:
    virtual ~PushNotifications() = default;
    virtual bool isSupported() const = 0;
    virtual bool isAvailable() const = 0;
    virtual void initialise(PushInitialisation const& settings) = 0;
    virtual Subscription onCallback(std::function<void(PushCallback const&)> handler) = 0;

    // Static, so a name can be had without a backend.
    static std::string kindName(PushCallbackKind kind);
};

}
