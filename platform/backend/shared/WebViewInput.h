#pragma once

#include "platform/device/WebView.h"

#include <memory>
#include <vector>

namespace rt {

// Sends pointer, wheel and key input to a web view instead of the stage, as a window does
// with the views laid over it: a press on an attached view (the topmost under the pointer)
// holds the pointer there until its release and gives that view the keys until a press
// elsewhere. Each call answers whether a web view took the input.
class WebViewInput {
public:
    using Views = std::vector<std::shared_ptr<WebView>>;

    bool press(Views const& views, double x, double y);
    bool move(Views const& views, double x, double y);
    bool release(double x, double y);
    bool wheel(Views const& views, double x, double y, double deltaX, double deltaY);
    bool key(std::uint32_t keyCode, std::uint32_t charCode, bool pressed);

private:
    static std::shared_ptr<WebView> viewAt(Views const& views, double x, double y);
    static std::shared_ptr<WebView> shown(std::weak_ptr<WebView> const& view);

    std::weak_ptr<WebView> m_pressed;
    std::weak_ptr<WebView> m_focused;
};

}
