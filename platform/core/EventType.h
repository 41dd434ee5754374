#pragma once

// The event type texts the runtime sends, declared once; every one of them is dispatched
// somewhere in platform/. App events declare theirs in their own packages.
namespace rt::EventType {

// Display tree and frames
inline constexpr const char* Added = "added";
inline constexpr const char* AddedToStage = "addedToStage";
inline constexpr const char* Removed = "removed";
inline constexpr const char* RemovedFromStage = "removedFromStage";
inline constexpr const char* EnterFrame = "enterFrame";
inline constexpr const char* Resize = "resize";

// Pointer, touch and gestures
inline constexpr const char* Click = "click";
inline constexpr const char* MouseDown = "mouseDown";
inline constexpr const char* MouseUp = "mouseUp";
inline constexpr const char* MouseMove = "mouseMove";
inline constexpr const char* MouseWheel = "mouseWheel";
inline constexpr const char* TouchBegin = "touchBegin";
inline constexpr const char* TouchMove = "touchMove";
inline constexpr const char* TouchEnd = "touchEnd";
inline constexpr const char* GesturePan = "gesturePan";
inline constexpr const char* GestureRotate = "gestureRotate";
inline constexpr const char* GestureZoom = "gestureZoom";

// Keys, focus and text
inline constexpr const char* KeyDown = "keyDown";
inline constexpr const char* KeyUp = "keyUp";
inline constexpr const char* FocusIn = "focusIn";
inline constexpr const char* FocusOut = "focusOut";
inline constexpr const char* Change = "change";

// Timers
inline constexpr const char* Timer = "timer";
inline constexpr const char* TimerComplete = "timerComplete";

// Loading, I/O and network
inline constexpr const char* Complete = "complete";
inline constexpr const char* Close = "close";
inline constexpr const char* IoError = "ioError";

// Application, device and media
inline constexpr const char* Activate = "activate";
inline constexpr const char* Deactivate = "deactivate";

}
