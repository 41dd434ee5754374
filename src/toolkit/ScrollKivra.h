#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/Subscription.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace rt {
class MouseEvent;
}

namespace app {

class ScrollKivraEvent;

// How a ScrollKivra scrolls: free axes (always unlocked, measured from the content at every
// frame), the opening effect, reversed axes and the snapping step of the horizontal axis.
struct ScrollKivraOptions {
    bool FreeScrollOnTarget_TD = false;
    bool FreeScrollOnTarget_LR = false;
    bool activeEffect = true;
    bool RevertY = false;
    bool RevertX = false;
    double stepSize = 0;
};

// The touch scroller: makes a content scroll under the finger inside a window (the mask) of
// the content's parent, with flings, elastic edges, step snapping, fading bars, the wheel and
// the hand-off between nested scrollers. While a drag owns the gesture a transparent cover
// over the window swallows taps. The listeners it puts on the content keep it alive until it
// unloads (the content leaves the stage, a newer scroller is set up on it, or unLoad()).
class ScrollKivra : public rt::EventDispatcher {
public:
    static constexpr char const* LOCK_SCROLL_TILL_MOUSE_UP = "LOCK_SCROLL_TILL_MOUSE_UP";
    static constexpr char const* UN_LOCK_SCROLL = "UN_LOCK_SCROLL";
    static constexpr char const* THEMP_LOCK = "THEMP_LOCK";

    static constexpr double minScrollToLock = 20;
    static constexpr double minAvailableScroll = 20;
    static constexpr double maxDelayToSave = 100;
    static constexpr double mouseWheelSpeed = 8;
    static constexpr double mu = 0.94;
    static constexpr double minV = 4;
    static constexpr double slowDownToStopMu = 0.8;
    static constexpr double mu2 = 0.4;
    static constexpr double floatBackSpeed_free = 10;
    static constexpr double minAreaToAutoScroll = 100;
    static constexpr double stepMinSpeed = 5;
    static constexpr double stepVF = 10;
    static constexpr double stepVMu = 0.7;
    static constexpr double stepVF2 = 10;
    static constexpr double stepVMu2 = 0.9;
    static constexpr double acceptableDelta = 1;
    static constexpr double fadeInSpeed = 0.25;
    static constexpr double fadeOutSpeed = 0.1;
    static constexpr unsigned cursolCollor = 0x000000;
    static constexpr double cursolAlpha = 0.1;
    static constexpr double currselW = 4;
    static constexpr double currselRound = 4;
    static constexpr double currselMargin = 1;
    static constexpr double scrollEffectDelta = 100;

    // `maskArea` is the window in the parent's space; `targetArea` the scrollable area in the
    // content's own space (none: the content's size now). Sets up at once when the content is
    // on the stage, else when it is next added to it. None without a content.
    static std::shared_ptr<ScrollKivra> create(std::shared_ptr<rt::DisplayObjectContainer> target,
        rt::Rectangle maskArea, std::optional<rt::Rectangle> targetArea = std::nullopt,
        ScrollKivraOptions options = {});

    // Only create() makes one, so that the listeners can hold it.
    class Key {
        friend class ScrollKivra;
        Key() = default;
    };
    ScrollKivra(Key, std::shared_ptr<rt::DisplayObjectContainer> const& target, rt::Rectangle maskArea,
        std::optional<rt::Rectangle> targetArea, ScrollKivraOptions options);
    ~ScrollKivra() override;

    void unLoad();

    void lock(bool unlockOnFirstClick = false);
    void unLock();
    void thempLock();
    void reset();
    void stopFloat();
    void stepSlide(double VX = 0, double VY = 0);
    void activateAutoScroll(double scrollSpeedX = 0, double scrollSpeedY = 0);
    void setPose(double X = NAN, double Y = NAN);
    void setAbsolutePose(double X = NAN, double Y = NAN);
    bool isInRange() const;
    // Write-only in use: move the window (with mask, cover and bar) and the content with it.
    void setX(double value);
    void setY(double value);

    static void showScrollEfect(bool value = true);
    static bool lastScrollEffect();

