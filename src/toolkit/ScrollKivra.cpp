/*
 * Scrolls a display container inside a masked window by keeping its area as a rectangle,
 * m_targetRect, plus one speed for each axis, and placing the content from that rectangle. Set-up
 * waits until the content is on a stage, then wires the pointer, wheel and frame events. While a
 * press is held, drag steps turn pointer movement into speeds and log them; the release turns the
 * recent log into a fling, and frames without a drag apply friction, edge springs and step
 * snapping. m_scrollLock stops both kinds of step. Nested scrollers settle who owns a gesture
 * through events sent up and down the display tree.
 */
#include "src/toolkit/ScrollKivra.h"

#include "src/toolkit/Obj.h"
#include "src/toolkit/ScrollKivraEvent.h"

#include "platform/core/EventType.h"
#include "platform/core/Number.h"
#include "platform/display/MouseEvent.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

    // Private: a newer scroller on the same content retires the older one.
    constexpr char const* KILL_OLD_SCROLLER = "KILL_OLD_SCROLLER";

    double along(rt::Point const& point, bool horizontal) { return horizontal ? point.x : point.y; }

}

std::shared_ptr<ScrollKivra> ScrollKivra::create(std::shared_ptr<rt::DisplayObjectContainer> target,
    rt::Rectangle maskArea, std::optional<rt::Rectangle> targetArea, ScrollKivraOptions options)
{
    if (!target)
        return nullptr;
    auto scroller = std::make_shared<ScrollKivra>(Key {}, target, maskArea, targetArea, options);
    // Has to follow make_shared: it calls shared_from_this(), which throws in the constructor
    // because no shared owner exists yet.
    scroller->listenForLocks();
    if (target->isOnStage()) {
        scroller->setUp();
    } else {
        // A plain pointer is enough here, since the lock listeners already keep the scroller
        // alive.
        ScrollKivra* self = scroller.get();
        scroller->m_waitForStage = target->addEventListener(rt::EventType::AddedToStage, [self](rt::Event&) {
            self->m_waitForStage.cancel();
            self->setUp();
        });
    }
    return scroller;
}

// Construction: flags, the areas, the axis rule, and the mask, cover and bars (not placed yet).
ScrollKivra::ScrollKivra(Key, std::shared_ptr<rt::DisplayObjectContainer> const& target,
    rt::Rectangle maskArea, std::optional<rt::Rectangle> targetArea, ScrollKivraOptions options)
    : m_targ(target)
    , m_maskRect(maskArea)
    , m_freeScrollOnTarget_TD(options.FreeScrollOnTarget_TD)
    , m_freeScrollOnTarget_LR(options.FreeScrollOnTarget_LR)
    , m_revertY(options.RevertY)
    , m_revertX(options.RevertX)
    , m_stepSizes(options.stepSize)
    , m_acceptSetEfectOnMe(options.activeEffect)
{
    // Without a given area the content's present size is used, but size alone then unlocks no
    // axis; only the free flags do.
    bool areaGiven = targetArea.has_value();
    m_targetRect = targetArea.value_or(rt::Rectangle(0, 0, target->width(), target->height()));
    // Offset from the area's corner to the content's origin. For an area starting at x 30 and a
    // window at x 100, m_targetRect.x is reset to 100 and the content is placed at 70, so its
    // point 30 meets the window's edge.
    m_imageFirstPose = { -m_targetRect.x, -m_targetRect.y };
    // An axis moves when it is free, or when a given area exceeds the window on it.
    m_unLockTopDown = m_freeScrollOnTarget_TD || (areaGiven && m_maskRect.height < m_targetRect.height);
    m_unLockLeftRight = m_freeScrollOnTarget_LR || (areaGiven && m_maskRect.width < m_targetRect.width);

    m_scrollerMask->setName("scrollerMask");
    m_mouseLocker->setName("mouseLocker");
    m_mouseLocker->setPosition(m_maskRect.topLeft());
    // Filled opaque and then hidden through the sprite's alpha, so nothing is seen while the shape
    // is still there to take taps.
    m_mouseLocker->graphics().beginFill(0, 1);
    m_mouseLocker->graphics().drawRect(0, 0, m_maskRect.width, m_maskRect.height);
    m_mouseLocker->graphics().endFill();
    m_mouseLocker->setAlpha(0);
    m_mouseLocker->setVisible(false);
    for (auto const& bar : { m_curselLeftRight, m_curselTopDown }) {
        bar->setAlpha(0);
        // The bars lie over the content, so they must not take pointer events meant for it.
        bar->setMouseEnabled(false);
    }
    m_curselLeftRight->setName("curselLeftRight");
    m_curselTopDown->setName("curselTopDown");
}

