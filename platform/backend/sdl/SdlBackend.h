#pragma once

#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlDevice.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/backend/shared/OverlayPainter.h"
#include "platform/backend/shared/WebViewInput.h"
#include "platform/core/RealEventLoop.h"
#include "platform/device/ScreenRect.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"

#include <SDL.h>

namespace rt {

struct SdlBackendOptions {
    std::string profileName { DeviceProfile::defaultName };
    std::filesystem::path appFolder { "." };
    Size design { 540, 960 };
    Size window { 540, 960 };
    DesktopSettings settings {};
    std::string title { "Zorvane" };
};

// A desktop run: the real loop, an SDL window showing the stage (resizable; the stage follows
// its size), the pointer as touch, Escape as the hardware back key, SDL text input feeding the
// focused text-input overlay (drawn over the stage), web views taking the input over them, and
// SDL audio for sounds.
class SdlBackend {
public:
    static Result<std::unique_ptr<SdlBackend>> create(SdlBackendOptions options);
    SdlBackend(DeviceProfile profile, ApplicationDescriptor descriptor, std::unique_ptr<SdlWindow> window,
        SdlBackendOptions options);
    ~SdlBackend();

    RealEventLoop& loop() { return m_loop; }
    Stage& stage() { return *m_stage; }
    std::shared_ptr<Stage> const& sharedStage() const { return m_stage; }
    SdlDevice& device() { return m_device; }
    SdlWindow& window() { return *m_window; }

    // Runs until the window closes or the back key leaves the app.
    void run();
    // The frame's input and render work, also usable one step at a time.
    void handleEvents();
    void render();

private:
    void handleEvent(SDL_Event const& event);
    void handleKey(SDL_KeyboardEvent const& key, bool down);
    void followTextInput();

    RealEventLoop m_loop;
    SdlDevice m_device;
    std::unique_ptr<SdlWindow> m_window;
    std::shared_ptr<Stage> m_stage;
    // Its frame, overlays painted on, is what the window shows.
    Renderer m_renderer;
    OverlayPainter m_overlays;
    SdlAudio m_audio;
    WebViewInput m_webInput;
    bool m_textInputActive { false };
    // Where the input method's window goes: the focused overlay's box.
    ScreenRect m_textInputArea;
    bool m_redrawAfterEvent { false };
    Subscription m_inputHook;
    Subscription m_renderHook;
};

}
