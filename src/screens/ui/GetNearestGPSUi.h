#pragma once

#include "src/client/map/DisplayMapWindow.h"
#include "src/client/webservice/types/GetNearestGPSRequest.h"
#include "src/client/webservice/types/GetNearestGPSResult.h"
#include "src/shell/appManager/DisplayPageInterface.h"

#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

class AddMarker;
class GeoLocation;
class GetNearestGPS;
class MapEvent;
class Marker;
class RestZorvEvent;

// Listings near me: the device position, then the nearest listings of the service as markers
// on a map beside a marker of the position; a tapped listing opens its details.
class GetNearestGPSUi : public rt::MovieClip, public DisplayPageInterface {
public:
    static constexpr char const* noGpsNotice = "GPS فعال نمی باشد";
    static constexpr char const* noMatchesNotice = "موردی یافت نشد";
    static constexpr char const* serverErrorNotice = "دربرقراری ارتباط با سرور خطایی رخ داده است";
    static constexpr char const* ownMarkerId = "myloc";
    static constexpr char const* ownMarkerIcon = "Data/myLocation.png";
    static constexpr char const* detailsPageId = "page_fileInformation";
    static constexpr double pollMs = 2000;
    static constexpr double backDelayMs = 2000;
    static constexpr double emptyMapDelayMs = 2000;
    static constexpr int mapZoom = 16;

    GetNearestGPSUi();
    ~GetNearestGPSUi() override;

    void setUp(PageData const& page) override;
    // Removes the map view, if any.
    void heideMap();

    // The marker of one answer row, or null when its code is not a listing code (digits only)
    // or its position does not read as numbers.
    static std::shared_ptr<Marker> listingMarker(GetNearestGPSResult const& row);
    // Whether a text is a listing code: one or more ASCII digits.
    static bool isListingCode(std::string const& id);

    std::shared_ptr<GetNearestGPS> const& caller() const { return m_caller; }
    std::shared_ptr<AddMarker> const& mapView() const { return m_map; }
    std::vector<std::shared_ptr<Marker>> const& markers() const { return m_markers; }

private:
    void positionStep();
    void send(double lat, double lng);
    void answered(RestZorvEvent&);
    void serverError(RestZorvEvent&);
    void connectionError(RestZorvEvent&);
    void buildMap();
    void markerReported(MapEvent& event);
    void goBack();
    void unLoad();

    std::shared_ptr<rt::DisplayObject> m_placeholder;
    std::shared_ptr<rt::DisplayObject> m_preLoader;
    std::shared_ptr<GeoLocation> m_sensor;

    std::shared_ptr<GetNearestGPS> m_caller;
    std::shared_ptr<GetNearestGPSRequest> m_request;
    std::vector<std::shared_ptr<Marker>> m_markers;
    DisplayMapWindow m_options;
    std::shared_ptr<AddMarker> m_map;

    rt::Subscription m_poll;
    rt::Subscription m_delayedBack;
    rt::Subscription m_delayedMap;
    rt::SubscriptionBag m_callerListeners;
    rt::SubscriptionBag m_mapListeners;
    rt::SubscriptionBag m_subscriptions;
};

}