    // State, readable for callers and tests.
    rt::Rectangle const& maskRect() const { return m_maskRect; }
    rt::Rectangle const& targetRect() const { return m_targetRect; }
    double Vx() const { return m_Vx; }
    double Vy() const { return m_Vy; }
    bool isScrolling() const { return m_isScrolling; }
    bool scrollLock() const { return m_scrollLock; }
    bool unLockTopDown() const { return m_unLockTopDown; }
    bool unLockLeftRight() const { return m_unLockLeftRight; }
    double absScale() const { return m_absScale; }
    bool isSetUp() const { return m_setUp; }
    bool isUnloaded() const { return m_unloaded; }
    rt::Sprite const& scrollerMask() const { return *m_scrollerMask; }
    rt::Sprite const& mouseLocker() const { return *m_mouseLocker; }
    rt::Sprite const& curselLeftRight() const { return *m_curselLeftRight; }
    rt::Sprite const& curselTopDown() const { return *m_curselTopDown; }
    double currselXArea() const { return m_currselXArea; }
    double currselYArea() const { return m_currselYArea; }

private:
    enum class Axis { Horizontal, Vertical };

    void listenForLocks();
    void setUp();
    void attachMask();
    void press(rt::MouseEvent& event);
    bool acceptsPressAt(rt::Point stagePoint) const;
    void startDrag();
    void dragStep();
    void dragAxis(Axis axis, rt::Point position, double& history);
    void takeGesture();
    void lockTillRelease();
    void release(rt::Event* trigger);
    void applyFling();
    void endDrag();
    void wheel(rt::MouseEvent& event);
    void frameStep();
    void measureFreeAxes();
    void floatStep();
    void springAxis(Axis axis);
    void snapToStep();
    void applySpeeds();
    void placeContent();
    void drawBar(Axis axis);
    void placeBar(Axis axis);
    void showCover(bool shown);
    void sendToInnerContainers(rt::DisplayObjectContainer& container, ScrollKivraEvent const& event);
    double now() const;
    rt::Point pointer() const;

    std::weak_ptr<rt::DisplayObjectContainer> m_targ;
    std::weak_ptr<rt::DisplayObjectContainer> m_targParent;
    std::weak_ptr<rt::Stage> m_stage;
    rt::Rectangle m_maskRect;
    rt::Rectangle m_targetRect;
    rt::Point m_imageFirstPose;
    bool m_freeScrollOnTarget_TD;
    bool m_freeScrollOnTarget_LR;
    bool m_revertY;
    bool m_revertX;
    double m_stepSizes;
    bool m_acceptSetEfectOnMe;
    bool m_unLockTopDown = true;
    bool m_unLockLeftRight = true;
    std::shared_ptr<rt::Sprite> m_scrollerMask = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> m_mouseLocker = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> m_curselLeftRight = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> m_curselTopDown = std::make_shared<rt::Sprite>();
    double m_barLengthX = NAN;
    double m_barLengthY = NAN;
    double m_Vx = 0;
    double m_Vy = 0;
    bool m_isScrolling = false;
    bool m_scrollLock = false;
    bool m_UnlockOnFirstClick = false;
    double m_absScale = 1;
    rt::Point m_mousePose;
    std::optional<rt::Point> m_mousePose0;
    double m_mouseDownTime = 0;
    std::vector<double> m_VxHistory;
    std::vector<double> m_VyHistory;
    std::vector<double> m_VDates;
    double m_VxRound = 0;
    double m_VyRound = 0;
    double m_autoScrollSpeedX = 0;
    double m_autoScrollSpeedY = 0;
    double m_stepV = 0;
    bool m_stepBack = false;
    double m_currselXArea = 0;
    double m_currselYArea = 0;
    bool m_setUp = false;
    bool m_unloaded = false;

    static inline bool s_showScrollEfect = false;

    // Construction: the lock events on the content, which also keep the scroller alive.
    std::vector<rt::Subscription> m_lockListeners;
    rt::Subscription m_waitForStage;
    rt::Subscription m_myTimeOutId;
    rt::Subscription m_wheel;
    rt::Subscription m_press;
    rt::Subscription m_release;
    rt::Subscription m_frame;
    rt::Subscription m_removed;
    rt::Subscription m_kill;
    rt::Subscription m_moves;
    rt::Subscription m_tryToScroll;
    rt::Subscription m_unlockOnRelease;
    rt::Subscription m_unlockOnEvent;
};

}
