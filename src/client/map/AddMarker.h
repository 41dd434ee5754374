#pragma once

#include "src/client/map/Map.h"
#include "src/client/map/Marker.h"

#include "platform/core/Value.h"

#include <memory>
#include <vector>

namespace app {

// The map view with markers: it shows "Data/markerAndPanTo.html" and turns the page's
// reports (its own location followed by "?~" and the state) into map events.
class AddMarker : public Map {
public:
    explicit AddMarker(std::vector<std::shared_ptr<Marker>> markers);
    ~AddMarker() override;

    // The page state as last reported (at first the given markers under "loaction").
    rt::Value const& pageState() const { return m_state; }

protected:
    void onHTMLLoadComplete() override;
    void viewGone() override;

private:
    void reportMarkers();
    std::shared_ptr<Marker> reportedMarker(rt::Value const& marker);

    std::vector<std::shared_ptr<Marker>> m_markers;
    // Reported markers that made icon copies, deleted with the view's.
    std::vector<std::shared_ptr<Marker>> m_reportedCopies;
    rt::ValueList m_ownMarkers;
    rt::Value m_state;
};

}
