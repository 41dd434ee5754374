#pragma once

#include "platform/core/Subscription.h"
#include "platform/device/GeoPosition.h"

#include <functional>

namespace rt {

// The position sensor: every watcher hears each position update until its subscription ends.
class Geolocation {
public:
    virtual ~Geolocation() = default;
    virtual bool isSupported() const = 0;
    virtual Subscription watch(std::function<void(GeoPosition const&)> onUpdate) = 0;
};

}
