#pragma once

#include "src/screens/components/ComponentManager.h"

#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"

#include <memory>
#include <optional>

namespace app {

class AddMarker;

// The map position field: a map over `mapArea_mc` with one marker whose position the form
// keeps as `Lat` and `Lon`. The marker starts at the position chosen before for the draft, else
// at the configured centre on a desktop or at the device position; without one it asks again
// every retryMs. The last marker the map page reports becomes the position, and
// `setLocatoin_mc` moves it to the device position. A stored 0, 0 counts as not chosen.
class GPS : public ComponentManager {
public:
    static constexpr double retryMs = 2000;
    static constexpr int defaultZoom = 16;

    struct Position {
        double lat = 0;
        double lng = 0;
    };

    GPS();
    ~GPS() override;

    void showMap();
    void heideMap();

    std::shared_ptr<AddMarker> const& mapView() const { return m_map; }
    bool isWaitingForPosition() const { return m_retry.isActive(); }
    // The position the form keeps, when both halves are real numbers and not both 0.
    std::optional<Position> storedPosition() const;

private:
    std::optional<Position> startingPosition() const;
    void showMapAt(Position position);
    void writePosition(Position position);
    void markersReported(rt::Event& event);
    void moveToDevicePosition();

    std::shared_ptr<rt::DisplayObject> m_mapArea;
    std::shared_ptr<AddMarker> m_map;
    rt::Subscription m_retry;
    rt::Subscription m_reports;
    rt::SubscriptionBag m_subscriptions;
};

}