ScrollKivra::~ScrollKivra() = default;

// Subscribes to the lock events on the content. It needs a live content, which create() has
// checked.
void ScrollKivra::listenForLocks()
{
    auto target = m_targ.lock();
    // These hold the scroller: it lives as long as its content listens for it, until unLoad.
    auto self = std::static_pointer_cast<ScrollKivra>(shared_from_this());
    auto lockTillRelease = [self](rt::Event&) { self->lockTillRelease(); };
    m_lockListeners.push_back(target->addEventListener(LOCK_SCROLL_TILL_MOUSE_UP, lockTillRelease));
    m_lockListeners.push_back(
        target->addEventListener(ScrollKivraEvent::YOU_ARE_SCROLLING_FROM_YOUR_PARENT, lockTillRelease));
    m_lockListeners.push_back(target->addEventListener(THEMP_LOCK, [self](rt::Event&) {
        auto stage = self->m_stage.lock();
        // The ways out of this lock are wired before it is set: a pointer release or
        // UN_LOCK_SCROLL on the stage. Before set-up has stored a stage neither is wired, and the
        // lock stays until unLock() is called.
        if (stage) {
            ScrollKivra* scroller = self.get();
            self->m_unlockOnRelease = stage->addEventListener(
                rt::EventType::MouseUp, [scroller](rt::Event&) { scroller->unLock(); });
            self->m_unlockOnEvent
                = stage->addEventListener(UN_LOCK_SCROLL, [scroller](rt::Event&) { scroller->unLock(); });
        }
        self->thempLock();
    }));
}

// Clock of the stage's loop, in milliseconds; 0 while there is no stage.
double ScrollKivra::now() const
{
    auto stage = m_stage.lock();
    return stage ? stage->loop().now() : 0;
}

rt::Point ScrollKivra::pointer() const
{
    auto stage = m_stage.lock();
    return stage ? stage->input().pointerPosition() : rt::Point {};
}

// Set-up, once the content is on the stage.
void ScrollKivra::setUp()
{
    auto target = m_targ.lock();
    // The scroller may have been unloaded while it waited for the stage. A parent is required
    // because mask, cover and bars become the content's siblings.
    if (!target || m_unloaded || !target->parent())
        return;
    m_setUp = true;
    // 1. The scale of every ancestor, taken once.
    m_absScale = 1;
    // Pointer positions are in stage units and m_targetRect is in the parent's space, so drag
    // distances are divided by this product. The walk starts at the parent, leaving out the
    // content's own scale. The one factor serves both axes.
    for (auto const* ancestor = target->parent(); ancestor; ancestor = ancestor->parent())
        m_absScale *= ancestor->scaleX();
    // 2. An older scroller of this content unloads.
    target->dispatchEvent(rt::Event(KILL_OLD_SCROLLER));
    // 3. The mask follows on the next turn; until then the window has no extent.
    m_myTimeOutId = target->stage()->loop().setTimeout(0, [this] { attachMask(); });
    // 4, 5. First position, the stage and the parent.
    reset();
    m_stage = std::static_pointer_cast<rt::Stage>(target->stage()->strongReference());
    auto parent = std::static_pointer_cast<rt::DisplayObjectContainer>(target->parent()->strongReference());
    m_targParent = parent;
    auto stage = m_stage.lock();
    // 6-8. The cover, the wheel, the bars of the moving axes.
    parent->addChild(m_mouseLocker);
    // The wheel is heard on the whole stage, so wheel() itself tests whether the pointer is over
    // the window.
    m_wheel = stage->addEventListener(rt::EventType::MouseWheel, this, &ScrollKivra::wheel);
    // Only a moving axis gets a bar. The bars are added after the cover and so lie above it.
    if (m_unLockLeftRight) {
        drawBar(Axis::Horizontal);
        parent->addChild(m_curselLeftRight);
    }
    if (m_unLockTopDown) {
        drawBar(Axis::Vertical);
        parent->addChild(m_curselTopDown);
    }
    // 9. Presses, releases, frames, leaving the stage and a newer scroller.
    m_press = parent->addEventListener(rt::EventType::MouseDown, this, &ScrollKivra::press);
    // Listening on the stage ends the drag even when the pointer is let go outside the window.
    m_release
        = stage->addEventListener(rt::EventType::MouseUp, [this](rt::Event& event) { release(&event); });
    m_frame = target->addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { frameStep(); });
    // Unloading is final: m_unloaded is not cleared again, so content that returns to the stage
    // needs a new scroller.
    m_removed = target->addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event&) { unLoad(); });
    // Subscribed only after step 2 has sent this event, otherwise the scroller would unload
    // itself.
    m_kill = target->addEventListener(KILL_OLD_SCROLLER, [this](rt::Event&) { unLoad(); });
    // 10. The opening effect (off unless switched on class-wide).
    if (s_showScrollEfect && m_acceptSetEfectOnMe) {
        // The push goes to both speeds, but applySpeeds() moves only unlocked axes. On such an
        // axis friction turns 100 into 94 in the first step, and the edge spring later pulls the
        // content back.
        m_Vx += scrollEffectDelta;
        m_Vy += scrollEffectDelta;
    }
    // 11. One step at once.
    if (!m_scrollLock)
        floatStep();
}

