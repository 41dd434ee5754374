#pragma once

#include "platform/core/EventLoop.h"
#include "platform/device/ScreenRect.h"
#include "platform/device/Signal.h"
#include "platform/display/BitmapData.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace rt {

// An embedded web view laid over the stage by a viewport in screen pixels. Loading a page
// (a URL or HTML text) completes on a later turn with a load-complete event; a "javascript:"
// URL runs in the current page and is no page load. A newer load replaces a pending one.
class WebView {
public:
    explicit WebView(EventLoop& loop);
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;
    virtual ~WebView() = default;

    const ScreenRect& viewPort() const { return m_viewPort; }
    void setViewPort(const ScreenRect& viewPort) { m_viewPort = viewPort; }
    void attach();
    void detach() { m_attached = false; }
    bool isAttached() const { return m_attached; }

    // Once given, file URLs (loads and the page's own navigations) are followed only into these
    // folders; any other file URL is refused and traced, and the page stays where it is.
    void allowFilesIn(std::vector<std::filesystem::path> folders) { m_fileFolders = std::move(folders); }

    void loadUrl(std::string url);
    void loadString(std::string html);
    void reload();
    const std::string& location() const { return m_location; }

    // No event comes after dispose().
    void dispose();
    bool isDisposed() const { return m_disposed; }

    Subscription onLoadComplete(std::function<void()> handler)
    {
        return m_loadComplete.connect(std::move(handler));
    }

    // Draws the page into opaque ARGB pixels (stride = width), the viewport scaled to the size.
    virtual void drawViewPort(std::span<std::uint32_t> argbPixels, int width, int height) const;
    // The same into a bitmap, at the bitmap's size.
    void drawViewPort(BitmapData& bitmap) const;

protected:
    // A "javascript:" URL reaching the current page, without its scheme.
    virtual void runScript(const std::string& script) = 0;
    virtual void pageLoaded(const std::string& /*location*/, const std::string& /*html*/) { }
    // The page itself goes to a new location (a link or a script), as a new page load.
    void navigate(std::string url);
    const std::string& html() const { return m_html; }

private:
    void completeLater();
    bool isRefusedFile(std::string_view url) const;

    EventLoop& m_loop;
    ScreenRect m_viewPort;
    bool m_attached { false };
    bool m_disposed { false };
    std::string m_location;
    std::string m_html;
    std::vector<std::filesystem::path> m_fileFolders;
    Signal<> m_loadComplete;
    Subscription m_pendingLoad;
};

}
