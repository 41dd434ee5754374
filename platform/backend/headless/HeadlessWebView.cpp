/*
 * Stands in for a page by writing down what the app does to it. Script calls, finished loads and
 * input all append to one history, so a test can check their order across kinds. Only script calls
 * can get a reaction, through the page script.
 */
#include "platform/backend/headless/HeadlessWebView.h"

#include "platform/core/Number.h"
#include "platform/core/Trace.h"

namespace rt {

HeadlessWebView::HeadlessWebView(EventLoop& loop)
    : WebView(loop)
{
}

void HeadlessWebView::runScript(std::string const& script)
{
    trace("Web view script", script.substr(0, 80));
    m_history.push_back("script " + script);
    m_scripts.push_back(script);
    // Called after the recording, so anything the page script causes, such as a navigation, comes
    // later in the history than the call itself.
    if (m_pageScript)
        m_pageScript(*this, script);
}

void HeadlessWebView::pageLoaded(std::string const& location, std::string const& html)
{
    trace("Web view loaded", location);
    // A load with HTML text is recorded by its first 80 bytes and not by its location.
    m_history.push_back(html.empty() ? "loaded " + location : "loaded html " + html.substr(0, 80));
}

}

namespace rt {

namespace {

    char const* nameOf(PointerAction action)
    {
        switch (action) {
        case PointerAction::Press:
            return "press";
        case PointerAction::Release:
            return "release";
        case PointerAction::Move:
            break;
        }
        return "move";
    }

}

void HeadlessWebView::sendPointer(PointerAction action, double x, double y)
{
    m_history.push_back(
        std::string("pointer ") + nameOf(action) + " " + numberToText(x) + " " + numberToText(y));
}

void HeadlessWebView::sendWheel(double x, double y, double deltaX, double deltaY)
{
    m_history.push_back("wheel " + numberToText(x) + " " + numberToText(y) + " " + numberToText(deltaX) + " "
        + numberToText(deltaY));
}

// A press of key 13 without a character is kept as "key 13 0 down".
void HeadlessWebView::sendKey(std::uint32_t keyCode, std::uint32_t charCode, bool pressed)
{
    m_history.push_back(
        "key " + std::to_string(keyCode) + " " + std::to_string(charCode) + (pressed ? " down" : " up"));
}

}
