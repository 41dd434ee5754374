#pragma once

#include "platform/display/Forward.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"
#include "platform/display/TransformGestureEvent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace rt {

// What raw multi-touch input the app asks for; one setting for the whole app.
enum class InputMode { None, TouchPoint, Gesture };

// One finger on the screen, in stage units.
struct TouchPoint {
    int id;
    Point point;
};

// What a wheel notch stands for while the input mode is Gesture (a desktop's stand-in for two
// fingers).
enum class WheelGesture { Zoom, Rotate };

// What the device reports it can deliver.
struct InputSupport {
    bool touchEvents { false };
    bool gestureEvents { false };
    int maxTouchPoints { 0 };
};

// Turns the backend's input into events on the display tree; tests call it directly to
// inject input. Points are in stage units (a backend converts screen pixels with
// Stage::screenToStage) and every event is stamped with the loop's clock.
//  - Pointer: press, move and release go to the object that takes pointer input under the
//    point (the stage when nothing does) and bubble; a release on the object that took the
//    press also sends "click" to it.
//  - Touch: the first finger down also drives the pointer; touch events are sent only while
//    the input mode is TouchPoint, gesture events only while it is Gesture. In Gesture mode two
//    fingers moving make pan, zoom and rotate steps (Begin, Update, End) for the object under
//    their midpoint when the gesture began, as a phone's gesture recogniser does.
//  - Keys go to the focused object and bubble to the stage, where app-wide listeners hear them
//    by priority; keyDown answers whether the platform's default for the key should happen.
class StageInput {
public:
    explicit StageInput(Stage& stage);

    InputMode inputMode() const { return m_mode; }
    void setInputMode(InputMode mode) { m_mode = mode; }
    InputSupport const& support() const { return m_support; }
    void setSupport(InputSupport support) { m_support = support; }

    void pointerDown(Point stagePoint);
    void pointerMove(Point stagePoint);
    void pointerUp(Point stagePoint);
    void wheel(Point stagePoint, int delta);
    Point pointerPosition() const { return m_pointer; }
    bool isPointerDown() const { return m_pointerDown; }

    void touchBegin(int id, Point stagePoint);
    void touchMove(int id, Point stagePoint);
    void touchEnd(int id, Point stagePoint);
    int touchCount() const { return static_cast<int>(m_touches.size()); }
    // The fingers down now, in the order they landed, whatever the input mode.
    std::span<TouchPoint const> touchPoints() const { return m_touches; }

    // One step of a two-finger gesture ("gesturePan", "gestureZoom" or "gestureRotate").
    void gesture(char const* type, TransformGestureEvent::Data data);
    // Wheel notches as one whole gesture at the point (begin, one step, end) for the object
    // under it, while the input mode is Gesture: a notch zooms by `wheelZoomStep` or turns by
    // `wheelTurnStep` degrees; turning the wheel towards the user shrinks or turns back.
    void wheelAsGesture(Point stagePoint, int delta, WheelGesture kind);
    static constexpr double wheelZoomStep = 1.1;
    static constexpr double wheelTurnStep = 15;

    bool keyDown(uint32_t keyCode, uint32_t charCode = 0);
    bool keyUp(uint32_t keyCode, uint32_t charCode = 0);

    // The object a press at this point would go to: the front-most one that takes pointer
    // input, following each object's own switch and its containers' switches for children.
    std::shared_ptr<InteractiveObject> pointerTargetAt(Point stagePoint) const;

    void startDrag(Sprite& sprite, DragOptions options);
    void stopDrag(Sprite& sprite);

private:
    struct TwoFingers {
        Point centre;
        double distance { 0 };
        double angle { 0 };
    };
    struct Drag {
        std::weak_ptr<DisplayObject> sprite;
        DragOptions options;
        Point offset;
    };

    void sendMouse(char const* type, InteractiveObject& target, Point stagePoint, int delta = 0);
    void sendTouch(char const* type, int id, Point stagePoint);
    bool sendKey(char const* type, uint32_t keyCode, uint32_t charCode);
    void followDrag();
    std::optional<TwoFingers> firstTwoFingers() const;
    void recogniseGesture();
    void endGesture();
    void sendGestureStep(GesturePhase phase, TwoFingers const& after, TwoFingers const& before);
    double now() const;

    Stage& m_stage;
    InputMode m_mode { InputMode::None };
    InputSupport m_support;
    Point m_pointer;
    bool m_pointerDown { false };
    std::weak_ptr<InteractiveObject> m_pressTarget;
    std::vector<TouchPoint> m_touches;
    int m_primaryTouch { -1 };
    std::optional<TwoFingers> m_lastFingers;
    bool m_gestureStarted { false };
    std::weak_ptr<InteractiveObject> m_gestureTarget;
    Drag m_drag;
};

}