// Runs one loop turn after setUp(). Until then the mask has no parent, and acceptsPressAt()
// refuses presses and wheel turns for that reason.
void ScrollKivra::attachMask()
{
    auto target = m_targ.lock();
    if (!target || !target->parent())
        return;
    target->parent()->addChild(m_scrollerMask);
    m_scrollerMask->setPosition(m_maskRect.topLeft());
    m_scrollerMask->graphics().clear();
    // The fill is fully transparent because only the mask's shape matters for clipping.
    m_scrollerMask->graphics().beginFill(0, 0);
    m_scrollerMask->graphics().drawRect(0, 0, m_maskRect.width, m_maskRect.height);
    m_scrollerMask->graphics().endFill();
    target->setMask(m_scrollerMask);
}

void ScrollKivra::unLoad()
{
    // The lock listeners hold this scroller; keep it until the end of the call.
    auto keep = shared_from_this();
    // Set before anything is taken down: setUp() and frameStep() test it, so neither goes on with
    // an unloaded scroller.
    m_unloaded = true;
    auto target = m_targ.lock();
    // Mask and cover leave wherever they are, and the content is no longer clipped by them.
    for (auto const& part : { m_scrollerMask, m_mouseLocker, m_curselLeftRight, m_curselTopDown }) {
        // A part may never have been added, such as the bar of a locked axis, or the mask when
        // unloading comes before its turn.
        if (auto* parent = part->parent())
            parent->removeChild(*part);
    }
    // Clears the mask only if it is this scroller's own; a mask set by someone else stays.
    if (target && target->mask() == m_scrollerMask)
        target->setMask(nullptr);
    // Stops a pending attachMask() from adding the mask after it has been taken down.
    m_myTimeOutId.cancel();
    for (auto* subscription : { &m_waitForStage, &m_tryToScroll, &m_wheel, &m_moves, &m_release,
             &m_unlockOnRelease, &m_unlockOnEvent, &m_press, &m_frame, &m_removed, &m_kill })
        subscription->cancel();
    m_isScrolling = false;
    // Dropping these releases the references that keep the scroller alive, so it comes last and
    // relies on the local one above.
    m_lockListeners.clear();
}

// Press on the parent or anything inside it.
void ScrollKivra::press(rt::MouseEvent& event)
{
    // After lock(true) the press lifts the lock before it is tested, so the same press can also
    // start a drag.
    if (m_UnlockOnFirstClick)
        unLock();
    if (!acceptsPressAt({ event.stageX(), event.stageY() }))
        return;
    startDrag();
}

// Shared test for presses and wheel turns, in stage coordinates.
bool ScrollKivra::acceptsPressAt(rt::Point stagePoint) const
{
    auto target = m_targ.lock();
    auto stage = m_stage.lock();
    if (m_scrollLock || !target || !stage || !m_scrollerMask->parent())
        return false;
    if (!m_scrollerMask->bounds(stage.get()).containsPoint(stagePoint))
        return false;
    // One axis must meet both conditions, being larger than the window and unlocked. With a 300 by
    // 400 window and a 300 by 900 area, an unlocked vertical axis is enough.
    bool exceeds = (m_targetRect.height > m_maskRect.height && m_unLockTopDown)
        || (m_targetRect.width > m_maskRect.width && m_unLockLeftRight);
    return exceeds && Obj::getVisible(target.get());
}

void ScrollKivra::startDrag()
{
    auto stage = m_stage.lock();
    auto target = m_targ.lock();
    m_mouseDownTime = now();
    // The three logs run in parallel, one entry in each for a drag step, so they are cleared
    // together.
    m_VxHistory.clear();
    m_VyHistory.clear();
    m_VDates.clear();
    m_VxRound = m_VyRound = 0;
    m_isScrolling = true;
    m_mousePose = pointer();
    // While this holds a value the gesture is undecided and dragAxis() keeps the content still. It
    // is emptied once the pointer has moved far enough.
    m_mousePose0 = m_mousePose;
    rt::Stage* shown = stage.get();
    m_moves = stage->addEventListener(rt::EventType::MouseMove, [this, shown](rt::Event&) {
        dragStep();
        // Shows the new position without waiting for the next frame.
        shown->updateAfterEvent();
    });
    // An inner scroller's TRY_TO_SCROLL bubbles up through this content and ends the drag here, so
    // the inner one gets its chance first.
    m_tryToScroll = target->addEventListener(
        ScrollKivraEvent::TRY_TO_SCROLL, [this](rt::Event& event) { release(&event); });
}

