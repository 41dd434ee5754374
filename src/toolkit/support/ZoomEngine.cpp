/*
 * Turns stage touches into pinch zoom and pan for registered display objects. The first successful
 * zoomAct hooks the stage. From then on the touch handlers keep the finger list and announce
 * starts and ends, while anim, once per frame, derives one pan delta and one scale ratio from that
 * list and passes them to step for each target under the gesture's centre. Callbacks and stage
 * listeners run in the middle of this and may change the target list, so entries are found again
 * after them.
 */
#include "src/toolkit/support/ZoomEngine.h"

#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"
#include "platform/core/Number.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TouchEvent.h"

#include <algorithm>
#include <cmath>

namespace app {

// Without a stage or gesture events the call changes nothing. A second call for the same object
// reuses its entry and removal listener, reads scale and home position afresh and lifts the lock.
// monitorRectangle must be set, as step dereferences it.
void ZoomEngine::zoomAct(std::shared_ptr<rt::DisplayObject> const& target, Registration registration)
{
    rt::Stage* stage = target->stage();
    if (!stage || !stage->input().support().gestureEvents)
        return;
    if (!m_stage)
        start(*stage);
    int index = find(*target);
    if (index < 0) {
        m_targets.push_back({});
        index = static_cast<int>(m_targets.size()) - 1;
        m_targets[index].object = target;
        rt::DisplayObject* object = target.get();
        m_targets[index].removed = target->addEventListener(
            rt::EventType::RemovedFromStage, [this, object](rt::Event&) { unLoaded(*object); });
    }
    Target& entry = m_targets[index];
    entry.onZoomed = registration.onZoomed ? std::move(registration.onZoomed) : [] {};
    entry.onZoomEnded = registration.onZoomEnds ? std::move(registration.onZoomEnds) : [] {};
    entry.currentScale = entry.targetedScale = target->scaleX();
    entry.myMaxZoom = std::isnan(registration.MaxZoom) ? maxZoom : registration.MaxZoom;
    entry.lock = false;
    entry.stageRectangle = m_kind == Kind::zoomer2
        ? std::make_shared<rt::Rectangle const>(*registration.monitorRectangle)
        : registration.monitorRectangle;
    entry.MoveOnlyWithTwoFinger = registration.moveOnlyWithTwoFinger;
    // The home position: the current and target offsets below are measured from it, in the
    // parent's coordinates.
    entry.firstPoint = { target->x(), target->y() };
    entry.currentX = entry.currentY = entry.targetX = entry.targetY = 0;
}

// The class's first registration hooks the stage for the rest of the run.
void ZoomEngine::start(rt::Stage& stage)
{
    m_stage = &stage;
    stage.input().setInputMode(rt::InputMode::TouchPoint);
    m_stageHooks.push_back(
        stage.addEventListener(rt::EventType::Deactivate, [this](rt::Event&) { m_touchPoints.clear(); }));
    m_stageHooks.push_back(stage.addEventListener(rt::EventType::TouchBegin, [this](rt::Event& event) {
        if (auto* touch = dynamic_cast<rt::TouchEvent*>(&event))
            touchBegin(*touch);
    }));
    m_stageHooks.push_back(stage.addEventListener(rt::EventType::TouchMove, [this](rt::Event& event) {
        if (auto* touch = dynamic_cast<rt::TouchEvent*>(&event))
            touchMove(*touch);
    }));
    m_stageHooks.push_back(stage.addEventListener(rt::EventType::TouchEnd, [this](rt::Event& event) {
        if (auto* touch = dynamic_cast<rt::TouchEvent*>(&event))
            touchEnd(*touch);
    }));
    m_stageHooks.push_back(stage.addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { anim(); }));
}

std::vector<TouchData>::iterator ZoomEngine::touchById(int id)
{
    return std::find_if(
        m_touchPoints.begin(), m_touchPoints.end(), [id](TouchData const& touch) { return touch.ID == id; });
}

