#pragma once

#include "src/toolkit/support/ZoomEngine.h"

#include "platform/core/Event.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"

#include <functional>
#include <memory>

namespace app {

// The older twin of zoomer2: clips only, no options, the class's maxZoom read at every frame,
// and the caller's own monitor rectangle read at every frame (the text pages of the news and
// article screens).
class zoomer {
public:
    static constexpr char const* EVENT_ZOOM_STARTS = ZoomEngine::EVENT_ZOOM_STARTS;
    static constexpr char const* EVENT_ZOOM_STOPED = ZoomEngine::EVENT_ZOOM_STOPED;
    static constexpr double minZoom = ZoomEngine::minZoom;

    zoomer() = delete;

    static void zoomAct(std::shared_ptr<rt::MovieClip> const& target,
        std::shared_ptr<rt::Rectangle const> monitorRectangle, std::function<void()> onZoomed = {},
        std::function<void()> onZoomEnds = {});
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