// One drag step: on every pointer move and every frame tick while dragging.
void ScrollKivra::dragStep()
{
    if (m_scrollLock)
        return;
    rt::Point position = pointer();
    // Starting from the current speeds gives a locked axis an entry too, which keeps the logs
    // equally long.
    double historyX = m_Vx;
    double historyY = m_Vy;
    // A new drag step calls off a snap in progress.
    m_stepBack = false;
    // The horizontal axis first: when it takes the gesture, the vertical one follows at once.
    if (m_unLockLeftRight)
        dragAxis(Axis::Horizontal, position, historyX);
    if (m_unLockTopDown)
        dragAxis(Axis::Vertical, position, historyY);
    m_VxHistory.push_back(historyX);
    m_VyHistory.push_back(historyY);
    m_VDates.push_back(now());
    // Updated only after both axes have been measured against the old position. Moves and frame
    // ticks both come here, yet no distance counts twice: a tick without movement gives speed 0.
    m_mousePose = position;
    applySpeeds();
}

// Sets one axis's speed and log entry, in one of three states: the gesture is being taken, is
// still undecided, or is owned.
void ScrollKivra::dragAxis(Axis axis, rt::Point position, double& history)
{
    bool horizontal = axis == Axis::Horizontal;
    double& speed = horizontal ? m_Vx : m_Vy;
    auto& bar = horizontal ? m_curselLeftRight : m_curselTopDown;
    // The distance is tested with the previous step's position, so taking the gesture lags by one
    // step. Pressed at 100 and moved to 125, the first step still compares 100 with 100; the next
    // one sees 25, more than 20, and takes it.
    if (!m_mouseLocker->isVisible() && m_mousePose0
        && std::abs(along(m_mousePose, horizontal) - along(*m_mousePose0, horizontal)) > minScrollToLock) {
        // Threshold: the whole distance since the press counts toward the fling, but the
        // content does not catch up with it.
        history = (along(position, horizontal) - along(*m_mousePose0, horizontal)) / m_absScale;
        m_mousePose0.reset();
        takeGesture();
    } else if (m_mousePose0) {
        // Holds the content still while undecided, which also stops a fling left over from before
        // the press.
        speed = 0;
        history = 0;
        // Sent from the parent, not from the content, so outer scrollers hear it and this one does
        // not. The flags let release() compare axes.
        if (auto parent = m_targParent.lock()) {
            parent->dispatchEvent(ScrollKivraEvent(ScrollKivraEvent::TRY_TO_SCROLL, { .bubbles = true },
                { .FreeScrollOnTarget_TD = m_freeScrollOnTarget_TD,
                    .FreeScrollOnTarget_LR = m_freeScrollOnTarget_LR }));
        }
    } else {
        if (m_mouseLocker->isVisible() && bar->alpha() < 1)
            bar->setAlpha(bar->alpha() + fadeInSpeed);
        // With an ancestor scale of 1.5, a pointer move of 30 gives 20 units in the parent's
        // space.
        speed = (along(position, horizontal) - along(m_mousePose, horizontal)) / m_absScale;
        history = speed;
    }
}

// Claims the gesture in both directions: scrollers inside the content are locked, the cover goes
// up, and the event bubbling from the parent locks the outer ones. Starting at the parent keeps
// this scroller from locking itself.
void ScrollKivra::takeGesture()
{
    auto target = m_targ.lock();
    if (!target)
        return;
    ScrollKivraEvent inward(ScrollKivraEvent::YOU_ARE_SCROLLING_FROM_YOUR_PARENT, {},
        { .FreeScrollOnTarget_TD = m_freeScrollOnTarget_TD,
            .FreeScrollOnTarget_LR = m_freeScrollOnTarget_LR });
    sendToInnerContainers(*target, inward);
    showCover(true);
    if (auto parent = m_targParent.lock())
        parent->dispatchEvent(rt::Event(LOCK_SCROLL_TILL_MOUSE_UP, { .bubbles = true }));
}

