#pragma once

#include "src/toolkit/support/ZoomEngine.h"

#include "platform/core/Event.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Rectangle.h"

#include <cmath>
#include <functional>
#include <memory>

namespace app {

// Registration options of zoomer2.
struct Zoomer2Options {
    bool moveOnlyWithTwoFinger = false;
    // The target's largest zoom; not a number takes the class's maxZoom at registration.
    double MaxZoom = NAN;
};

// Pinch zoom and pan of registered containers inside a monitor rectangle that the zoomed
// target keeps covered (the media viewer's panes). Touch points arrive only while the
// app-wide input mode is raw touch points: the first registration sets it, and whoever
// switches it away (the photo editor) restores the mode it found.
class zoomer2 {
public:
    static constexpr char const* EVENT_ZOOM_STARTS = ZoomEngine::EVENT_ZOOM_STARTS;
    static constexpr char const* EVENT_ZOOM_STOPED = ZoomEngine::EVENT_ZOOM_STOPED;
    static constexpr double minZoom = ZoomEngine::minZoom;

    zoomer2() = delete;

    // The monitor rectangle is in the target's parent's space and is copied.
    static void zoomAct(std::shared_ptr<rt::DisplayObjectContainer> const& target,
        rt::Rectangle monitorRectangle, std::function<void()> onZoomed = {},
        std::function<void()> onZoomEnds = {}, Zoomer2Options options = {});
    static void resetZoom(rt::DisplayObject const& target);
    static bool isSupport();
    static void LockTarget(rt::DisplayObject const& target);
    static void unLockTarget(rt::DisplayObject const& target);
    static void deactiveXMoving(bool activation = false, bool alowScale = false);
    static void deactiveYMoving(bool activation = false, bool alowScale = false);
    static void unLoaded(rt::DisplayObject const& target);
    static void unLoaded(rt::Event& event);
    static void anim(rt::Event& event);
    static double maxZoom();
    static void setMaxZoom(double zoom);

    static ZoomEngine& engine();
};

}
