#pragma once

#include "src/client/map/Marker.h"

#include "platform/core/EventDispatcher.h"
#include "platform/core/Subscription.h"

#include <memory>

namespace rt {
struct GeoPosition;
}

namespace app {

// The device position. Every instance that is set up hears the position sensor and keeps the
// last position of the run in the class-level marker, where screens poll for it; then it sends
// "GEOLOCATION_UPDATE" on itself. It is never placed in the display tree.
class GeoLocation : public rt::EventDispatcher {
    struct Made { };

public:
    explicit GeoLocation(Made);

    // A new instance, which becomes update(); it starts nothing.
    static std::shared_ptr<GeoLocation> create();
    // The most recently made instance (kept for the run), or null.
    static std::shared_ptr<GeoLocation> const& update();
    // The last position of the run (id, label and title empty, no icon), or null before any.
    static std::shared_ptr<Marker> const& marker();
    static bool isSupported();

    // Listens to the sensor from now on, at its own interval.
    void setup();

private:
    void onPosition(rt::GeoPosition const& position);

    rt::Subscription m_source;
};

}
