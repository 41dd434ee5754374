/*
 * Turns pointer, touch, wheel and key input into events for objects in the display tree. A hit
 * test walks the tree from front to back for the object that takes a point and falls back to the
 * stage. The first finger also acts as the pointer, after its touch event has gone out, and the
 * first two fingers are compared with their last measured state to give gesture steps. Press
 * target, gesture target and dragged sprite are held weakly and looked up again before use,
 * because listeners may remove objects between events.
 */
#include "platform/display/StageInput.h"

#include "platform/core/EventType.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

// Finds the object that takes a press, walking each container's children front to back.
class PointerPicker {
public:
    // Miss lets the search go on to what lies behind. Content stops it without a taker, so that
    // the enclosing container can claim the hit. Target carries the object that takes the input.
    struct Hit {
        enum class Kind { Miss, Content, Target } kind { Kind::Miss };
        std::shared_ptr<InteractiveObject> target;
    };

    static Hit pick(DisplayObjectContainer const& container, Point local, Point global)
    {
        auto const& boxes = container.childBounds();
        // Later children are drawn in front, so the walk runs backwards. The boxes share their
        // index with m_children and are in the container's own coordinates, which lets a child be
        // ruled out before its inverse matrix is applied.
        for (std::size_t i = boxes.size(); i-- > 0;) {
            if (!containsInclusive(boxes[i], local))
                continue;
            auto const& child = container.m_children[i];
            DisplayObject const& object = *child;
            // Masks are tested with the global point, while boxes and content use local ones; that
            // is why both points travel down the recursion.
            if (!object.m_visible || object.isMask() || !object.maskAllows(global))
                continue;
            Point childLocal = object.m_inverse.transformPoint(local);
            Hit hit = pickObject(child, childLocal, global);
            if (hit.kind != Hit::Kind::Miss)
                return hit;
        }
        // The container's own content lies behind its children, so it is tested after them.
        if (container.hitTestContent(local))
            return { Hit::Kind::Content, nullptr };
        return {};
    }

private:
    static bool containsInclusive(Rectangle const& box, Point p)
    {
        // An empty box is refused first, since the inclusive comparisons would otherwise accept a
        // point lying exactly on a box of no size.
        return !box.isEmpty() && p.x >= box.left() && p.x <= box.right() && p.y >= box.top()
            && p.y <= box.bottom();
    }

    static std::shared_ptr<InteractiveObject> asTarget(std::shared_ptr<DisplayObject> const& object)
    {
        auto interactive = std::dynamic_pointer_cast<InteractiveObject>(object);
        return interactive && interactive->mouseEnabled() ? interactive : nullptr;
    }

    // A hit on plain content inside a container goes to the container when it takes pointer
    // input; otherwise the point passes on to what lies behind.
    static Hit pickObject(std::shared_ptr<DisplayObject> const& object, Point local, Point global)
    {
        if (!object->isContainer()) {
            if (!object->hitTestContent(local))
                return {};
            if (!object->isInteractive())
                return { Hit::Kind::Content, nullptr };
            auto target = asTarget(object);
            // An interactive object with its mouse switch off gives a miss, not content, so the
            // point passes through it to whatever lies behind.
            return target ? Hit { Hit::Kind::Target, target } : Hit {};
        }
        auto& container = static_cast<DisplayObjectContainer const&>(*object);
        // With its children switched off, the container answers for the whole subtree: a hit on
        // some descendant counts as a hit on the container itself.
        if (!container.mouseChildren()) {
            if (!container.subtreeHits(local, global))
                return {};
            auto target = asTarget(object);
            return target ? Hit { Hit::Kind::Target, target } : Hit {};
        }
        Hit inner = pick(container, local, global);
        // A miss or a target found further down is final. Content is offered to this container,
        // and if it refuses, the point passes on behind it.
        if (inner.kind != Hit::Kind::Content)
            return inner;
        auto target = asTarget(object);
        return target ? Hit { Hit::Kind::Target, target } : Hit {};
    }
};

StageInput::StageInput(Stage& stage)
    : m_stage(stage)
{
}

