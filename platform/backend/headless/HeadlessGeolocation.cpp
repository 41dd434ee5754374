/*
 * Hands reported positions to the connected watchers through the event loop, not from inside
 * report().
 */
#include "platform/backend/headless/HeadlessGeolocation.h"

namespace rt {

HeadlessGeolocation::HeadlessGeolocation(EventLoop& loop)
    : m_loop(loop)
{
}

Subscription HeadlessGeolocation::watch(std::function<void(GeoPosition const&)> onUpdate)
{
    trace("Geolocation watch", m_supported ? "started" : "refused: no position sensor");
    // The refused callback is dropped and the subscription is empty, so later reports do not reach
    // this caller.
    if (!m_supported)
        return {};
    return m_updates.connect(std::move(onUpdate));
}

void HeadlessGeolocation::report(GeoPosition const& position)
{
    trace("Geolocation reports", position.latitude, position.longitude);
    // Inactive posts are cleared before each new one, so the list does not grow with every report.
    std::erase_if(m_pending, [](Subscription const& pending) { return !pending.isActive(); });
    m_pending.push_back(m_loop.post([this, position] { m_updates.emit(position); }));
}

}