// Depth first, each container before its own children, through containers only.
void ScrollKivra::sendToInnerContainers(rt::DisplayObjectContainer& container, ScrollKivraEvent const& event)
{
    // The children are copied first because a handler may change the list during the walk; the
    // copies also keep them alive.
    std::vector<std::shared_ptr<rt::DisplayObjectContainer>> inner;
    for (auto const& child : container.children()) {
        if (auto childContainer = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child))
            inner.push_back(std::move(childContainer));
    }
    for (auto const& child : inner) {
        // Each container gets its own copy of the event. Its children are read only after its
        // handlers have run.
        child->dispatchEvent(*event.clone());
        sendToInnerContainers(*child, event);
    }
}

void ScrollKivra::lockTillRelease()
{
    // An existing lock keeps its own way of ending.
    if (m_scrollLock)
        return;
    if (auto stage = m_stage.lock())
        m_unlockOnRelease = stage->addEventListener(rt::EventType::MouseUp, [this](rt::Event&) { unLock(); });
    lock(false);
}

// Release: the stage's pointer release, "TRY_TO_SCROLL" from an inner scroller, or a free
// axis that no longer exceeds the window.
void ScrollKivra::release(rt::Event* trigger)
{
    // A plain pointer release, or null from measureFreeAxes(), fails this cast and skips the axis
    // test.
    if (auto const* event = dynamic_cast<ScrollKivraEvent const*>(trigger)) {
        // Ignored only when both flags differ. If the inner scroller is free just vertically and
        // this one just horizontally, the drag goes on and stays subscribed.
        if (event->freeScrollOnTarget_TD != m_freeScrollOnTarget_TD
            && event->freeScrollOnTarget_LR != m_freeScrollOnTarget_LR)
            return;
    }
    m_tryToScroll.cancel();
    // The stage reports releases that belong to no drag here.
    if (!m_isScrolling)
        return;
    // One last step logs the final pointer position before the log is summed.
    dragStep();
    applyFling();
    endDrag();
}

// The fling: the steps of the last 100 ms, spread over the whole frames the drag lasted.
void ScrollKivra::applyFling()
{
    double time = now();
    double frameMs = 1000 / m_stage.lock()->frameRate();
    // The small allowance keeps whole frame counts whole in floating point (50 ms is 3 frames).
    double frames = std::floor(std::min(maxDelayToSave, time - m_mouseDownTime) / frameMs + 1e-9);
    // A drag shorter than one frame counts as one, which avoids dividing by zero. At 60 frames a
    // second a drag of 100 ms or more gives 6: steps summing to 180 make a fling of 30, while a
    // sum of 120 gives 20, which is not above the minimum and is dropped.
    double divisor = std::max(1.0, frames);
    m_VxRound = m_VyRound = 0;
    // Walks back from the newest entry and stops at the first one that is too old, relying on
    // ascending times. An empty log ends the loop at once.
    for (std::size_t i = m_VDates.size(); i-- > 0 && m_VDates[i] > time - maxDelayToSave;) {
        m_VxRound += m_VxHistory[i];
        m_VyRound += m_VyHistory[i];
    }
    auto fling = [divisor](double sum, double& speed, double& drift) {
        if (std::abs(sum / divisor) <= minAvailableScroll)
            return;
        speed += sum / divisor;
        // The automatic drift turns to follow the fling and keeps its size.
        drift = speed > 0 ? std::abs(drift) : -std::abs(drift);
    };
    fling(m_VxRound, m_Vx, m_autoScrollSpeedX);
    fling(m_VyRound, m_Vy, m_autoScrollSpeedY);
}

// Leaves the speeds alone, so a fling set just before carries on in floatStep().
void ScrollKivra::endDrag()
{
    m_isScrolling = false;
    showCover(false);
    m_moves.cancel();
    m_tryToScroll.cancel();
}

void ScrollKivra::wheel(rt::MouseEvent& event)
{
    if (!acceptsPressAt({ event.stageX(), event.stageY() }))
        return;
    // Only the sign of the delta counts, so 1 and 3 both add 8. Events in quick succession add up,
    // and friction wears the speed down.
    m_Vy += event.delta() > 0 ? mouseWheelSpeed : -mouseWheelSpeed;
}

// The frame step: measure free axes, then drag or float.
void ScrollKivra::frameStep()
{
    if (m_scrollLock)
        return;
    measureFreeAxes();
    // Tested again because measuring can end a drag, and the events sent on the way may lock or
    // unload this scroller.
    if (m_scrollLock || m_unloaded)
        return;
    if (m_isScrolling)
        dragStep();
    else
        floatStep();
}

