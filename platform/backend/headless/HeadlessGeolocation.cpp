#include "platform/backend/headless/HeadlessGeolocation.h"

namespace rt {

HeadlessGeolocation::HeadlessGeolocation(EventLoop& loop)
    : m_loop(loop)
{
}

Subscription HeadlessGeolocation::watch(std::function<void(const GeoPosition&)> onUpdate)
{
    trace("Geolocation watch", m_supported ? "started" : "refused: no position sensor");
    if (!m_supported)
        return {};
    return m_updates.connect(std::move(onUpdate));
}

void HeadlessGeolocation::report(const GeoPosition& position)
{
    trace("Geolocation reports", position.latitude, position.longitude);
    std::erase_if(m_pending, [](const Subscription& pending) { return !pending.isActive(); });
    m_pending.push_back(m_loop.post([this, position] { m_updates.emit(position); }));
}

}
