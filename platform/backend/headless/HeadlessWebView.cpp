#include "platform/backend/headless/HeadlessWebView.h"

#include "platform/core/Trace.h"

namespace rt {

HeadlessWebView::HeadlessWebView(EventLoop& loop)
    : WebView(loop)
{
}

void HeadlessWebView::runScript(const std::string& script)
{
    trace("Web view script", script.substr(0, 80));
    m_history.push_back("script " + script);
    m_scripts.push_back(script);
    if (m_pageScript)
        m_pageScript(*this, script);
}

void HeadlessWebView::pageLoaded(const std::string& location, const std::string& html)
{
    trace("Web view loaded", location);
    m_history.push_back(html.empty() ? "loaded " + location : "loaded html " + html.substr(0, 80));
}

}