// Content on a free axis can grow or shrink at any time, so its size is read again before each
// step.
void ScrollKivra::measureFreeAxes()
{
    auto target = m_targ.lock();
    if (!target)
        return;
    if (m_freeScrollOnTarget_TD) {
        m_targetRect.height = target->height();
        // Once the window covers the content there is nothing to scroll on this axis, and a
        // running drag ends.
        if (m_maskRect.height >= m_targetRect.height) {
            release(nullptr);
        } else {
            drawBar(Axis::Vertical);
            // The bar's place at the start of its travel; the step that follows in the same frame
            // moves it to match the content.
            m_curselTopDown->setPosition({ m_maskRect.right() - 5, m_maskRect.y + 5 });
        }
    }
    if (m_freeScrollOnTarget_LR) {
        m_targetRect.width = target->width();
        if (m_maskRect.width >= m_targetRect.width) {
            release(nullptr);
        } else {
            drawBar(Axis::Horizontal);
            m_curselLeftRight->setPosition({ m_maskRect.x + 5, m_maskRect.y + 1 });
        }
    }
}

void ScrollKivra::floatStep()
{
    // 1. Bars fade with the speed; friction.
    for (auto axis : { Axis::Horizontal, Axis::Vertical }) {
        bool horizontal = axis == Axis::Horizontal;
        if (!(horizontal ? m_unLockLeftRight : m_unLockTopDown))
            continue;
        double& speed = horizontal ? m_Vx : m_Vy;
        auto& bar = horizontal ? m_curselLeftRight : m_curselTopDown;
        // A bar shows only while its axis is fast, gaining 0.25 or losing 0.1 of alpha in a frame.
        if (std::abs(speed) < minAvailableScroll) {
            if (bar->alpha() > 0)
                bar->setAlpha(bar->alpha() - fadeOutSpeed);
        } else if (bar->alpha() < 1) {
            bar->setAlpha(bar->alpha() + fadeInSpeed);
        }
        // Friction alone brings a speed of 30 below 20 in seven frames.
        speed *= mu;
    }
    // 2. Slow speeds die faster.
    for (double* speed : { &m_Vx, &m_Vy }) {
        // Applied on top of the friction: 4 becomes 3.76 and then about 3.01.
        if (std::abs(*speed) < minV)
            *speed *= slowDownToStopMu;
    }
    // 3, 4. Drift and the spring at the edges.
    if (m_unLockTopDown)
        springAxis(Axis::Vertical);
    if (m_unLockLeftRight)
        springAxis(Axis::Horizontal);
    // 5. Step snapping.
    if (m_stepSizes != 0 && m_targetRect.width > m_maskRect.width && !m_isScrolling
        && (m_stepBack || std::abs(m_Vx) < stepMinSpeed))
        snapToStep();
    // 6. Move.
    applySpeeds();
}

// Changes only the speed and the drift's direction; applySpeeds() does the moving.
void ScrollKivra::springAxis(Axis axis)
{
    bool horizontal = axis == Axis::Horizontal;
    double& speed = horizontal ? m_Vx : m_Vy;
    double& drift = horizontal ? m_autoScrollSpeedX : m_autoScrollSpeedY;
    double areaSize = horizontal ? m_targetRect.width : m_targetRect.height;
    double windowSize = horizontal ? m_maskRect.width : m_maskRect.height;
    double start = horizontal ? m_targetRect.x : m_targetRect.y;
    double windowStart = horizontal ? m_maskRect.x : m_maskRect.y;
    double windowEnd = windowStart + windowSize;
    // Areas at most 100 units larger than the window do not drift.
    if (areaSize - windowSize > minAreaToAutoScroll)
        speed += drift;
    if (!(horizontal ? m_revertX : m_revertY)) {
        double end = start + areaSize;
        if (start > windowStart) {
            drift = -std::abs(drift);
            // The speed is damped and a tenth of the gap is added. With a gap of 50 and a speed of
            // 10 this gives 10 * 0.4 - 5 = -1, so the content turns back.
            speed = speed * mu2 + (windowStart - start) / floatBackSpeed_free;
        } else if (end < windowEnd && start != windowStart) {
            // The test against windowStart above lets content smaller than the window rest at its
            // start instead of being pulled to the end.
            drift = std::abs(drift);
            speed = speed * mu2 + (windowEnd - end) / floatBackSpeed_free;
        }
        return;
    }
    // Reversed: the tracked edge is the content's far (right or bottom) edge.
    if (start < windowEnd) {
        drift = std::abs(drift);
        speed = speed * mu2 + (windowEnd - start) / floatBackSpeed_free;
    } else if (start - areaSize > windowStart && start != windowEnd) {
        // On a reversed axis the content spans from start - areaSize to start, and this is the
        // case of a gap at the window's near edge.
        drift = -std::abs(drift);
        speed = speed * mu2 + (windowStart - (start - areaSize)) / floatBackSpeed_free;
    }
}

