#pragma once

#include "platform/core/EventLoop.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/StageInput.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rt {

// ShowAll shows the design scaled uniformly to fit the screen and centred, so a screen of
// another aspect shows extra room on two opposite sides; NoScale shows it unscaled at the
// top left, the stage then being as large as the screen.
enum class StageScaleMode { ShowAll, NoScale };

struct Size {
    double width { 0 };
    double height { 0 };
    bool operator==(Size const&) const = default;
};

// The root of the display tree: the design and screen sizes, the scale mode, focus, pointer
// and key input (input()) and the frame phases on the loop (frame ticks, then timelines).
// The stage's own position, scale and rotation stay at their defaults. Make it with
// std::make_shared like every display object: input goes to the stage through its owner.
class Stage : public DisplayObjectContainer {
public:
    Stage(EventLoop& loop, Size design, Size screen);
    ~Stage() override;

    EventLoop& loop() const { return m_loop; }
    // Frames per second of the display (and of frame ticks).
    double frameRate() const { return EventLoop::frameRate; }
    StageInput& input() { return m_input; }
    StageInput const& input() const { return m_input; }

    Size designSize() const { return m_design; }
    // The app's area on the screen in pixels.
    Size screenSize() const { return m_screen; }
    // Sends "resize" when the size changed.
    void setScreenSize(Size screen);
    StageScaleMode scaleMode() const { return m_scaleMode; }
    void setScaleMode(StageScaleMode mode) { m_scaleMode = mode; }
    // The design size under ShowAll, the screen size under NoScale.
    double stageWidth() const;
    double stageHeight() const;

    // Stage units to screen pixels, and back.
    Matrix screenMatrix() const;
    Point screenToStage(Point screen) const;
    // The whole screen in stage units (under ShowAll it reaches beyond the design on two sides).
    Rectangle visibleArea() const;
    // The screen in design units, each side rounded to a whole unit (halves up).
    Size logicalSize() const;

    // Sends "activate" or "deactivate" when the app comes to the front or leaves it.
    void setActive(bool active);
    bool isActive() const { return m_active; }

    // The object that takes keys; "focusOut" and "focusIn" go to the old and the new one.
    InteractiveObject* focus() const;
    void setFocus(std::shared_ptr<InteractiveObject> const& object);

    // Asks for the stage to be drawn right after the input event being handled, before the
    // frame's own drawing; the backend that shows the stage answers it (see setRedrawHandler).
    void updateAfterEvent();
    // The backend's way to draw at once; none leaves requests to the next frame.
    void setRedrawHandler(std::function<void()> handler) { m_redrawHandler = std::move(handler); }
    // Requests made since the stage was made.
    std::uint64_t redrawRequests() const { return m_redrawRequests; }

    // Where a text field on this stage sends a link it was clicked on: the device's URL opener,
    // which the backend sets. Without one a link is traced and not opened.
    void setLinkOpener(std::function<void(std::string const& url)> opener)
    {
        m_linkOpener = std::move(opener);
    }
    void openLink(std::string const& url) const;

    // Moves every playing clip on the stage one frame, parents before children.
    void advanceTimelines();

private:
    EventLoop& m_loop;
    Size m_design;
    Size m_screen;
    StageScaleMode m_scaleMode { StageScaleMode::ShowAll };
    bool m_active { true };
    std::weak_ptr<InteractiveObject> m_focus;
    StageInput m_input;
    std::function<void(std::string const& url)> m_linkOpener;
    std::function<void()> m_redrawHandler;
    std::uint64_t m_redrawRequests { 0 };
    Subscription m_frameTicks;
    Subscription m_timelines;
};

}
