/*
 * Shows a one-marker map in place of mapArea_mc and keeps the form's Lat and Lon in step with it.
 * showMap picks a starting position, or tries again on a timer until there is one. showMapAt
 * writes that position to the form and opens the map, and markersReported writes the positions the
 * map reports later. heideMap undoes this; it runs before a new map opens, on removal from the
 * stage and on destruction.
 */
#include "src/screens/components/GPS.h"

#include "src/client/map/AddMarker.h"
#include "src/client/map/GeoLocation.h"
#include "src/client/map/MapEvent.h"
#include "src/client/map/Marker.h"
#include "src/host/AppContext.h"
#include "src/shell/contents/Config.h"
#include "src/shell/contents/Contents.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/toolkit/DevicePrefrence.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"
#include "platform/core/Trace.h"

#include <cmath>

namespace app {

namespace {

    constexpr double fullScreenWidth = 768;
    constexpr double fullScreenHeight = 1024;

    // Absent values, texts and NaN all count as no coordinate.
    std::optional<double> realNumber(rt::Value const& value)
    {
        if (!value.isNumber() || std::isnan(value.asNumber()))
            return std::nullopt;
        return value.asNumber();
    }

    std::optional<GPS::Position> configuredCentre()
    {
        auto* config = Contents::config();
        if (!config)
            return std::nullopt;
        auto lat = config->extraNumber("lat");
        auto lng = config->extraNumber("lng");
        if (!lat || !lng)
            return std::nullopt;
        return GPS::Position { *lat, *lng };
    }

    std::optional<GPS::Position> devicePosition()
    {
        auto const& marker = GeoLocation::marker();
        if (!marker)
            return std::nullopt;
        return GPS::Position { marker->getLat(), marker->getLng() };
    }

    // Mapping two opposite corners takes position and scale into account, but not rotation. Bounds
    // 0, 0, 100, 50 on an object at 10, 20 with scale 2 give 10, 20, 200, 100.
    rt::Rectangle stageBounds(rt::DisplayObject const& object)
    {
        auto bounds = object.localBounds();
        auto topLeft = object.localToGlobal({ bounds.x, bounds.y });
        auto bottomRight = object.localToGlobal({ bounds.x + bounds.width, bounds.y + bounds.height });
        return { topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y };
    }

}

GPS::GPS()
    : m_mapArea(Obj::get("mapArea_mc", this))
{
    if (auto button = Obj::get<rt::MovieClip>("setLocatoin_mc", this)) {
        button->setMouseChildren(false);
        button->setButtonMode(true);
        m_subscriptions.add(
            button->addEventListener(rt::EventType::Click, [this](rt::Event&) { moveToDevicePosition(); }));
    }
    m_subscriptions.add(addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event& event) {
        if (event.target() == this)
            heideMap();
    }));
}

// The timer and the report listener hold this, so they must not outlive the field.
GPS::~GPS() { heideMap(); }

std::optional<GPS::Position> GPS::storedPosition() const
{
    auto lat = realNumber(getObj("Lat"));
    auto lng = realNumber(getObj("Lon"));
    // Only the pair 0, 0 means "not given"; a single zero, as in 0, 51, is a real position.
    if (!lat || !lng || (*lat == 0 && *lng == 0))
        return std::nullopt;
    return Position { *lat, *lng };
}

std::optional<GPS::Position> GPS::startingPosition() const
{
    // 1-2.
    if (auto stored = storedPosition())
        return stored;
    // Either source may have nothing yet, and then showMap keeps retrying.
    return DevicePrefrence::isItPC() ? configuredCentre() : devicePosition();
}

void GPS::showMap()
{
    if (!m_mapArea)
        return;
    // 3.
    m_retry = {};
    if (auto position = startingPosition()) {
        showMapAt(*position);
        return;
    }
    // The repeat runs the whole choice again, so a position stored in the meantime wins over the
    // device's or the configured one.
    m_retry = AppContext::current().loop().setTimeout(retryMs, [this] { showMap(); });
    rt::trace("time out");
}

void GPS::heideMap()
{
    // Timer and listener go before the early return because a retry can be pending with no map
    // open. Dropping the listener before hideMap() also keeps a report sent during closing out of
    // the form.
    m_retry = {};
    m_reports = {};
    if (!m_map)
        return;
    m_map->hideMap();
    m_map.reset();
    if (m_mapArea)
        m_mapArea->setVisible(true);
}

void GPS::showMapAt(Position position)
{
    // An earlier map must be closed first, or replacing m_map below would drop it without
    // hideMap().
    heideMap();
    // 1.
    writePosition(position);
    // 2.
    auto area = stageBounds(*m_mapArea);
    m_mapArea->setVisible(false);
    m_map = std::make_shared<AddMarker>(
        std::vector<std::shared_ptr<Marker>> { std::make_shared<Marker>(position.lat, position.lng) });
    double const extra = StageManager::stageDelta().height;
    DisplayMapWindow options;
    options.marker = true;
    options.area = area;
    options.markerAndPanTo = true;
    options.defaultZoom = defaultZoom;
    options.showAllMarker = false;
    // Half of the extra height goes above the layout and half below: with extra 200 the area
    // starts at -100 and is 1224 high.
    options.fullScreenArea = rt::Rectangle { 0, -extra / 2, fullScreenWidth, fullScreenHeight + extra };
    // 3.
    m_reports = m_map->addEventListener(
        std::string(MapEvent::GET_MARKER_LIST), [this](rt::Event& event) { markersReported(event); });
    // Setup comes after the listener is added, so a report sent while the map is being set up is
    // heard.
    m_map->setup(*this, std::move(options));
}

// These are two separate writes with an event each; at the first event the store still holds the
// earlier Lon.
void GPS::writePosition(Position position)
{
    error(setObj("Lat", position.lat));
    error(setObj("Lon", position.lng));
}

void GPS::markersReported(rt::Event& event)
{
    auto const* report = dynamic_cast<MapEvent const*>(&event);
    if (!report || report->makerList().empty())
        return;
    // The last marker in the report decides; the ones before it are ignored.
    auto const& last = report->makerList().back();
    writePosition({ last->getLat(), last->getLng() });
}

void GPS::moveToDevicePosition()
{
    auto position = devicePosition();
    // Without a device position the open map and the stored values stay as they are.
    if (!position)
        return;
    heideMap();
    showMapAt(*position);
}

}
