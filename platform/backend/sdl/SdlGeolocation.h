#pragma once

#include "platform/core/EventLoop.h"
#include "platform/device/Geolocation.h"

#include <optional>

namespace rt {

// The desktop position sensor: supported when a position is set, which each new watcher
// hears once on a later turn.
class SdlGeolocation final : public Geolocation {
public:
    SdlGeolocation(EventLoop& loop, std::optional<GeoPosition> position);

    bool isSupported() const override { return m_position.has_value(); }
    Subscription watch(std::function<void(GeoPosition const&)> onUpdate) override;

private:
    EventLoop& m_loop;
    std::optional<GeoPosition> m_position;
};

}