double StageInput::now() const { return m_stage.loop().now(); }

std::shared_ptr<InteractiveObject> StageInput::pointerTargetAt(Point stagePoint) const
{
    // The stage keeps its default transform, so one point serves as both local and global. Content
    // and Miss at this level both end with the stage as target.
    PointerPicker::Hit hit = PointerPicker::pick(m_stage, stagePoint, stagePoint);
    if (hit.target)
        return hit.target;
    return std::static_pointer_cast<InteractiveObject>(m_stage.strongReference());
}

void StageInput::sendMouse(char const* type, InteractiveObject& target, Point stagePoint, int delta)
{
    MouseEvent event(type,
        { .stage = stagePoint,
            .local = target.globalToLocal(stagePoint),
            .delta = delta,
            .buttonDown = m_pointerDown,
            .timestamp = now() });
    target.dispatchEvent(event);
}

void StageInput::pointerDown(Point stagePoint)
{
    m_pointer = stagePoint;
    // Set before the event is built, so that mouseDown reports the button as down; pointerUp()
    // likewise clears it before mouseUp.
    m_pointerDown = true;
    auto target = pointerTargetAt(stagePoint);
    m_pressTarget = target;
    if (target)
        sendMouse(EventType::MouseDown, *target, stagePoint);
}

void StageInput::pointerMove(Point stagePoint)
{
    m_pointer = stagePoint;
    // The dragged sprite moves first, so the hit test below sees it in its new place.
    followDrag();
    if (auto target = pointerTargetAt(stagePoint))
        sendMouse(EventType::MouseMove, *target, stagePoint);
}

void StageInput::pointerUp(Point stagePoint)
{
    m_pointer = stagePoint;
    m_pointerDown = false;
    auto target = pointerTargetAt(stagePoint);
    auto pressed = m_pressTarget.lock();
    // Cleared before listeners run, so a press made from inside a mouseUp listener is not wiped
    // out afterwards.
    m_pressTarget.reset();
    if (!target)
        return;
    sendMouse(EventType::MouseUp, *target, stagePoint);
    // A click needs press and release on the same object, and that object must still be on this
    // stage after its mouseUp listeners have run.
    if (pressed == target && target->stage() == &m_stage)
        sendMouse(EventType::Click, *target, stagePoint);
}

void StageInput::wheel(Point stagePoint, int delta)
{
    m_pointer = stagePoint;
    if (auto target = pointerTargetAt(stagePoint))
        sendMouse(EventType::MouseWheel, *target, stagePoint, delta);
}

void StageInput::sendTouch(char const* type, int id, Point stagePoint)
{
    if (m_mode != InputMode::TouchPoint)
        return;
    // The target is found afresh for each touch event, so a finger that slides off an object ends
    // its touch on whatever is under it then.
    auto target = pointerTargetAt(stagePoint);
    if (!target)
        return;
    TouchEvent event(type,
        { .touchPointId = id,
            .isPrimaryTouchPoint = id == m_primaryTouch,
            .stage = stagePoint,
            .local = target->globalToLocal(stagePoint),
            .timestamp = now() });
    target->dispatchEvent(event);
}

void StageInput::touchBegin(int id, Point stagePoint)
{
    bool known
        = std::any_of(m_touches.begin(), m_touches.end(), [id](TouchPoint const& t) { return t.id == id; });
    // A second begin for a finger already down is dropped, which keeps the ids in m_touches
    // unique.
    if (known)
        return;
    m_touches.push_back({ id, stagePoint });
    // The pointer is given out only when a finger lands on an empty screen. If finger 7 lands,
    // then 8, and 7 lifts, neither 8 nor a newly landed 9 drives the pointer until the screen is
    // empty again.
    if (m_touches.size() == 1)
        m_primaryTouch = id;
    // The starting measure for the two-finger gesture; the first move is compared with it.
    if (m_touches.size() == 2)
        m_lastFingers = firstTwoFingers();
    sendTouch(EventType::TouchBegin, id, stagePoint);
    if (id == m_primaryTouch)
        pointerDown(stagePoint);
}

