/*
 * Answers a watcher with one posted copy of the fixed position, or with an empty subscription when
 * none is set.
 */
#include "platform/backend/sdl/SdlGeolocation.h"

namespace rt {

SdlGeolocation::SdlGeolocation(EventLoop& loop, std::optional<GeoPosition> position)
    : m_loop(loop)
    , m_position(position)
{
}

Subscription SdlGeolocation::watch(std::function<void(GeoPosition const&)> onUpdate)
{
    if (!m_position)
        return {};
    auto position = *m_position;
    // The configured position carries timestamp 0, so the copy is stamped here.
    position.timestampMs = m_loop.wallClock();
    return m_loop.post([onUpdate = std::move(onUpdate), position] { onUpdate(position); });
}

}
