/*
 * Stores the event's payload and copies it for clone.
 */
#include "src/client/map/MapEvent.h"

namespace app {

MapEvent::MapEvent(std::string_view type, bool loadCompelet, std::vector<std::shared_ptr<Marker>> makerList,
    std::shared_ptr<Marker> marker, bool bubbles, bool cancelable)
    : rt::Event(std::string(type), { .bubbles = bubbles, .cancelable = cancelable })
    , m_loadCompelet(loadCompelet)
    , m_makerList(std::move(makerList))
    , m_marker(std::move(marker))
{
}

std::shared_ptr<rt::Event> MapEvent::clone() const
{
    // The list is copied but its markers are shared, so a change to a marker shows in both events.
    return std::make_shared<MapEvent>(type(), m_loadCompelet, m_makerList, m_marker, bubbles(), cancelable());
}

}
