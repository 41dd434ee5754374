/*
 * Shows one video per object and picks the way by target and platform. loadThiwVideo clears the
 * previous video, fixes the rectangle, then either arms a press that opens the file outside, loads
 * the target straight into the web view, or loads a page built by pageFor. Both web view paths end
 * with m_follower tied to this object and the view. unLoad undoes whichever path was taken, so it
 * runs before each load as well as on removal from the stage.
 */
#include "src/viewer/videoShow/StageVideo.h"

#include "src/host/AppContext.h"
#include "src/toolkit/DevicePrefrence.h"
#include "src/viewer/support/LocalFiles.h"

#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/device/DeviceServices.h"

#include <algorithm>
#include <cctype>

namespace app {

namespace {

    constexpr char const* pageTemplate = R"(<!DOCTYPE html>
<html>
<head>
<meta name="viewport" content="width=device-width, user-scalable=no, target-densitydpi=device-dpi">
<style>html, body { margin: 0; padding: 0; overflow: hidden; background: #000000; } .showVideo { width: 100%; }</style>
</head>
<body>
<video id="showVideo1" class="showVideo" controls>
<source src="STAGE_VIDEO_URL" type="video/mp4">
Your browser does not support the video tag.
</video>
<script>document.getElementById("showVideo1").style.height = window.innerHeight + "px";</script>
</body>
</html>
)";

    // One pass over the source text, so the ampersands of entities already written are not escaped
    // a second time.
    std::string escapedForAttribute(std::string const& text)
    {
        std::string escaped;
        for (char c : text) {
            switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
            }
        }
        return escaped;
    }

    // Takes the text before the first colon, so "HTTPS:" gives "https"; without a colon the result
    // is empty, which pageFor refuses.
    std::string lowerScheme(std::string const& url)
    {
        auto colon = url.find(':');
        std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
        std::ranges::transform(
            scheme, scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return scheme;
    }

}

StageVideo::StageVideo(double width, double height)
    : m_width(width)
    , m_height(height)
{
    m_listeners += addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event& event) {
        if (event.target() == this)
            unLoad();
    });
}

std::optional<std::string> StageVideo::pageFor(std::string const& url)
{
    auto scheme = lowerScheme(url);
    bool allowed
        = scheme == "http" || scheme == "https" || (scheme == "file" && LocalFiles::isAppFileUrl(url));
    bool hasControl = std::ranges::any_of(url, [](unsigned char c) { return c < 0x20 || c == 0x7F; });
    if (!allowed || hasControl) {
        rt::trace("StageVideo: not shown, the address is neither http, https nor a file of the app:", url);
        return std::nullopt;
    }
    std::string page = pageTemplate;
    // Only the first placeholder is replaced. The template must keep the exact text of
    // urlPlaceholder: if find came back with npos, replace would throw.
    page.replace(
        page.find(urlPlaceholder), std::string_view(urlPlaceholder).size(), escapedForAttribute(url));
    return page;
}

void StageVideo::drawRectangle(std::uint32_t colour, double alpha)
{
    graphics().clear();
    graphics().beginFill(colour, alpha);
    graphics().drawRect(0, 0, m_width, m_height);
    graphics().endFill();
}

void StageVideo::loadThiwVideo(
    std::string const& target, bool, double Width, double Height, std::string const&)
{
    // Must come first: it drops the old press listener and web view, which would otherwise stay
    // beside the new ones.
    unLoad();
    // 1.
    if (!std::isnan(Width))
        m_width = Width;
    // NaN means the argument was not given, so the earlier size stays.
    if (!std::isnan(Height))
        m_height = Height;
    m_target = target;
    // Alpha 0 draws nothing visible but still gives the sprite the extent of the rectangle.
    drawRectangle(0, 0);
    auto& context = AppContext::current();
    m_webView = context.device().createWebView();
    m_webView->allowFilesIn(LocalFiles::appFolders());
    bool isLocal = target.find("http") == std::string::npos;
    // 2. A local file.
    if (isLocal && (DevicePrefrence::isItPC() || DevicePrefrence::isAndroid())) {
        drawRectangle(0x000000, 1);
        setButtonMode(true);
        // Kept in m_loadListeners, apart from the removal listener, so that unLoad can clear it
        // while the object goes on reacting to removal.
        m_loadListeners += addEventListener(rt::EventType::MouseDown, [this](rt::Event&) { openOutside(); });
        return;
    }
    if (isLocal && DevicePrefrence::isIOS()) {
        m_webView->loadUrl(target);
    } else if (auto page = pageFor(target)) {
        // 3.
        m_webView->loadString(*page);
    } else {
        // A refused address leaves no content, so the follower is not started; the next unLoad
        // disposes of the view.
        return;
    }
    // 4.
    m_follower.follow(*this, m_webView);
}

void StageVideo::openOutside() { LocalFiles::openDownloaded(m_target, rt::LocalFileKind::Video); }

// Also runs when nothing is loaded. The follower stops before the view it follows is detached and
// disposed of.
void StageVideo::unLoad()
{
    m_loadListeners.clear();
    m_follower.stop();
    setButtonMode(false);
    if (m_webView) {
        m_webView->detach();
        m_webView->dispose();
        m_webView.reset();
    }
}

}
