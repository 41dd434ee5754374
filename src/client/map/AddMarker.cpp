/*
 * Feeds the map page with markers and handles what the page sends back. Each finished page load
 * arrives in onHTMLLoadComplete, which checks the address, takes a report out of it if there is
 * one, sends events and then answers through setLoaction. m_state carries the page state from one
 * load to the next, while m_ownMarkers stays as built so that reported ids can be matched against
 * it.
 */
#include "src/client/map/AddMarker.h"

#include "src/client/map/MapEvent.h"
#include "src/client/support/MapBridgeText.h"

#include "platform/core/JsonError.h"
#include "platform/core/Trace.h"
#include "platform/device/WebView.h"

namespace app {

// The markers are kept twice: as objects, to delete their icon copies later, and as page objects
// taken now, so later setter calls on a marker do not reach the page.
AddMarker::AddMarker(std::vector<std::shared_ptr<Marker>> markers)
    : m_markers(std::move(markers))
{
    htmlUrl = "Data/markerAndPanTo.html";
    for (auto const& marker : m_markers)
        m_ownMarkers.push_back(marker->toPageObject());
    m_state = rt::Value::object({ { "loaction", rt::Value(m_ownMarkers) } });
}

// By the time ~Map calls hideMap, virtual calls no longer reach this class, so the icon copies are
// deleted here.
AddMarker::~AddMarker() { viewGone(); }

// Can run twice, from hideMap and again from the destructor; a marker whose copy is already
// deleted does nothing.
void AddMarker::viewGone()
{
    for (auto const& marker : m_markers)
        marker->deleteIconCopy();
    for (auto const& marker : m_reportedCopies)
        marker->deleteIconCopy();
    m_reportedCopies.clear();
}

std::shared_ptr<Marker> AddMarker::reportedMarker(rt::Value const& marker)
{
    auto made = Marker::fromReport(marker, m_ownMarkers);
    if (made->hasIconCopy())
        m_reportedCopies.push_back(made);
    return made;
}

void AddMarker::onHTMLLoadComplete()
{
    // A listener of the events below may drop the last outside reference to this view; this one
    // keeps it alive until the method ends.
    auto const keep = shared_from_this();
    auto const location = mapStage()->location();
    if (support::pageOf(location) != pageUrl()) {
        rt::trace("Map: ignored a page that is not the map's", location.substr(0, 80));
        return;
    }
    if (m_state["fullScreen"].isUndefined())
        m_state.asObject().set("fullScreen", _fullScreen);
    dispatchEvent(MapEvent(MapEvent::LOAD_COMPELET, true));
    if (auto const report = support::reportOf(location)) {
        try {
            // If parsing throws, the assignment does not happen and m_state keeps its earlier
            // value.
            m_state = rt::Value::fromJson(support::decodeReport(*report));
        } catch (rt::JsonError const&) {
            rt::trace("Map: a report that is no JSON");
            return;
        }
        // JSON such as 5 or [] parses too, but the lookups below need an object, so an empty one
        // takes its place.
        if (!m_state.isObject())
            m_state = rt::Value(rt::ValueObject());
        reportMarkers();
    }
    setLoaction(m_state["loaction"].isUndefined() ? rt::Value::null() : m_state["loaction"],
        m_state["fullScreen"].toBoolean());
}

void AddMarker::reportMarkers()
{
    std::shared_ptr<Marker> selected;
    if (auto const& reported = m_state["seledted"]; !reported.isNullish())
        selected = reportedMarker(reported);
    std::vector<std::shared_ptr<Marker>> list;
    if (auto const& reported = m_state["loaction"]; reported.isList()) {
        for (auto const& marker : reported.asList())
            list.push_back(reportedMarker(marker));
    }
    dispatchEvent(MapEvent(MapEvent::GET_MARKER_LIST, true, std::move(list), std::move(selected)));
}

}
