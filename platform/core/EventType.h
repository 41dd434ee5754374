#pragma once

// The runtime's built-in event type texts, declared once. App events declare theirs in
// their own packages.
namespace rt::EventType {

// Display tree and frames
inline constexpr const char* Added = "added";
inline constexpr const char* AddedToStage = "addedToStage";
inline constexpr const char* Removed = "removed";
inline constexpr const char* RemovedFromStage = "removedFromStage";
inline constexpr const char* EnterFrame = "enterFrame";
inline constexpr const char* ExitFrame = "exitFrame";
inline constexpr const char* FrameConstructed = "frameConstructed";
inline constexpr const char* Render = "render";
inline constexpr const char* Resize = "resize";
inline constexpr const char* FullScreen = "fullScreen";

// Pointer, touch and gestures
inline constexpr const char* Click = "click";
inline constexpr const char* DoubleClick = "doubleClick";
inline constexpr const char* MouseDown = "mouseDown";
inline constexpr const char* MouseUp = "mouseUp";
inline constexpr const char* MouseMove = "mouseMove";
inline constexpr const char* MouseOver = "mouseOver";
inline constexpr const char* MouseOut = "mouseOut";
inline constexpr const char* RollOver = "rollOver";
inline constexpr const char* RollOut = "rollOut";
inline constexpr const char* MouseWheel = "mouseWheel";
inline constexpr const char* ReleaseOutside = "releaseOutside";
inline constexpr const char* TouchBegin = "touchBegin";
inline constexpr const char* TouchMove = "touchMove";
inline constexpr const char* TouchEnd = "touchEnd";
inline constexpr const char* TouchTap = "touchTap";
inline constexpr const char* TouchOver = "touchOver";
inline constexpr const char* TouchOut = "touchOut";
inline constexpr const char* TouchRollOver = "touchRollOver";
inline constexpr const char* TouchRollOut = "touchRollOut";
inline constexpr const char* GesturePan = "gesturePan";
inline constexpr const char* GestureRotate = "gestureRotate";
inline constexpr const char* GestureZoom = "gestureZoom";
inline constexpr const char* GestureSwipe = "gestureSwipe";
inline constexpr const char* GestureTwoFingerTap = "gestureTwoFingerTap";

// Keys, focus and text
inline constexpr const char* KeyDown = "keyDown";
inline constexpr const char* KeyUp = "keyUp";
inline constexpr const char* FocusIn = "focusIn";
inline constexpr const char* FocusOut = "focusOut";
inline constexpr const char* Change = "change";
inline constexpr const char* TextInput = "textInput";
inline constexpr const char* Scroll = "scroll";
inline constexpr const char* SoftKeyboardActivate = "softKeyboardActivate";
inline constexpr const char* SoftKeyboardActivating = "softKeyboardActivating";
inline constexpr const char* SoftKeyboardDeactivate = "softKeyboardDeactivate";

// Timers
inline constexpr const char* Timer = "timer";
inline constexpr const char* TimerComplete = "timerComplete";

// Loading, I/O and network
inline constexpr const char* Open = "open";
inline constexpr const char* Progress = "progress";
inline constexpr const char* Complete = "complete";
inline constexpr const char* Cancel = "cancel";
inline constexpr const char* Close = "close";
inline constexpr const char* Select = "select";
inline constexpr const char* IoError = "ioError";
inline constexpr const char* SecurityError = "securityError";
inline constexpr const char* AsyncError = "asyncError";
inline constexpr const char* HttpStatus = "httpStatus";
inline constexpr const char* HttpResponseStatus = "httpResponseStatus";
inline constexpr const char* Status = "status";
inline constexpr const char* NetStatus = "netStatus";
inline constexpr const char* Init = "init";
inline constexpr const char* Unload = "unload";
inline constexpr const char* Result = "result";
inline constexpr const char* Error = "error";

// Application, device and media
inline constexpr const char* Activate = "activate";
inline constexpr const char* Deactivate = "deactivate";
inline constexpr const char* Invoke = "invoke";
inline constexpr const char* Exiting = "exiting";
inline constexpr const char* Update = "update";
inline constexpr const char* LocationChange = "locationChange";
inline constexpr const char* LocationChanging = "locationChanging";
inline constexpr const char* SoundComplete = "soundComplete";
inline constexpr const char* ID3 = "id3";

}
