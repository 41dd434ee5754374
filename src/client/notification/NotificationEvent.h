/*
 * Brings the data of a push callback to the app's listeners. The data is held as a shared pointer
 * to const, so listeners can keep it after the event but cannot change it through the event.
 */
#pragma once

#include "src/client/notification/PNEventManager.h"

#include "platform/core/Event.h"

#include <memory>
#include <string_view>

namespace app {

// What the push registration reports, on NotificationManager's instance, without bubbling.
class NotificationEvent : public rt::Event {
public:
    // Sent at each attempt, so again on every retry.
    static constexpr std::string_view TOKEN_REGISTER_START = "TOKEN_REGISTER_START";
    static constexpr std::string_view TOKEN_REGISTER_COMPELETED = "TOKEN_REGISTER_COMPELETED";
    // Used both for a notification received in the foreground and for one that resumed the app.
    static constexpr std::string_view NOTIFICATION = "NOTIFICATION";

    explicit NotificationEvent(std::string_view type,
        std::shared_ptr<PNEventManager const> notificatoin = nullptr, bool bubbles = false,
        bool cancelable = false);

    // The callback's copy; null for TOKEN_REGISTER_START.
    std::shared_ptr<PNEventManager const> const& notificatoin() const { return m_notificatoin; }

    std::shared_ptr<rt::Event> clone() const override;

private:
    std::shared_ptr<PNEventManager const> m_notificatoin;
};

}
