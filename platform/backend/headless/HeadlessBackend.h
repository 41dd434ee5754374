#pragma once

#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/backend/shared/OverlayPainter.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"

#include <filesystem>
#include <memory>

namespace rt {

struct HeadlessBackendOptions {
    std::string profileName { DeviceProfile::defaultName };
    // The app's read-only folder, holding Data/.
    std::filesystem::path appFolder { "." };
    Size design { 540, 960 };
    // The screen in pixels; the design size when not given.
    std::optional<Size> screen {};
};

// A whole run without a window: the virtual-clock loop, the stage and the scripted device.
// Input comes in screen pixels as a backend would get it: a tap on a shown text-input
// overlay focuses it, anything else goes to the stage as the one finger of a touch screen
// (touch events where the app asks for them, and the pointer). Screenshots are PNG files.
class HeadlessBackend {
public:
    static Result<std::unique_ptr<HeadlessBackend>> create(HeadlessBackendOptions options);
    HeadlessBackend(
        DeviceProfile profile, ApplicationDescriptor descriptor, HeadlessBackendOptions const& options);
    ~HeadlessBackend();

    VirtualEventLoop& loop() { return m_loop; }
    Stage& stage() { return *m_stage; }
    std::shared_ptr<Stage> const& sharedStage() const { return m_stage; }
    HeadlessDevice& device() { return m_device; }

    void advance(double ms) { m_loop.advance(ms); }
    void runTicks(std::uint64_t ticks) { m_loop.advanceTicks(ticks); }
    // Runs frame by frame until the condition holds; false when it still fails after maxTicks.
    bool runTicksUntil(std::function<bool()> const& condition, std::uint64_t maxTicks);

    void pointerDown(Point screen);
    void pointerMove(Point screen);
    void pointerUp(Point screen);
    void tap(Point screen);
    // Typed text goes to the focused overlay; without one each character is a key press.
    void type(std::string_view utf8);
    // A key press and release; answers whether the platform's default may happen.
    bool pressKey(std::uint32_t keyCode, std::uint32_t charCode = 0);
    bool pressBack();

    void activate();
    void deactivate();

    // The screen as a device would show it: the stage, then web views and text overlays.
    Result<std::shared_ptr<BitmapData>> screenFrame();
    // The frame a display shows at this tick, as the desktop window draws it: pictures past
    // the frame's scaling budget show bilinear until a following frame has scaled them, and
    // solid drawings shown again and again come from kept pixels, at whole pixels.
    Result<std::shared_ptr<BitmapData>> presentFrame();
    // Writes screenFrame() as a PNG file.
    Result<void> screenshot(std::filesystem::path const& file);

private:
    // The stage drawn with that scaling budget (0: none), then the overlays.
    Result<std::shared_ptr<BitmapData>> composeFrame(bool forDisplay);

    VirtualEventLoop m_loop;
    HeadlessDevice m_device;
    std::shared_ptr<Stage> m_stage;
    // Its frame is the screen, overlays painted on: a caller may keep it, and the next frame
    // then goes into a new buffer.
    Renderer m_renderer;
    OverlayPainter m_overlays;
};

}
