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

    bool hasScheme(std::string_view url, std::string_view scheme)
    {
        if (url.size() < scheme.size())
            return false;
        return std::ranges::equal(url.substr(0, scheme.size()), scheme,
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    }

    bool isScriptUrl(std::string_view url) { return hasScheme(url, scriptScheme); }

}

WebView::WebView(EventLoop& loop)
    : m_loop(loop)
{
}

void WebView::attach()
{
    if (!m_disposed)
        m_attached = true;
}

void WebView::loadUrl(std::string url)
{
    if (m_disposed)
        return;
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
    m_html = std::move(html);
    m_location = htmlLocation;
    completeLater();
}

void WebView::reload()
{
    if (!m_disposed && !m_location.empty())
        completeLater();
}

bool WebView::isRefusedFile(std::string_view url) const
{
    if (m_fileFolders.empty() || !hasScheme(url, fileScheme))
        return false;
    auto const path = FileRoots::fromFileUrl(url.substr(0, url.find_first_of("?#")));
    return !path || std::ranges::none_of(m_fileFolders, [&](auto const& folder) {
        return FileRoots::isReallyInside(folder, *path);
    });
}

void WebView::navigate(std::string url)
{
    if (m_disposed)
        return;
    if (isRefusedFile(url)) {
        trace("Web view refused a file outside its folders", url.substr(0, 120));
        return;
    }
    m_html.clear();
    m_location = std::move(url);
    completeLater();
}

void WebView::completeLater()
{
    m_pendingLoad = m_loop.post([this] {
        pageLoaded(m_location, m_html);
        m_loadComplete.emit();
    });
}

void WebView::dispose()
{
    m_pendingLoad.cancel();
    m_attached = false;
    m_disposed = true;
}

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
