/*
 * Runs a web view from the moment its clip reaches the stage until it leaves. setup only prepares;
 * showMap creates the view, limits what it may load and opens the page. When the page has loaded,
 * the subclass's onHTMLLoadComplete can answer with setLoaction, which turns markers and options
 * into JSON and passes it to the page's script. The view rectangle follows from _fullScreen and
 * the two areas, so it is chosen again whenever the flag changes.
 */
#include "src/client/map/Map.h"

#include "src/client/support/MapBridgeText.h"
#include "src/host/AppContext.h"
#include "src/shell/contents/Config.h"
#include "src/shell/contents/Contents.h"

#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/WebView.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/io/FileRoots.h"

namespace app {

namespace {

    // The address of the map's tile images, "{z}/{x}/{y}" in it; empty when not set.
    std::string tileAddress()
    {
        auto const* config = Contents::config();
        auto tiles = config ? config->extraText("mapTiles") : std::nullopt;
        return tiles.value_or(std::string());
    }

    // Where Debian installs Leaflet (libjs-leaflet), which the map page loads.
    std::filesystem::path const leafletFolder = "/usr/share/javascript/leaflet";

    std::vector<std::string> tilePrefixes()
    {
        auto const tiles = tileAddress();
        auto prefix = support::tileImagePrefix(tiles);
        // No prefix means an empty list for allowRemoteOnly; the trace is written only if an
        // address was set, since having none is an ordinary case.
        if (prefix.empty()) {
            if (!tiles.empty())
                rt::trace("Map: the tile address names no host; no tiles load", tiles.substr(0, 80));
            return {};
        }
        return { prefix };
    }

}

Map::Map() = default;

Map::~Map()
{
    // Taking the clip off the stage may already hide the view through its listener; hideMap then
    // finds no web view and returns.
    if (m_clip && m_clip->parent())
        m_clip->parent()->removeChild(*m_clip);
    hideMap();
}

void Map::setup(rt::DisplayObjectContainer& target, DisplayMapWindow options)
{
    m_options = std::move(options);
    // The mode has to be known before chooseViewPort, which reads the flag.
    if (m_options.fullscreen == DisplayMapWindow::fullScreen().FULLSCREEN)
        _fullScreen = true;
    chooseViewPort();
    m_clip = std::make_shared<rt::Sprite>();
    // Held apart from the other subscription because showMap cancels it by itself. Both listeners
    // are in place before addChild, since a target already on the stage shows the map during that
    // call.
    m_addedToStage = m_clip->addEventListener(rt::EventType::AddedToStage, this, &Map::onAddedToStage);
    m_subscriptions.add(
        m_clip->addEventListener(rt::EventType::RemovedFromStage, this, &Map::onRemovedFromStage));
    target.addChild(m_clip);
}

void Map::onAddedToStage(rt::Event& /*event*/) { showMap(); }

// The view lies above the whole display tree, so it must not outlive its place in it.
void Map::onRemovedFromStage(rt::Event& /*event*/) { hideMap(); }

void Map::showMap()
{
    // Without this, a clip put back on the stage would create another web view.
    m_addedToStage.cancel();
    auto& context = AppContext::current();
    // Set before screenRectOf is used below, which needs the stage to convert coordinates.
    m_stage = m_clip->stage();
    m_webView = context.device().createWebView();
    // The page, the marker copies and Leaflet; nothing remote but the tile images.
    m_webView->allowFilesIn({ context.roots().folder(rt::FileRoot::Application),
        context.roots().folder(rt::FileRoot::Temporary), leafletFolder });
    m_webView->allowRemoteOnly(tilePrefixes());
    if (m_options.viewPort)
        m_webView->setViewPort(screenRectOf(*m_options.viewPort));
    m_webView->attach();
    // Registered before loadUrl, so the end of the first load is not missed.
    m_loadComplete = m_webView->onLoadComplete([this] { onHTMLLoadComplete(); });
    auto page = context.roots().resolve(rt::FileRoot::Application, htmlUrl);
    if (!page.isOk()) {
        rt::trace("Map: no page", htmlUrl);
        return;
    }
    // Kept before loading starts, because AddMarker compares the address of a loaded page with it.
    m_pageUrl = rt::FileRoots::toFileUrl(page.value());
    m_webView->loadUrl(m_pageUrl);
}

void Map::hideMap()
{
    // A null view marks the map as hidden, so repeated calls end here and viewGone runs once for
    // each view.
    if (!m_webView)
        return;
    // Cancelled first, so that no load can be reported while the view is being taken apart.
    m_loadComplete.cancel();
    m_webView->detach();
    m_webView->dispose();
    m_webView.reset();
    // Comes last because a subclass may delete files that the page was showing.
    viewGone();
}

// Takes the view off the screen or puts it back without disposing of it, unlike hideMap, so it can
// be shown again.
void Map::visibleMap(bool visible)
{
    if (!m_webView)
        return;
    if (visible)
        m_webView->attach();
    else
        m_webView->detach();
}

bool Map::getVisibleMap() const { return m_webView && m_webView->isAttached(); }

void Map::chooseViewPort()
{
    // Full-screen mode without a fullScreenArea falls back to area. If that is unset too, viewPort
    // stays empty and the callers leave the view's rectangle alone.
    m_options.viewPort = _fullScreen && m_options.fullScreenArea ? m_options.fullScreenArea : m_options.area;
}

rt::ScreenRect Map::screenRectOf(rt::Rectangle const& area) const
{
    if (!m_stage)
        return { area.x, area.y, area.width, area.height };
    // Both corners are transformed and the size is their difference, so scaling affects width and
    // height but an offset does not. With a plain scale of 2, the area 10, 80, 97, 30 has corners
    // (20, 160) and (214, 220) and becomes 20, 160, 194, 60.
    auto const matrix = m_stage->screenMatrix();
    auto const topLeft = matrix.transformPoint({ area.left(), area.top() });
    auto const bottomRight = matrix.transformPoint({ area.right(), area.bottom() });
    return { topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y };
}

void Map::setLoaction(rt::Value markerList, bool fullScreen)
{
    if (fullScreen != _fullScreen && m_webView) {
        // The flag changes before chooseViewPort, which picks the area by it. Without a web view
        // this block is skipped and the mode stays as it was.
        _fullScreen = fullScreen;
        chooseViewPort();
        if (m_options.viewPort)
            m_webView->setViewPort(screenRectOf(*m_options.viewPort));
        m_webView->attach();
        m_webView->reload();
    }
    // Counted before the object is built, so the first send carries 1 and two sends with equal
    // options still differ.
    ++m_conter;
    auto const state = setMapObject(std::move(markerList)).toJson();
    // The JSON contains double quotes of its own, so it passes through scriptStringOf before it is
    // put between the quotes of the script call.
    if (m_webView)
        m_webView->loadUrl("javascript:setMap(\"" + support::scriptStringOf(state) + "\")");
}

// Builds the argument of setMap. The key names are the contract with the page's script, so a
// change here needs the same change there; the markers go under "location", although the page
// state holds them under "loaction".
rt::Value Map::setMapObject(rt::Value markerList) const
{
    auto const& options = m_options;
    auto const& send = options.sendButtonLocation;
    rt::ValueObject object;
    object.set("location", std::move(markerList));
    object.set("scrollwheel", options.scrollwheel);
    object.set("zoom", options.defaultZoom);
    object.set("marker", options.marker);
    object.set("showAllMarker", options.showAllMarker);
    object.set("panTo", options.panTo);
    object.set("markerAndPanTo", options.markerAndPanTo);
    object.set("backToMarker", options.backToMarker);
    object.set("zoomOnSelectMarker", options.zoomOnSelectMarker);
    object.set("sendMarkerSelected", options.sendMarkerSelected);
    object.set("outLabel", options.outLabel);
    object.set("mapTypeId", options.mapTypeId);
    object.set("sendBtnTitle", send.title);
    object.set("sendBtnWidth", send.position.width);
    object.set("sendBtnHeight", send.position.height);
    object.set("sendBtnX", send.position.x);
    object.set("sendBtnY", send.position.y);
    object.set("sendButton", options.sendButton);
    object.set("fullScreen", _fullScreen);
    if (options.fullScreenArea) {
        // The button offers the mode that is not in force: with the default styles, "Restore" 50
        // wide in full screen and "FullScreen" 70 wide otherwise. Without a fullScreenArea these
        // keys are left out.
        auto const& button
            = _fullScreen ? options.restoreFullScreenButtonStyle : options.fullScreenButtonStyle;
        object.set("fullScreenStatus", true);
        object.set("fullScreenBtnStyleWidth", button.position.width);
        object.set("fullScreenBtnStyleHeight", button.position.height);
        object.set("fullScreenBtnStyleX", button.position.x);
        object.set("fullScreenBtnStyleY", button.position.y);
        object.set("fullScreenTitle", button.title);
    }
    object.set("conter", m_conter);
    // With no address set the key is absent instead of being an empty text.
    if (auto tiles = tileAddress(); !tiles.empty())
        object.set("tiles", tiles);
    return rt::Value(std::move(object));
}

}
