/*
 * Carries marker data from a map view or a GeoLocation to listeners. The payload is fixed at
 * construction and read through const references, though the markers themselves stay shared and
 * changeable.
 */
#pragma once

#include "src/client/map/Marker.h"

#include "platform/core/Event.h"

#include <memory>
#include <string_view>
#include <vector>

namespace app {

// What a map view reports; sent on the map view itself, without bubbling.
class MapEvent : public rt::Event {
public:
    static constexpr std::string_view LOAD_COMPELET = "LOAD_COMPELET";
    // Carries the reported markers in makerList and the selected one in marker, which is null if
    // none was reported.
    static constexpr std::string_view GET_MARKER_LIST = "GET_MARKER_LIST";
    // Sent without a payload; listeners read the position from GeoLocation::marker().
    static constexpr std::string_view GEOLOCATION_UPDATE = "GEOLOCATION_UPDATE";

    explicit MapEvent(std::string_view type, bool loadCompelet = false,
        std::vector<std::shared_ptr<Marker>> makerList = {}, std::shared_ptr<Marker> marker = nullptr,
        bool bubbles = false, bool cancelable = false);

    bool loadCompelet() const { return m_loadCompelet; }
    std::vector<std::shared_ptr<Marker>> const& makerList() const { return m_makerList; }
    std::shared_ptr<Marker> const& marker() const { return m_marker; }

    // Keeps the MapEvent type and payload in the copy.
    std::shared_ptr<rt::Event> clone() const override;

private:
    bool m_loadCompelet;
    std::vector<std::shared_ptr<Marker>> m_makerList;
    std::shared_ptr<Marker> m_marker;
};

}