void ScrollKivra::snapToStep()
{
    // Keeps the snap going even if its own pull raises the speed above the limit that started it;
    // the next drag step clears it.
    m_stepBack = true;
    double nearest = std::max(m_maskRect.width - m_targetRect.width, m_targetRect.x) / m_stepSizes;
    // For a window at 0 of width 300, an area of 900, a step of 300 and x at -430: -430 / 300
    // rounds to -1, so the goal is -300. The max above keeps the goal from being sought beyond the
    // area's far end.
    double best = std::min(0.0, rt::roundHalfUp(nearest) * m_stepSizes);
    // A damped spring in two stages, which eases the content in. In the example, starting from
    // rest, m_stepV becomes 130 / 10 * 0.7 = 9.1 and m_Vx becomes 0.91 * 0.9 = 0.819.
    m_stepV = (m_stepV + (best - m_targetRect.x) / stepVF) * stepVMu;
    m_Vx = (m_Vx + m_stepV / stepVF2) * stepVMu2;
}

void ScrollKivra::applySpeeds()
{
    if (m_unLockLeftRight)
        m_targetRect.x += m_Vx;
    if (m_unLockTopDown)
        m_targetRect.y += m_Vy;
    placeContent();
    if (m_unLockLeftRight)
        placeBar(Axis::Horizontal);
    if (m_unLockTopDown)
        placeBar(Axis::Vertical);
}

// m_targetRect is the master position; a position set on the content from outside is overwritten
// here.
void ScrollKivra::placeContent()
{
    if (auto target = m_targ.lock())
        target->setPosition({ m_targetRect.x + m_imageFirstPose.x, m_targetRect.y + m_imageFirstPose.y });
}

// The bar's length follows the share of the area that the window shows; it is redrawn only
// when that changes.
void ScrollKivra::drawBar(Axis axis)
{
    bool horizontal = axis == Axis::Horizontal;
    double window = horizontal ? m_maskRect.width : m_maskRect.height;
    double area = horizontal ? m_targetRect.width : m_targetRect.height;
    // A window of 300 over an area of 900 gives a bar of 100, with 300 - 100 - 2 - 8 = 190 left to
    // travel.
    double length = window / area * window;
    double& drawnLength = horizontal ? m_barLengthX : m_barLengthY;
    (horizontal ? m_currselXArea : m_currselYArea) = window - length - 2 * currselMargin - 2 * currselW;
    // The stored length starts as NaN, which equals nothing, so the first call draws.
    if (length == drawnLength)
        return;
    drawnLength = length;
    auto& bar = horizontal ? m_curselLeftRight : m_curselTopDown;
    auto& graphics = bar->graphics();
    graphics.clear();
    graphics.beginFill(cursolCollor, cursolAlpha);
    if (horizontal)
        graphics.drawRoundRect(0, 0, length, currselW, currselRound, currselRound);
    else
        graphics.drawRoundRect(0, 0, currselW, length, currselRound, currselRound);
    graphics.endFill();
}

void ScrollKivra::placeBar(Axis axis)
{
    bool horizontal = axis == Axis::Horizontal;
    double windowStart = horizontal ? m_maskRect.x : m_maskRect.y;
    double window = horizontal ? m_maskRect.width : m_maskRect.height;
    double start = horizontal ? m_targetRect.x : m_targetRect.y;
    double area = horizontal ? m_targetRect.width : m_targetRect.height;
    double range = area - window;
    double fraction = 0;
    if (range > 0) {
        // Share of the range already scrolled: window at 0, range 600 and start at -300 give 0.5.
        // A reversed axis at rest, with its far edge on the window's end, gives 1, so its bar
        // begins at the far end.
        fraction = (horizontal ? m_revertX : m_revertY) ? 1 + (windowStart - (start - window)) / range
                                                        : (windowStart - start) / range;
        // Content pulled past an edge must not push the bar out of its track.
        fraction = std::clamp(fraction, 0.0, 1.0);
    }
    double travel = horizontal ? m_currselXArea : m_currselYArea;
    auto& bar = horizontal ? m_curselLeftRight : m_curselTopDown;
    if (horizontal)
        bar->setPosition({ travel * fraction + windowStart + 5, m_maskRect.y + currselMargin });
    else
        bar->setPosition(
            { m_maskRect.right() - currselMargin - currselW, travel * fraction + windowStart + 5 });
}

// The cover's visibility is also state: dragAxis() reads it to tell whether the gesture is already
// owned.
void ScrollKivra::showCover(bool shown) { m_mouseLocker->setVisible(shown); }

// Full lock: ends a drag without a fling, zeroes the speeds and hides the bars at once.
void ScrollKivra::lock(bool unlockOnFirstClick)
{
    m_UnlockOnFirstClick = unlockOnFirstClick;
    showCover(false);
    m_scrollLock = true;
    stopFloat();
    m_curselLeftRight->setAlpha(0);
    m_curselTopDown->setAlpha(0);
}

