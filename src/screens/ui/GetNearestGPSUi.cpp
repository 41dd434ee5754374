/*
 * Finds the device position, asks the service for listings near it and shows them on a map. setUp
 * starts positionStep, which repeats on a timer until a position is there and then calls send; the
 * answer goes through answered to buildMap, and a tap on a listing goes through markerReported to
 * the details page. m_request is kept after the call because buildMap places the own marker from
 * it. Leaving the stage runs unLoad, which stops the timers, the request and the map.
 */
#include "src/screens/ui/GetNearestGPSUi.h"

#include "src/client/StaticVar.h"
#include "src/client/map/AddMarker.h"
#include "src/client/map/GeoLocation.h"
#include "src/client/map/MapEvent.h"
#include "src/client/map/Marker.h"
#include "src/client/restZorvService/RestZorvEvent.h"
#include "src/client/webservice/restServices/GetNearestGPS.h"
#include "src/host/AppContext.h"
#include "src/screens/ui/Hints.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/contents/Config.h"
#include "src/shell/contents/Contents.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/toolkit/DevicePrefrence.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventLoop.h"
#include "platform/core/EventType.h"
#include "platform/core/Number.h"
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

    rt::EventLoop& loop() { return AppContext::current().loop(); }

    // The position a desktop run stands in for the sensor with: the settings lat and lng.
    std::shared_ptr<Marker> desktopPosition()
    {
        auto const* config = Contents::config();
        auto lat = config ? config->extraNumber("lat") : std::nullopt;
        auto lng = config ? config->extraNumber("lng") : std::nullopt;
        if (!lat || !lng || std::isnan(*lat) || std::isnan(*lng))
            return nullptr;
        return std::make_shared<Marker>(*lat, *lng);
    }

    double textNumber(rt::Text const& text) { return text ? rt::toNumber(*text) : rt::NaN; }

}

GetNearestGPSUi::GetNearestGPSUi()
{
    m_placeholder = Obj::get("mapStae_mc", this);
    m_preLoader = Obj::get("preLoader_mc", this);
    m_subscriptions.add(addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event&) { unLoad(); }));
    // The sensor runs from the moment the page is made.
    m_sensor = GeoLocation::create();
    m_sensor->setup();
}

GetNearestGPSUi::~GetNearestGPSUi() = default;