void ZoomEngine::touchBegin(rt::TouchEvent& event)
{
    // A begin for a finger still listed means its end was missed (input went elsewhere).
    if (auto stale = touchById(event.touchPointId()); stale != m_touchPoints.end())
        m_touchPoints.erase(stale);
    // New fingers go to the end, so the list stays in order of arrival, by which anim chooses the
    // pinching pair.
    m_touchPoints.emplace_back(event.touchPointId(), event.stageX(), event.stageY());
    if (m_touchPoints.size() >= 2)
        send(EVENT_ZOOM_STARTS);
}

void ZoomEngine::touchMove(rt::TouchEvent& event)
{
    auto touch = touchById(event.touchPointId());
    if (touch == m_touchPoints.end())
        return;
    touch->x = event.stageX();
    touch->y = event.stageY();
    // The marker moves at most once per frame: anim grants the permission and the first move uses
    // it up, while the coordinates above take each move.
    if (touch->debugTarget && touch->updatePermition)
        touch->debugTarget->setPosition({ touch->x, touch->y });
    touch->updatePermition = false;
}

void ZoomEngine::touchEnd(rt::TouchEvent& event)
{
    auto touch = touchById(event.touchPointId());
    if (touch == m_touchPoints.end())
        return;
    if (auto marker = touch->debugTarget; marker && marker->parent())
        marker->parent()->removeChild(*marker);
    m_touchPoints.erase(touch);
    // Going from three fingers to two keeps the gesture alive; two to one and one to none each
    // announce a stop.
    if (m_touchPoints.size() >= 2)
        return;
    send(EVENT_ZOOM_STOPED);
    // Copied first, because a callback may register or unregister targets and invalidate a loop
    // over m_targets.
    std::vector<std::function<void()>> ends;
    for (auto const& target : m_targets)
        ends.push_back(target.onZoomEnded);
    for (auto const& end : ends)
        end();
}

// Fingers lifted while the app-wide input mode was elsewhere sent no end; the platform's list
// of fingers down tells which ones are gone.
void ZoomEngine::forgetLiftedTouches()
{
    auto down = m_stage->input().touchPoints();
    std::erase_if(m_touchPoints, [&down](TouchData const& touch) {
        return std::none_of(
            down.begin(), down.end(), [&touch](rt::TouchPoint const& point) { return point.id == touch.ID; });
    });
}

void ZoomEngine::anim()
{
    if (!m_stage)
        return;
    forgetLiftedTouches();
    for (auto& touch : m_touchPoints)
        touch.updatePermition = true;

    // The gesture: the first two touches by arrival pinch and pan, one touch pans. The first
    // frame after the touch count changes neither moves nor zooms.
    rt::Point delta;
    double ratio = 1;
    int count = static_cast<int>(m_touchPoints.size());
    // When a second finger lands at x 300 beside one at 100, the centre jumps to 200. Comparing
    // the counts keeps that jump from becoming a pan of 100.
    bool sameCount = count == m_lastTouches;
    if (count >= 2) {
        rt::Point a { m_touchPoints[0].x, m_touchPoints[0].y };
        rt::Point b { m_touchPoints[1].x, m_touchPoints[1].y };
        double width = (b - a).length();
        // Fingers now 200 apart and 160 apart in the last frame give 1.25. An infinite last width
        // means there is no earlier pinch.
        if (std::isfinite(m_lastWidth) && sameCount)
            ratio = width / m_lastWidth;
        m_lastWidth = width;
        rt::Point centre = rt::Point::interpolate(a, b, 0.5);
        if (m_lastCenter.x != -1 && sameCount)
            delta = centre - m_lastCenter;
        m_lastCenter = centre;
    } else if (count == 1) {
        rt::Point centre { m_touchPoints[0].x, m_touchPoints[0].y };
        if (m_lastCenter.x != -1 && sameCount)
            delta = centre - m_lastCenter;
        m_lastCenter = centre;
    } else {
        m_lastWidth = std::numeric_limits<double>::infinity();
        m_lastCenter.x = -1;
    }
    m_lastTouches = count;

    // A copy of the objects, since step runs callbacks that can reshape m_targets; the lookup
    // below skips an object unregistered meanwhile.
    std::vector<std::shared_ptr<rt::DisplayObject>> targets;
    for (auto const& target : m_targets)
        targets.push_back(target.object);
    for (auto const& object : targets) {
        int index = find(*object);
        if (index >= 0 && isHit(m_targets[index], m_lastCenter))
            step(m_targets[index], delta, ratio);
    }
}

