/*
 * Holds the state of a web view and supplies default behaviour that backends can override. An
 * address from loadUrl passes through navigate and isAllowed before startLoad records it, and
 * completion is reported on a later loop turn. Disposal cancels pending work, after which loads,
 * scripts and page events are ignored.
 */
#include "platform/device/WebView.h"

#include "platform/core/Trace.h"
#include "platform/io/FileRoots.h"

#include <algorithm>
#include <cctype>

namespace rt {

namespace {

    constexpr std::string_view scriptScheme = "javascript:";
    constexpr std::string_view fileScheme = "file:";
    constexpr std::string_view htmlLocation = "about:blank";
    // Schemes whose content never comes from the network.
    constexpr std::string_view localSchemes[] = { "about:", "data:", "blob:" };

    bool hasScheme(std::string_view url, std::string_view scheme)
    {
        if (url.size() < scheme.size())
            return false;
        // Only the URL side is lowered, so the scheme constants must be written in lower case.
        return std::ranges::equal(url.substr(0, scheme.size()), scheme,
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    }

    bool isScriptUrl(std::string_view url) { return hasScheme(url, scriptScheme); }

}

WebView::WebView(EventLoop& loop)
    : m_loop(loop)
{
}

void WebView::setViewPort(ScreenRect const& viewPort)
{
    if (viewPort == m_viewPort)
        return;
    m_viewPort = viewPort;
    // After disposal the rectangle is still stored, but the backend is no longer told.
    if (!m_disposed)
        viewPortChanged();
}

void WebView::attach()
{
    if (!m_disposed)
        m_attached = true;
}

void WebView::allowFilesIn(std::vector<std::filesystem::path> folders)
{
    m_fileFolders = std::move(folders);
    if (!m_disposed)
        policyChanged();
}

void WebView::allowRemoteOnly(std::vector<std::string> urlPrefixes)
{
    // Calling this with an empty list refuses every remote address, whereas an empty folder list
    // in allowFilesIn leaves all files allowed.
    m_remotePrefixes = std::move(urlPrefixes);
    if (!m_disposed)
        policyChanged();
}

void WebView::loadUrl(std::string url)
{
    if (m_disposed)
        return;
    // A script address runs its code in the current page: "javascript:go()" runs "go()", and
    // neither the location nor the policy check is involved.
    if (isScriptUrl(url)) {
        runScript(url.substr(scriptScheme.size()));
        return;
    }
    navigate(std::move(url));
}

void WebView::loadString(std::string html)
{
    if (m_disposed)
        return;
    // An empty URL makes startLoad record "about:blank" as the location.
    startLoad({}, html);
}

void WebView::reload()
{
    if (!m_disposed && !m_location.empty())
        startReload();
}

bool WebView::isAllowed(std::string_view url) const
{
    if (hasScheme(url, fileScheme)) {
        if (m_fileFolders.empty())
            return true;
        // The query and fragment are no part of the file's path, so they are cut off before the
        // folder test. An address that gives no path is refused.
        auto const path = FileRoots::fromFileUrl(url.substr(0, url.find_first_of("?#")));
        return path && std::ranges::any_of(m_fileFolders, [&](auto const& folder) {
            return FileRoots::isReallyInside(folder, *path);
        });
    }
    if (std::ranges::any_of(localSchemes, [url](std::string_view scheme) { return hasScheme(url, scheme); }))
        return true;
    // Until allowRemoteOnly is called there is no prefix list and every remote address passes.
    return !m_remotePrefixes || std::ranges::any_of(*m_remotePrefixes, [url](auto const& prefix) {
        return url.starts_with(prefix);
    });
}

void WebView::traceRefused(std::string_view url) const
{
    trace("Web view refused an address outside its folders and hosts", url.substr(0, 120));
}

void WebView::navigate(std::string url)
{
    if (m_disposed)
        return;
    if (!isAllowed(url)) {
        traceRefused(url);
        return;
    }
    startLoad(url, {});
}

void WebView::startLoad(std::string const& url, std::string const& html)
{
    m_html = html;
    m_location = url.empty() ? std::string(htmlLocation) : url;
    completeLater();
}

void WebView::startReload() { completeLater(); }

void WebView::completeLater()
{
    // Location and HTML are read when the task runs, not when it is posted. The page hook comes
    // before the load event.
    m_pendingLoad = m_loop.post([this] {
        pageLoaded(m_location, m_html);
        m_loadComplete.emit();
    });
}

void WebView::pageFinished(std::string location)
{
    if (m_disposed)
        return;
    m_location = std::move(location);
    m_loadComplete.emit();
}

Subscription WebView::evaluateScript(std::string script, std::function<void(ScriptResult const&)> done)
{
    if (m_disposed)
        return {};
    auto answer = std::make_shared<std::function<void(ScriptResult const&)>>(std::move(done));
    // The engine's callback holds the handler weakly and the returned subscription owns it, so an
    // answer that arrives after the subscription has let go is dropped.
    evaluate(script, [weakAnswer = std::weak_ptr(answer)](ScriptResult result) {
        if (auto answer = weakAnswer.lock())
            (*answer)(result);
    });
    return Subscription([answer]() mutable { answer.reset(); });
}

void WebView::evaluate(std::string const& script, ScriptCallback done)
{
    runScript(script);
    // The failure is posted, not called directly, so the caller already has its subscription when
    // the answer comes.
    m_scriptAnswers.add(
        m_loop.post([done = std::move(done)] { done(fail(std::string("no script engine"))); }));
}

void WebView::dispose()
{
    if (m_disposed)
        return;
    // The posted tasks use this view, so they are cancelled before the backend's own cleanup runs.
    m_pendingLoad.cancel();
    m_scriptAnswers.clear();
    m_attached = false;
    m_disposed = true;
    disposing();
}

// The smaller of span size and picture area is filled, so a short span is not overrun, and a
// negative side counts as 0.
void WebView::drawViewPort(std::span<std::uint32_t> argbPixels, int width, int height) const
{
    // A plain page background; views that can draw their page override this.
    auto count = std::min<std::size_t>(argbPixels.size(),
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)));
    std::fill_n(argbPixels.begin(), count, 0xFFFFFFFFu);
}

void WebView::drawViewPort(BitmapData& bitmap) const
{
    auto count = static_cast<std::size_t>(bitmap.width()) * static_cast<std::size_t>(bitmap.height());
    drawViewPort(std::span<std::uint32_t>(bitmap.data(), count), bitmap.width(), bitmap.height());
    bitmap.touch();
}

}
