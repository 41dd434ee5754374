#pragma once

#include "platform/device/WebView.h"

#include <vector>

namespace rt {

// A web view with a scripted page: it records every load and script call, and a page script
// set by the test can answer a call by navigating (as a map page reporting "?~" state does).
class HeadlessWebView final : public WebView {
public:
    using PageScript = std::function<void(HeadlessWebView&, std::string const& script)>;

    explicit HeadlessWebView(EventLoop& loop);

    void setPageScript(PageScript script) { m_pageScript = std::move(script); }
    // The page navigates itself.
    void navigateFromPage(std::string url) { navigate(std::move(url)); }

    void sendPointer(PointerAction action, double x, double y) override;
    void sendWheel(double x, double y, double deltaX, double deltaY) override;
    void sendKey(std::uint32_t keyCode, std::uint32_t charCode, bool pressed) override;

    // Script calls, completed page loads and input in order: "script <s>", "loaded <location>",
    // "loaded html <start of the text>", "pointer press|move|release X Y", "wheel X Y DX DY"
    // and "key CODE CHAR down|up".
    std::vector<std::string> const& history() const { return m_history; }
    std::vector<std::string> const& scriptCalls() const { return m_scripts; }
    std::string const& pageHtml() const { return html(); }

protected:
    void runScript(std::string const& script) override;
    void pageLoaded(std::string const& location, std::string const& html) override;

private:
    PageScript m_pageScript;
    std::vector<std::string> m_history;
    std::vector<std::string> m_scripts;
};

}
