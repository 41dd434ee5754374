/*
 * Stores the push callback's data with the event and copies it for clone.
 */
#include "src/client/notification/NotificationEvent.h"

namespace app {

NotificationEvent::NotificationEvent(
    std::string_view type, std::shared_ptr<PNEventManager const> notificatoin, bool bubbles, bool cancelable)
    : rt::Event(std::string(type), { .bubbles = bubbles, .cancelable = cancelable })
    , m_notificatoin(std::move(notificatoin))
{
}

std::shared_ptr<rt::Event> NotificationEvent::clone() const
{
    // Both events point to the same constant data, so nothing is duplicated.
    return std::make_shared<NotificationEvent>(type(), m_notificatoin, bubbles(), cancelable());
}

}
