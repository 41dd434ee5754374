#pragma once

#include "platform/core/SubscriptionBag.h"
#include "platform/device/WebView.h"
#include "platform/display/DisplayObject.h"

#include <memory>

namespace app {

// Keeps a web view over a display object: on every frame tick the view's viewport becomes the
// object's bounds in screen pixels, and the view is attached only while the object is on the
// stage and nothing that takes input covers its centre.
class WebViewFollower {
public:
    void follow(rt::DisplayObject& object, std::shared_ptr<rt::WebView> view);
    void stop();
    // One step of the check (the frame tick's work).
    void update();

    static rt::ScreenRect screenRectOf(rt::DisplayObject const& object);

private:
    rt::DisplayObject* m_object = nullptr;
    std::shared_ptr<rt::WebView> m_view;
    rt::SubscriptionBag m_tick;
};

}