// Locked and off-stage targets refuse the gesture. For zoomer it is enough that the object's stage
// bounds contain the centre; zoomer2 also tests its monitor rectangle.
bool ZoomEngine::isHit(Target const& target, rt::Point centre) const
{
    if (target.lock || !target.object->stage())
        return false;
    if (!target.object->bounds(m_stage).containsPoint(centre))
        return false;
    if (m_kind == Kind::zoomer)
        return true;
    auto const* parent = target.object->parent();
    rt::Point corner = parent ? parent->localToGlobal(target.firstPoint) : target.firstPoint;
    double scale = Obj::getScale(parent);
    rt::Rectangle const& monitor = *target.stageRectangle;
    rt::Rectangle onStage((monitor.x + corner.x) * scale, (monitor.y + corner.y) * scale,
        monitor.width * scale, monitor.height * scale);
    return onStage.containsPoint(centre);
}

void ZoomEngine::step(Target& entry, rt::Point delta, double ratio)
{
    // Callbacks may unregister targets: look the target up again after each one.
    std::shared_ptr<rt::DisplayObject> object = entry.object;
    Target* target = &entry;
    // Runs a copy, because the callback may erase the entry that owns the original. The entry may
    // then sit elsewhere in the vector, so target is looked up again; false means it is gone and
    // step must stop.
    auto call = [this, &object, &target](std::function<void()> const& callback) {
        auto copy = callback;
        copy();
        int index = find(*object);
        target = index >= 0 ? &m_targets[index] : nullptr;
        return target != nullptr;
    };
    if (m_kind == Kind::zoomer && !call(target->onZoomed))
        return;
    bool panAllowed = m_kind == Kind::zoomer || !target->MoveOnlyWithTwoFinger || m_touchPoints.size() >= 2;
    if (XmoveActive && panAllowed) {
        target->targetX += delta.x;
        if (m_kind == Kind::zoomer2 && !call(target->onZoomed))
            return;
    }
    if (YmoveActive && panAllowed) {
        target->targetY += delta.y;
        if (m_kind == Kind::zoomer2 && !call(target->onZoomed))
            return;
    }
    double largest = m_kind == Kind::zoomer2 ? target->myMaxZoom : maxZoom;
    // With both axes on, scaling works even if scaleActivate is off; the flag counts only once an
    // axis is switched off. The inner max keeps the upper bound from falling below minZoom, as
    // std::clamp requires.
    if ((XmoveActive && YmoveActive) || scaleActivate)
        target->targetedScale
            = std::clamp(target->targetedScale * ratio, minZoom, std::max(minZoom, largest));

    // The point under the gesture's centre stays under it.
    auto const* parent = object->parent();
    if (ratio != 1 && target->targetedScale != target->currentScale) {
        // r is the change left after the limits. Under an unscaled parent, an origin at 100, a
        // centre at 300 and r 1.5 shift by -100: the origin lands at 0 and its distance to the
        // centre grows from 200 to 300. Both offsets shift, so this part is not eased.
        double r = target->targetedScale / target->currentScale;
        rt::Point aimed { target->firstPoint.x + target->targetX, target->firstPoint.y + target->targetY };
        rt::Point p = parent ? parent->localToGlobal(aimed) : aimed;
        double shiftX = (p.x - m_lastCenter.x) * (r - 1);
        double shiftY = (p.y - m_lastCenter.y) * (r - 1);
        target->currentX += shiftX;
        target->targetX += shiftX;
        target->currentY += shiftY;
        target->targetY += shiftY;
    }

    // The scaled target keeps the monitor rectangle covered.
    rt::Rectangle const& monitor = *target->stageRectangle;
    double s = target->targetedScale;
    double mx = monitor.x - target->firstPoint.x;
    double my = monitor.y - target->firstPoint.y;
    // With monitor.x and home at 0, width 400 and scale 2, the offset may run from -400 to 0. At
    // scale 1 the range is a single point, so an unzoomed target cannot be panned. The bounds are
    // in order only for s of 1 or more.
    auto clampX = [&](double value) { return std::clamp(value, mx - monitor.width * (s - 1), mx); };
    auto clampY = [&](double value) { return std::clamp(value, my - monitor.height * (s - 1), my); };
    target->currentX = clampX(target->currentX);
    target->targetX = clampX(target->targetX);
    target->currentY = clampY(target->currentY);
    target->targetY = clampY(target->targetY);

    // With animV 2 each frame covers half the remaining way: 100 to go leaves 50, then 25. The
    // offset keeps its fraction; only the placed position is rounded.
    target->currentX += (target->targetX - target->currentX) / animV;
    target->currentY += (target->targetY - target->currentY) / animV;
    rt::Point placed { target->firstPoint.x + rt::roundHalfUp(target->currentX),
        target->firstPoint.y + rt::roundHalfUp(target->currentY) };
    // Plain panning announces a start too, on each frame that moves the target by more than one
    // unit on an axis.
    if (std::abs(placed.x - object->x()) > 1 || std::abs(placed.y - object->y()) > 1) {
        send(EVENT_ZOOM_STARTS);
        if (find(*object) < 0)
            return;
        target = &m_targets[find(*object)];
    }
    object->setPosition(placed);
    if (m_kind == Kind::zoomer2 && target->currentScale != target->targetedScale && !call(target->onZoomed))
        return;
    target->currentScale = target->targetedScale;
    object->setScaleX(target->currentScale);
    object->setScaleY(target->currentScale);
}

