#pragma once

#include "src/toolkit/myMultiTouch/TouchData.h"

#include "platform/core/Subscription.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Stage.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace rt {
class TouchEvent;
}

namespace app {

// The pinch zoom and pan shared by `zoomer` and `zoomer2`: the touch list of one class, its
// registered targets and the frame step that eases them. The two classes differ only in the
// points `Kind` names; each keeps one engine for the run in the app context.
class ZoomEngine {
public:
    enum class Kind { zoomer, zoomer2 };

    static constexpr char const* EVENT_ZOOM_STARTS = "zoomStarted";
    static constexpr char const* EVENT_ZOOM_STOPED = "zoomingStoped";
    static constexpr double minZoom = 1;
    static constexpr double animV = 2;

    struct Registration {
        std::function<void()> onZoomed;
        std::function<void()> onZoomEnds;
        // zoomer2 keeps a copy; zoomer reads the caller's rectangle at every frame.
        std::shared_ptr<rt::Rectangle const> monitorRectangle;
        bool moveOnlyWithTwoFinger = false;
        double MaxZoom = NAN;
    };

    explicit ZoomEngine(Kind kind)
        : m_kind(kind)
    {
    }

    void zoomAct(std::shared_ptr<rt::DisplayObject> const& target, Registration registration);
    void resetZoom(rt::DisplayObject const& target);
    void lockTarget(rt::DisplayObject const& target, bool locked);
    void unLoaded(rt::DisplayObject const& target);
    void anim();

    bool XmoveActive = true;
    bool YmoveActive = true;
    bool scaleActivate = true;
    double maxZoom = 3;

    std::vector<TouchData> const& touchPoints() const { return m_touchPoints; }
    bool isRegistered(rt::DisplayObject const& target) const { return find(target) >= 0; }
    bool isStarted() const { return m_stage != nullptr; }

private:
    struct Target {
        std::shared_ptr<rt::DisplayObject> object;
        std::function<void()> onZoomed;
        std::function<void()> onZoomEnded;
        double currentScale = 1;
        double targetedScale = 1;
        std::shared_ptr<rt::Rectangle const> stageRectangle;
        rt::Point firstPoint;
        double currentX = 0;
        double currentY = 0;
        double targetX = 0;
        double targetY = 0;
        bool lock = false;
        bool MoveOnlyWithTwoFinger = false;
        double myMaxZoom = NAN;
        rt::Subscription removed;
    };

    void start(rt::Stage& stage);
    void touchBegin(rt::TouchEvent& event);
    void touchMove(rt::TouchEvent& event);
    void touchEnd(rt::TouchEvent& event);
    void forgetLiftedTouches();
    bool isHit(Target const& target, rt::Point centre) const;
    void step(Target& target, rt::Point delta, double ratio);
    void send(char const* type);
    int find(rt::DisplayObject const& target) const;
    std::vector<TouchData>::iterator touchById(int id);

    Kind m_kind;
    rt::Stage* m_stage = nullptr;
    std::vector<Target> m_targets;
    std::vector<TouchData> m_touchPoints;
    int m_lastTouches = 0;
    rt::Point m_lastCenter { -1, 0 };
    double m_lastWidth = std::numeric_limits<double>::infinity();
    // Stage hooks of the first registration, kept for the run.
    std::vector<rt::Subscription> m_stageHooks;
};

}