void ScrollKivra::unLock()
{
    // The stage subscriptions exist only once a stage is known. In press() this runs before
    // startDrag(), so it does not cancel the new drag's moves.
    if (!m_stage.expired()) {
        m_moves.cancel();
        m_unlockOnRelease.cancel();
        m_unlockOnEvent.cancel();
    }
    m_scrollLock = false;
}

// Unlike lock(), this only holds the steps back and leaves speeds and drag as they are.
void ScrollKivra::thempLock() { m_scrollLock = true; }

void ScrollKivra::reset()
{
    stopFloat();
    // A reversed axis starts with its far edge on the window's end, because there m_targetRect
    // holds that edge.
    m_targetRect.x = m_revertX ? m_maskRect.right() : m_maskRect.x;
    m_targetRect.y = m_revertY ? m_maskRect.bottom() : m_maskRect.y;
    placeContent();
    showCover(false);
}

// Ends a drag without a fling. The cover goes too: left up, it would swallow every later tap
// and keep the next drag from ever taking the gesture.
void ScrollKivra::stopFloat()
{
    m_Vx = m_Vy = 0;
    if (m_isScrolling)
        endDrag();
}

// Adds to the speeds, not to the position, so the content glides on and slows under friction.
void ScrollKivra::stepSlide(double VX, double VY)
{
    m_Vx += VX;
    m_Vy += VY;
}

// Sets the drift added on each floating frame; the edge springs flip its sign, so the content
// travels back and forth. Away from the edges a drift of 0.5 settles near 2 units a frame, as 2 *
// 0.94 * 0.8 + 0.5 is about 2.
void ScrollKivra::activateAutoScroll(double scrollSpeedX, double scrollSpeedY)
{
    m_autoScrollSpeedX = scrollSpeedX;
    m_autoScrollSpeedY = scrollSpeedY;
}

// Position relative to the window's corner. NaN leaves an axis where it is, though its speed is
// still cleared. The value is not clamped; on a moving axis the spring corrects it later.
void ScrollKivra::setPose(double X, double Y)
{
    stopFloat();
    if (!std::isnan(X))
        m_targetRect.x = m_maskRect.x + X;
    if (!std::isnan(Y))
        m_targetRect.y = m_maskRect.y + Y;
    placeContent();
}

// Like setPose(), but in the parent's coordinates.
void ScrollKivra::setAbsolutePose(double X, double Y)
{
    stopFloat();
    if (!std::isnan(X))
        m_targetRect.x = X;
    if (!std::isnan(Y))
        m_targetRect.y = Y;
    placeContent();
}

// An axis smaller than its window passes. Otherwise the area must cover the window within 1 unit:
// for a window from 0 to 300 and a width of 900, x at -600.5 ends at 299.5 and passes.
bool ScrollKivra::isInRange() const
{
    auto inRange = [](double start, double size, double windowStart, double window) {
        return size < window
            || (start <= windowStart + acceptableDelta
                && start + size >= windowStart + window - acceptableDelta);
    };
    return inRange(m_targetRect.x, m_targetRect.width, m_maskRect.x, m_maskRect.width)
        && inRange(m_targetRect.y, m_targetRect.height, m_maskRect.y, m_maskRect.height);
}

void ScrollKivra::setX(double value)
{
    double delta = value - m_maskRect.x;
    m_maskRect.x = value;
    m_scrollerMask->setX(value);
    m_mouseLocker->setX(value);
    // The bar is shifted by the difference because its position includes its travel, while mask
    // and cover sit exactly on the window's corner.
    m_curselLeftRight->setX(m_curselLeftRight->x() + delta);
    // The scrolled distance is not kept: the content goes back to the window's start.
    m_targetRect.x = m_maskRect.x;
    placeContent();
    m_Vx = 0;
}

void ScrollKivra::setY(double value)
{
    double delta = value - m_maskRect.y;
    m_maskRect.y = value;
    m_scrollerMask->setY(value);
    m_mouseLocker->setY(value);
    m_curselLeftRight->setY(m_curselLeftRight->y() + delta);
    // As in setX(), the content returns to the window's start on this axis, and only this axis
    // loses its speed.
    m_targetRect.y = m_maskRect.y;
    placeContent();
    m_Vy = 0;
}

// Shared by the whole class and read in setUp(), so it affects only scrollers set up afterwards.
void ScrollKivra::showScrollEfect(bool value) { s_showScrollEfect = value; }

bool ScrollKivra::lastScrollEffect() { return s_showScrollEfect; }

}
