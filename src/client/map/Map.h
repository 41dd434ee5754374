#pragma once

#include "src/client/map/DisplayMapWindow.h"

#include "platform/core/EventDispatcher.h"
#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/core/Value.h"
#include "platform/device/ScreenRect.h"

#include <memory>
#include <string>

namespace rt {
class DisplayObjectContainer;
class Sprite;
class Stage;
class WebView;
}

namespace app {

// Lays a web view showing a page of the app over a rectangle of a screen and calls the page's
// setMap. It is never placed in the display tree itself: an empty clip added to the target
// shows the view when it reaches the stage, once per setup, and removes it when it leaves.
class Map : public rt::EventDispatcher {
public:
    Map();
    ~Map() override;

    // The options are required. Nothing shows before the target is on the stage.
    void setup(rt::DisplayObjectContainer& target, DisplayMapWindow options);
    // Removes and disposes of the web view; nothing when there is none.
    void hideMap();
    void visibleMap(bool visible);
    bool getVisibleMap() const;

    void setDisplayMapWindow(DisplayMapWindow options) { m_options = std::move(options); }
    DisplayMapWindow const& displayMapWindow() const { return m_options; }
    std::shared_ptr<rt::WebView> const& mapStage() const { return m_webView; }

protected:
    void onRemovedFromStage(rt::Event& event);
    void onAddedToStage(rt::Event& event);
    void showMap();
    virtual void onHTMLLoadComplete() { }
    // Sends the markers and options to the page; a requested full-screen mode other than the
    // current one first moves the view and reloads the page.
    void setLoaction(rt::Value markerList, bool fullScreen);
    // The URL of the page this view loaded; empty before it shows.
    std::string const& pageUrl() const { return m_pageUrl; }
    virtual void viewGone() { }

    std::string htmlUrl;
    bool _fullScreen = false;

private:
    void chooseViewPort();
    rt::ScreenRect screenRectOf(rt::Rectangle const& area) const;
    rt::Value setMapObject(rt::Value markerList) const;

    DisplayMapWindow m_options;
    std::shared_ptr<rt::WebView> m_webView;
    std::shared_ptr<rt::Sprite> m_clip;
    rt::Stage* m_stage { nullptr };
    int m_conter { 0 };
    std::string m_pageUrl;
    rt::Subscription m_addedToStage;
    rt::Subscription m_loadComplete;
    rt::SubscriptionBag m_subscriptions;
};

}