void StageInput::touchMove(int id, Point stagePoint)
{
    auto touch
        = std::find_if(m_touches.begin(), m_touches.end(), [id](TouchPoint const& t) { return t.id == id; });
    if (touch == m_touches.end())
        return;
    // Stored before the event goes out, and the iterator is not used afterwards, because a
    // listener could change m_touches.
    touch->point = stagePoint;
    sendTouch(EventType::TouchMove, id, stagePoint);
    recogniseGesture();
    if (id == m_primaryTouch)
        pointerMove(stagePoint);
}

void StageInput::touchEnd(int id, Point stagePoint)
{
    auto touch
        = std::find_if(m_touches.begin(), m_touches.end(), [id](TouchPoint const& t) { return t.id == id; });
    if (touch == m_touches.end())
        return;
    m_touches.erase(touch);
    if (m_touches.size() < 2)
        endGesture();
    else
        m_lastFingers = firstTwoFingers();
    sendTouch(EventType::TouchEnd, id, stagePoint);
    // The primary id is dropped after the touch event, which still has to report this finger as
    // the primary one.
    if (id == m_primaryTouch) {
        m_primaryTouch = -1;
        pointerUp(stagePoint);
    }
}

void StageInput::gesture(char const* type, TransformGestureEvent::Data data)
{
    if (m_mode != InputMode::Gesture)
        return;
    auto target = pointerTargetAt(data.stage);
    if (!target)
        return;
    // Local point and time are filled in here, replacing whatever the caller put in them.
    data.local = target->globalToLocal(data.stage);
    data.timestamp = now();
    target->dispatchEvent(TransformGestureEvent(type, data));
}

void StageInput::wheelAsGesture(Point stagePoint, int delta, WheelGesture kind)
{
    if (m_mode != InputMode::Gesture || delta == 0)
        return;
    auto target = pointerTargetAt(stagePoint);
    if (!target)
        return;
    TransformGestureEvent::Data rest {
        .stage = stagePoint, .local = target->globalToLocal(stagePoint), .timestamp = now()
    };
    TransformGestureEvent::Data step = rest;
    if (kind == WheelGesture::Zoom)
        step.scaleX = step.scaleY = std::pow(wheelZoomStep, delta);
    else
        step.rotation = wheelTurnStep * delta;
    rest.phase = GesturePhase::Begin;
    step.phase = GesturePhase::Update;
    TransformGestureEvent::Data end = rest;
    end.phase = GesturePhase::End;
    // Nine events go out, three types for each of three phases. The target is looked up once, so
    // they reach the same object even if a listener moves it.
    for (auto const& data : { rest, step, end }) {
        for (char const* type : { EventType::GesturePan, EventType::GestureZoom, EventType::GestureRotate })
            target->dispatchEvent(TransformGestureEvent(type, data));
    }
}

std::optional<StageInput::TwoFingers> StageInput::firstTwoFingers() const
{
    if (m_touches.size() < 2)
        return std::nullopt;
    Point a = m_touches[0].point, b = m_touches[1].point;
    Point span = b - a;
    return TwoFingers { Point::interpolate(a, b, 0.5), span.length(),
        std::atan2(span.y, span.x) * 180 / std::numbers::pi };
}

void StageInput::recogniseGesture()
{
    auto fingers = firstTwoFingers();
    if (!fingers || !m_lastFingers)
        return;
    TwoFingers before = *m_lastFingers;
    // Updated in every input mode, so switching to Gesture while two fingers are down starts from
    // where they are, not from where they landed.
    m_lastFingers = fingers;
    if (m_mode != InputMode::Gesture)
        return;
    GesturePhase phase = m_gestureStarted ? GesturePhase::Update : GesturePhase::Begin;
    if (!m_gestureStarted) {
        m_gestureStarted = true;
        // The target is picked at the midpoint before this move and then kept, so the gesture
        // stays with its object when the fingers drift off it.
        m_gestureTarget = pointerTargetAt(before.centre);
    }
    sendGestureStep(phase, *fingers, before);
}