bool GetNearestGPSUi::isListingCode(std::string const& id)
{
    // The empty check is needed because all_of is true for an empty range. So "1024" passes, while
    // "12a" and the own marker's "myloc" fail.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::shared_ptr<Marker> GetNearestGPSUi::listingMarker(GetNearestGPSResult const& row)
{
    if (!row.IdCase || !isListingCode(*row.IdCase))
        return nullptr;
    double lat = textNumber(row.Lat);
    double lng = textNumber(row.Lon);
    if (!std::isfinite(lat) || !std::isfinite(lng))
        return nullptr;
    return std::make_shared<Marker>(lat, lng, *row.IdCase);
}

void GetNearestGPSUi::setUp(PageData const&)
{
    // The map takes the page's height on a taller screen; what waits for it stays centred.
    double extra = StageManager::stageDelta().height;
    // With 100 extra units the background and the fill grow by 100 and the centred parts move down
    // 50. Growing the fill also matters later, since buildMap takes the map area from the
    // placeholder's bounds.
    if (auto background = Obj::get("backGround", this))
        background->setHeight(background->height() + extra);
    auto* placeholder = dynamic_cast<rt::DisplayObjectContainer*>(m_placeholder.get());
    if (auto fill = Obj::get("bg_mc", placeholder))
        fill->setHeight(fill->height() + extra);
    for (auto const& centred : { Obj::get("content_mc", placeholder), m_preLoader }) {
        if (centred)
            centred->setY(centred->y() + extra / 2);
    }
    positionStep();
}

void GetNearestGPSUi::positionStep()
{
    if (!GeoLocation::isSupported()) {
        ui::Hints::show(noGpsNotice);
        // unLoad closes any open notice, so going back at once would remove this one unread.
        m_delayedBack = loop().setTimeout(backDelayMs, [this] {
            m_poll.cancel();
            goBack();
        });
        return;
    }
    auto position = DevicePrefrence::isItPC() ? desktopPosition() : GeoLocation::marker();
    if (position) {
        heideMap();
        m_poll.cancel();
        send(position->getLat(), position->getLng());
        return;
    }
    // No position yet: the step runs again in 2000 ms, with no limit on the number of tries until
    // unLoad cancels it.
    m_poll = loop().setTimeout(pollMs, [this] { positionStep(); });
}

void GetNearestGPSUi::send(double lat, double lng)
{
    m_request = std::make_shared<GetNearestGPSRequest>();
    m_request->a1 = lat;
    m_request->a2 = lng;
    // Listeners go before the old call is cancelled, so nothing it still raises can reach this
    // page.
    m_callerListeners.clear();
    if (m_caller)
        m_caller->cansel();
    m_caller = std::make_shared<GetNearestGPS>(
        CallerOptions { .offlineDataIsOK = true, .instantOfflineData = true });
    m_callerListeners.add(
        m_caller->addEventListener(RestZorvEvent::SERVER_RESULT, this, &GetNearestGPSUi::answered));
    m_callerListeners.add(
        m_caller->addEventListener(RestZorvEvent::CONNECTION_ERROR, this, &GetNearestGPSUi::connectionError));
    m_callerListeners.add(
        m_caller->addEventListener(RestZorvEvent::SERVER_ERROR, this, &GetNearestGPSUi::serverError));
    m_caller->load(m_request);
}

void GetNearestGPSUi::answered(RestZorvEvent&)
{
    // 1.
    if (m_preLoader)
        m_preLoader->setVisible(false);
    // A repeated answer must start from an empty list, because buildMap appends the own marker
    // each time it runs.
    m_markers.clear();
    m_options = DisplayMapWindow();
    auto const& rows = *m_caller->data;
    // 2.
    if (rows.empty()) {
        ui::Hints::show(noMatchesNotice, { .canselable = false });
        m_delayedMap = loop().setTimeout(emptyMapDelayMs, [this] { buildMap(); });
        return;
    }
    // 3. Only rows that carry a listing code become markers.
    for (auto const& row : rows) {
        if (auto marker = row ? listingMarker(*row) : nullptr)
            m_markers.push_back(std::move(marker));
    }
    buildMap();
}

void GetNearestGPSUi::serverError(RestZorvEvent&) { ui::Hints::show(serverErrorNotice); }

void GetNearestGPSUi::connectionError(RestZorvEvent&)
{
    // The same call is repeated after every connection error, whereas serverError shows a notice
    // without trying again.
    m_caller->reLoad();
    ui::Hints::noInternet();
}

// Runs at once for an answer with rows and after a delay for an empty one. A pending delayed run
// is cancelled here, so an empty answer followed by a full one does not build the map twice.
void GetNearestGPSUi::buildMap()
{
    // 1.
    m_markers.push_back(
        std::make_shared<Marker>(m_request->a1, m_request->a2, ownMarkerId, "", "", ownMarkerIcon));
    // 2.
    m_delayedMap.cancel();
    if (m_placeholder)
        m_placeholder->setVisible(false);
    // 3. One map at a time: the web view lies above everything.
    heideMap();
    m_map = std::make_shared<AddMarker>(m_markers);
    if (m_placeholder) {
        auto bounds = m_placeholder->localBounds();
        // Both corners are converted to stage coordinates and subtracted, so any scale of the page
        // is included: a local width of 700 at scale 0.5 gives 350.
        auto topLeft = m_placeholder->localToGlobal({ bounds.x, bounds.y });
        auto bottomRight
            = m_placeholder->localToGlobal({ bounds.x + bounds.width, bounds.y + bounds.height });
        m_options.area
            = rt::Rectangle { topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y };
    }
    m_options.markerAndPanTo = false;
    m_options.sendButton = false;
    m_options.defaultZoom = mapZoom;
    m_options.marker = true;
    m_options.showAllMarker = true;
    m_options.sendMarkerSelected = true;
    if (!DevicePrefrence::isAndroid()) {
        double extra = StageManager::stageDelta().height;
        // An extra height of 176 gives y -88 and height 1200, so the area extends equally above
        // and below the 768 by 1024 page.
        m_options.fullScreenArea = rt::Rectangle { 0, -extra / 2, 768, 1024 + extra };
    }
    // 4.
    m_map->setup(*this, m_options);
    m_mapListeners.add(
        m_map->addEventListener(MapEvent::GET_MARKER_LIST, this, &GetNearestGPSUi::markerReported));
    m_mapListeners.add(m_map->addEventListener(MapEvent::LOAD_COMPELET, [](rt::Event&) {}));
}

void GetNearestGPSUi::markerReported(MapEvent& event)
{
    auto const& selected = event.marker();
    // The page may report only codes this page gave it; anything else opens nothing.
    if (!selected || selected->getId() == ownMarkerId || !isListingCode(selected->getId()))
        return;
    // 1.
    auto record = std::make_shared<GetListFileContentResult>();
    record->IdCase = rt::toNumber(selected->getId());
    // The record is given just the code and is stored before the page change is dispatched, so it
    // is in place when the details page opens.
    StaticVar::contentInformation() = record;
    // 2.
    ui::Hints::hide();
    heideMap();
    // 3.
    LinkData link;
    link.id = detailsPageId;
    link.level = 4;
    AppEventContent next(link);
    dispatchEvent(next);
}

void GetNearestGPSUi::heideMap()
{
    if (!m_map)
        return;
    // Listeners are dropped first so that hiding the view cannot call back; the reset makes a
    // second call return at once.
    m_mapListeners.clear();
    m_map->hideMap();
    m_map.reset();
}

void GetNearestGPSUi::goBack()
{
    if (auto back = AppEventContent::lastPage())
        dispatchEvent(*back);
}

void GetNearestGPSUi::unLoad()
{
    m_callerListeners.clear();
    if (m_caller)
        m_caller->cansel();
    ui::Hints::hide();
    heideMap();
    // The pending timers capture this page, so all three are cancelled here; otherwise they could
    // send, build a map or go back after it has left.
    m_poll.cancel();
    m_delayedBack.cancel();
    m_delayedMap.cancel();
}

}
