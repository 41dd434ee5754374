#pragma once

#include "src/viewer/support/WebViewFollower.h"

#include "platform/core/SubscriptionBag.h"
#include "platform/device/WebView.h"
#include "platform/display/Sprite.h"

#include <cmath>
#include <memory>
#include <string>

namespace app {

// A video shown in a web view over the object's rectangle: web addresses in a small HTML5
// page; a local file on the desktop and Android as a black rectangle whose press hands the
// file to the system's opener. Leaving the display tree unloads it.
class StageVideo : public rt::Sprite {
public:
    static constexpr char const* urlPlaceholder = "STAGE_VIDEO_URL";

    explicit StageVideo(double width = 0, double height = 0);

    // The autoplay flag and the extension have no effect.
    void loadThiwVideo(std::string const& target, bool autoPlay = true, double Width = NAN,
        double Height = NAN, std::string const& extension = "");
    void unLoad();

    std::shared_ptr<rt::WebView> const& webView() const { return m_webView; }
    std::string const& target() const { return m_target; }

    // The page for a web address: the URL escaped for an HTML attribute, or nothing for a URL
    // that is neither http, https nor a file of the app's own folders.
    static std::optional<std::string> pageFor(std::string const& url);

private:
    void drawRectangle(std::uint32_t colour, double alpha);
    void openOutside();

    double m_width;
    double m_height;
    std::string m_target;
    std::shared_ptr<rt::WebView> m_webView;
    WebViewFollower m_follower;
    rt::SubscriptionBag m_loadListeners;
    rt::SubscriptionBag m_listeners;
};

}
