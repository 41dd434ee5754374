/*
 * Passes positions from the device's sensor on to the app. The newest instance and the last marker
 * live in the context's state, not in the object, so the static getters work without an instance
 * at hand. An instance made by create stays silent until setup; after that each reading replaces
 * the marker and is announced by an event.
 */
#include "src/client/map/GeoLocation.h"

#include "src/client/map/MapEvent.h"
#include "src/host/AppContext.h"

#include "platform/device/DeviceServices.h"
#include "platform/device/Geolocation.h"

namespace app {

namespace {

    struct GeoLocationState {
        std::shared_ptr<GeoLocation> update;
        std::shared_ptr<Marker> marker;
    };

    GeoLocationState& state() { return AppContext::current().facadeState<GeoLocationState>(); }

}

GeoLocation::GeoLocation(Made) { }

std::shared_ptr<GeoLocation> GeoLocation::create()
{
    auto made = std::make_shared<GeoLocation>(Made {});
    state().update = made;
    return made;
}

std::shared_ptr<GeoLocation> const& GeoLocation::update() { return state().update; }

std::shared_ptr<Marker> const& GeoLocation::marker() { return state().marker; }

bool GeoLocation::isSupported() { return AppContext::current().device().geolocation().isSupported(); }

void GeoLocation::setup()
{
    // The handler uses this, so the instance itself holds the subscription.
    m_source = AppContext::current().device().geolocation().watch(
        [this](rt::GeoPosition const& position) { onPosition(position); });
}

void GeoLocation::onPosition(rt::GeoPosition const& position)
{
    // Stored before the event goes out, because the event carries no marker and listeners read the
    // new position from marker().
    state().marker = std::make_shared<Marker>(position.latitude, position.longitude);
    dispatchEvent(MapEvent(MapEvent::GEOLOCATION_UPDATE));
}

}
