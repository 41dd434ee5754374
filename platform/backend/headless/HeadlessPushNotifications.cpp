/*
 * Records accepted initialisations and passes scripted callbacks to the connected handlers through
 * the event loop.
 */
#include "platform/backend/headless/HeadlessPushNotifications.h"

namespace rt {

HeadlessPushNotifications::HeadlessPushNotifications(EventLoop& loop)
    : m_loop(loop)
{
}

void HeadlessPushNotifications::initialise(PushInitialisation const& settings)
{
    // Refused settings are not recorded, so initialisations() lists just the calls made while
    // supported.
    if (!m_supported) {
        trace("Push initialise refused: not supported here");
        return;
    }
    trace("Push initialise");
    m_initialisations.push_back(settings);
}

Subscription HeadlessPushNotifications::onCallback(std::function<void(PushCallback const&)> handler)
{
    return m_callbacks.connect(std::move(handler));
}

void HeadlessPushNotifications::deliver(PushCallback callback)
{
    // Filled before the trace and the post, so both carry the same text.
    if (callback.type.empty())
        callback.type = kindName(callback.kind);
    trace("Push delivers", callback.type);
    // Inactive posts are cleared here, so the list does not grow with every delivery.
    std::erase_if(m_pending, [](Subscription const& pending) { return !pending.isActive(); });
    m_pending.push_back(m_loop.post([this, callback = std::move(callback)] { m_callbacks.emit(callback); }));
}

}
