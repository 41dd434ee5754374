#pragma once

// The event type texts the runtime sends, declared once; every one of them is dispatched
// somewhere in platform/. App events declare theirs in their own packages.
namespace rt::EventType {

// Display tree and frames
inline constexpr char const* Added = "added";
inline constexpr char const* AddedToStage = "addedToStage";
inline constexpr char const* Removed = "removed";
inline constexpr char const* RemovedFromStage = "removedFromStage";
inline constexpr char const* EnterFrame = "enterFrame";
inline constexpr char const* Resize = "resize";

// Pointer, touch and gestures
inline constexpr char const* Click = "click";
inline constexpr char const* MouseDown = "mouseDown";
inline constexpr char const* MouseUp = "mouseUp";
inline constexpr char const* MouseMove = "mouseMove";
inline constexpr char const* MouseWheel = "mouseWheel";
inline constexpr char const* TouchBegin = "touchBegin";
inline constexpr char const* TouchMove = "touchMove";
inline constexpr char const* TouchEnd = "touchEnd";
inline constexpr char const* GesturePan = "gesturePan";
inline constexpr char const* GestureRotate = "gestureRotate";
inline constexpr char const* GestureZoom = "gestureZoom";

// Keys, focus and text
inline constexpr char const* KeyDown = "keyDown";
inline constexpr char const* KeyUp = "keyUp";
inline constexpr char const* FocusIn = "focusIn";
inline constexpr char const* FocusOut = "focusOut";
inline constexpr char const* Change = "change";

// Timers
inline constexpr char const* Timer = "timer";
inline constexpr char const* TimerComplete = "timerComplete";

// Loading, I/O and network
inline constexpr char const* Complete = "complete";
inline constexpr char const* Close = "close";
inline constexpr char const* IoError = "ioError";

// Application, device and media
inline constexpr char const* Activate = "activate";
inline constexpr char const* Deactivate = "deactivate";

}
