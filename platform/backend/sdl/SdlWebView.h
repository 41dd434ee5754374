#pragma once

#include "platform/device/WebView.h"

namespace rt {

// The desktop web view where the web engine cannot start: pages load and complete but never
// run; the viewport shows a plain panel naming the location (drawn by the window).
class SdlWebView final : public WebView {
public:
    using WebView::drawViewPort;
    explicit SdlWebView(EventLoop& loop)
        : WebView(loop)
    {
    }

    void drawViewPort(std::span<std::uint32_t> argbPixels, int width, int height) const override;

protected:
    void runScript(std::string const& script) override;
};

}