// Goes to scale 1, whatever the scale at registration, and lifts the lock without running
// callbacks. zoomer leaves the object where it is until a later step, while zoomer2 moves it home
// now.
void ZoomEngine::resetZoom(rt::DisplayObject const& target)
{
    int index = find(target);
    if (index < 0)
        return;
    Target& entry = m_targets[index];
    entry.currentX = entry.currentY = entry.targetX = entry.targetY = 0;
    entry.lock = false;
    entry.currentScale = entry.targetedScale = 1;
    entry.object->setScaleX(1);
    entry.object->setScaleY(1);
    if (m_kind == Kind::zoomer2)
        entry.object->setPosition(entry.firstPoint);
}

void ZoomEngine::lockTarget(rt::DisplayObject const& target, bool locked)
{
    if (int index = find(target); index >= 0)
        m_targets[index].lock = locked;
}

// Ends the registration. The finger list is shared, so clearing it also cuts short a gesture on
// other targets: fingers still down count again only after a new touch begin.
void ZoomEngine::unLoaded(rt::DisplayObject const& target)
{
    int index = find(target);
    if (index < 0)
        return;
    m_touchPoints.clear();
    m_targets.erase(m_targets.begin() + index);
}

void ZoomEngine::send(char const* type)
{
    if (m_stage)
        m_stage->dispatchEvent(rt::Event(type, { .bubbles = true }));
}

int ZoomEngine::find(rt::DisplayObject const& target) const
{
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        if (m_targets[i].object.get() == &target)
            return static_cast<int>(i);
    }
    return -1;
}

}
