#pragma once

#include "platform/core/EventLoop.h"
#include "platform/core/Result.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/device/ScreenRect.h"
#include "platform/device/Signal.h"
#include "platform/display/BitmapData.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rt {

enum class PointerAction { Move, Press, Release };

// An embedded web view laid over the stage by a viewport in screen pixels. Loading a page
// (a URL or HTML text) completes on a later turn with a load-complete event; a "javascript:"
// URL runs in the current page and is no page load. A newer load replaces a pending one.
// The base class is the stand-in's page model; a view with a browser engine overrides the
// loading, script, drawing and input hooks.
class WebView {
public:
    // A script's value as JSON text ("undefined" for none), or why it did not run.
    using ScriptResult = Result<std::string, std::string>;

    explicit WebView(EventLoop& loop);
    WebView(WebView const&) = delete;
    WebView& operator=(WebView const&) = delete;
    virtual ~WebView() = default;

    ScreenRect const& viewPort() const { return m_viewPort; }
    void setViewPort(ScreenRect const& viewPort);
    void attach();
    void detach() { m_attached = false; }
    bool isAttached() const { return m_attached; }

    // Once given, file URLs (loads, the page's own navigations and what the page loads) are
    // followed only into these folders; any other file URL is refused and traced, and the
    // page stays where it is.
    void allowFilesIn(std::vector<std::filesystem::path> folders);
    // Once given, nothing remote is loaded (pages or what they load) but addresses that start
    // with one of these prefixes ("https://tiles.example/"); file, data and about URLs are
    // not remote.
    void allowRemoteOnly(std::vector<std::string> urlPrefixes);
    // Whether the view may load the URL under the folders and prefixes given.
    bool isAllowed(std::string_view url) const;
    std::vector<std::filesystem::path> const& fileFolders() const { return m_fileFolders; }
    std::optional<std::vector<std::string>> const& remotePrefixes() const { return m_remotePrefixes; }

    void loadUrl(std::string url);
    void loadString(std::string html);
    void reload();
    std::string const& location() const { return m_location; }

    // Runs the script in the current page and answers on a later turn; dropping the
    // subscription means no answer.
    Subscription evaluateScript(std::string script, std::function<void(ScriptResult const&)> done);

    // Input for the page, at screen pixels (the viewport's space). Wheel deltas are pixels the
    // page scrolls (positive: down and right); keys take the stage's key codes and the
    // character typed (0 for none).
    virtual void sendPointer(PointerAction /*action*/, double /*x*/, double /*y*/) { }
    virtual void sendWheel(double /*x*/, double /*y*/, double /*deltaX*/, double /*deltaY*/) { }
    virtual void sendKey(std::uint32_t /*keyCode*/, std::uint32_t /*charCode*/, bool /*pressed*/) { }

    // No event comes after dispose().
    void dispose();
    bool isDisposed() const { return m_disposed; }

    Subscription onLoadComplete(std::function<void()> handler)
    {
        return m_loadComplete.connect(std::move(handler));
    }

    // Whether drawViewPort shows the page itself (a view with an engine); stand-ins draw a
    // plain panel that the painter labels with the location.
    virtual bool drawsPage() const { return false; }
    // Draws the page into ARGB pixels (stride = width), the viewport scaled to the size.
    virtual void drawViewPort(std::span<std::uint32_t> argbPixels, int width, int height) const;
    // The same into a bitmap, at the bitmap's size.
    void drawViewPort(BitmapData& bitmap) const;

protected:
    using ScriptCallback = std::function<void(ScriptResult)>;

    EventLoop& loop() const { return m_loop; }
    // A "javascript:" URL reaching the current page, without its scheme.
    virtual void runScript(std::string const& script) = 0;
    // The stand-in has no script engine: it answers that on a later turn.
    virtual void evaluate(std::string const& script, ScriptCallback done);
    // Starts loading an allowed URL, or HTML text when the URL is empty. The stand-in
    // completes it on a later turn; an engine calls pageFinished when its load is done.
    virtual void startLoad(std::string const& url, std::string const& html);
    virtual void startReload();
    virtual void viewPortChanged() { }
    virtual void policyChanged() { }
    virtual void disposing() { }
    virtual void pageLoaded(std::string const& /*location*/, std::string const& /*html*/) { }
    // The page at the location has loaded: listeners hear it.
    void pageFinished(std::string location);
    // The page itself goes to a new location (a link or a script), as a new page load.
    void navigate(std::string url);
    std::string const& html() const { return m_html; }
    void traceRefused(std::string_view url) const;

private:
    void completeLater();

    EventLoop& m_loop;
    ScreenRect m_viewPort;
    bool m_attached { false };
    bool m_disposed { false };
    std::string m_location;
    std::string m_html;
    std::vector<std::filesystem::path> m_fileFolders;
    std::optional<std::vector<std::string>> m_remotePrefixes;
    Signal<> m_loadComplete;
    Subscription m_pendingLoad;
    SubscriptionBag m_scriptAnswers;
};

}