void StageInput::endGesture()
{
    // Passing the same measure twice gives a closing step with no offset, a scale of 1 and no
    // turn.
    if (m_gestureStarted && m_lastFingers && m_mode == InputMode::Gesture)
        sendGestureStep(GesturePhase::End, *m_lastFingers, *m_lastFingers);
    m_gestureStarted = false;
    m_lastFingers.reset();
    m_gestureTarget.reset();
}

void StageInput::sendGestureStep(GesturePhase phase, TwoFingers const& after, TwoFingers const& before)
{
    auto target = m_gestureTarget.lock();
    if (!target || target->stage() != &m_stage)
        return;
    // Two fingers on the same point have no distance to divide by, so that step keeps the scale at
    // 1.
    double scale = before.distance > 0 ? after.distance / before.distance : 1;
    // Takes the short way round where angles wrap: from 170 to -170 degrees the difference is
    // -340, which becomes a turn of 20.
    double turn = std::remainder(after.angle - before.angle, 360.0);
    TransformGestureEvent::Data step { .phase = phase,
        .stage = after.centre,
        .local = target->globalToLocal(after.centre),
        .offsetX = after.centre.x - before.centre.x,
        .offsetY = after.centre.y - before.centre.y,
        .scaleX = scale,
        .scaleY = scale,
        .rotation = turn,
        .timestamp = now() };
    for (char const* type : { EventType::GesturePan, EventType::GestureZoom, EventType::GestureRotate }) {
        TransformGestureEvent event(type, step);
        target->dispatchEvent(event);
    }
}

bool StageInput::sendKey(char const* type, uint32_t keyCode, uint32_t charCode)
{
    InteractiveObject* focused = m_stage.focus();
    // focus() gives null once the focused object has left the stage, and keys then go to the stage
    // directly.
    EventDispatcher& target = focused ? static_cast<EventDispatcher&>(*focused) : m_stage;
    return target.dispatchEvent(
        KeyboardEvent(type, { .keyCode = keyCode, .charCode = charCode, .timestamp = now() }));
}

bool StageInput::keyDown(uint32_t keyCode, uint32_t charCode)
{
    return sendKey(EventType::KeyDown, keyCode, charCode);
}

bool StageInput::keyUp(uint32_t keyCode, uint32_t charCode)
{
    return sendKey(EventType::KeyUp, keyCode, charCode);
}

void StageInput::startDrag(Sprite& sprite, DragOptions options)
{
    Point origin
        = sprite.parent() ? sprite.parent()->localToGlobal(sprite.matrix().transformPoint({})) : Point {};
    // The offset keeps the grabbed spot under the pointer: origin (100, 50) and pointer (110, 60)
    // give (-10, -10), so a move to (200, 100) puts the origin at (190, 90). With lockCenter the
    // origin jumps to the pointer. A new drag replaces the one before.
    m_drag = { sprite.strongReference(), options, options.lockCenter ? Point {} : origin - m_pointer };
    followDrag();
}

void StageInput::stopDrag(Sprite& sprite)
{
    // Stopping a sprite that is not the one being dragged leaves the current drag alone.
    if (m_drag.sprite.lock().get() == &sprite)
        m_drag = {};
}

void StageInput::followDrag()
{
    auto sprite = m_drag.sprite.lock();
    // The drag is kept while the sprite is off the stage and resumes if it comes back.
    if (!sprite || sprite->stage() != &m_stage)
        return;
    Point global = m_pointer + m_drag.offset;
    Point position = sprite->parent() ? sprite->parent()->globalToLocal(global) : global;
    if (auto const& limits = m_drag.options.limits) {
        // Limits are in the parent's coordinates, hence after the conversion. The inner max
        // satisfies clamp's need for low <= high: with left 50 and right 30, x is held at 50.
        position.x = std::clamp(position.x, limits->left(), std::max(limits->left(), limits->right()));
        position.y = std::clamp(position.y, limits->top(), std::max(limits->top(), limits->bottom()));
    }
    sprite->setPosition(position);
}

}
