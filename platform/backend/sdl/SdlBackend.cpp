/*
 * Connects SDL's events and window to the stage, the device services and the renderer. Two frame
 * hooks drive it: the input hook drains SDL's queue and hands each event to the first taker among
 * text overlays, web views and the stage, and the render hook draws, shows the frame and feeds the
 * audio queue. Text input is not switched by single events but matched to the focused overlay
 * after each batch. create() does the steps that can fail, so the constructor starts with a loaded
 * profile and an open window.
 */
#include "platform/backend/sdl/SdlBackend.h"

#include "platform/core/Trace.h"
#include "platform/device/DeviceSetup.h"
#include "platform/display/KeyboardEvent.h"

#include <utility>

namespace rt {

namespace {

    // The mouse's left button is the one finger of a touch screen.
    constexpr int mouseTouch = 0;
    // Pixels a page scrolls for one step of the mouse wheel.
    constexpr double wheelStep = 40;

    // SDL key symbols to the key codes the app knows (letters as capitals, as on a keyboard).
    std::uint32_t keyCodeFor(SDL_Keycode symbol)
    {
        // SDL's letter symbols are the lower-case characters, so 'c' (99) becomes 99 - 97 + 65 =
        // 67, the capital 'C'.
        if (symbol >= SDLK_a && symbol <= SDLK_z)
            return static_cast<std::uint32_t>(symbol - SDLK_a + 'A');
        if (symbol >= SDLK_0 && symbol <= SDLK_9)
            return static_cast<std::uint32_t>(symbol);
        switch (symbol) {
        case SDLK_ESCAPE:
            return KeyCode::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return 9;
        case SDLK_SPACE:
            return 32;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return 34;
        case SDLK_END:
            return 35;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_LEFT:
            return 37;
        case SDLK_UP:
            return 38;
        case SDLK_RIGHT:
            return 39;
        case SDLK_DOWN:
            return 40;
        case SDLK_DELETE:
            return 46;
        default:
            // Zero marks a key the app has no code for; handleKey() drops it.
            return 0;
        }
    }

    std::uint32_t charCodeFor(SDL_Keycode symbol)
    {
        // Printable ASCII symbols are their own character codes. The symbol ignores Shift, so the
        // A key gives 97 here with or without it, next to key code 65.
        return symbol >= 32 && symbol < 127 ? static_cast<std::uint32_t>(symbol) : 0;
    }

}

// The profile is loaded before the window opens, so a bad profile name or app folder fails without
// a window flashing up.
Result<std::unique_ptr<SdlBackend>> SdlBackend::create(SdlBackendOptions options)
{
    auto setup = DeviceSetup::load(options.profileName, options.appFolder);
    if (!setup)
        return fail(setup.error());
    auto& [profile, descriptor] = setup.value();
    auto window = SdlWindow::open(
        options.title, static_cast<int>(options.window.width), static_cast<int>(options.window.height));
    if (!window)
        return fail(window.error());
    return std::make_unique<SdlBackend>(
        std::move(profile), std::move(descriptor), std::move(window).value(), std::move(options));
}

// The initialisers depend on the order the members are declared in: the device and the stage take
// the loop, the stage takes its first size from the window already moved into m_window, and the
// audio takes the device's sound system.
SdlBackend::SdlBackend(DeviceProfile profile, ApplicationDescriptor descriptor,
    std::unique_ptr<SdlWindow> window, SdlBackendOptions options)
    : m_device(m_loop, std::move(profile), std::move(descriptor), options.appFolder, options.settings)
    , m_window(std::move(window))
    , m_stage(std::make_shared<Stage>(m_loop, options.design,
          Size { static_cast<double>(m_window->width()), static_cast<double>(m_window->height()) }))
    , m_audio(m_device.sound())
{
    // SDL starts with text input on; it runs only while an overlay has the focus.
    SDL_StopTextInput();
    m_renderer.setScalingBudget(Renderer::displayScalingBudget);
    m_renderer.setCachesShapes(true);
    m_renderer.setPictureTurns(&m_loop);
    m_stage->input().setSupport(m_device.profile().inputSupport());
    m_device.lifecycle().notifyActivated();
    m_stage->setLinkOpener([this](std::string const& url) { (void)m_device.urlOpener().open(url); });
    // The handler only sets a flag, because it can be called while an event is still being
    // handled; handleEvents() renders once that event is done.
    m_stage->setRedrawHandler([this] { m_redrawAfterEvent = true; });
    m_inputHook = m_loop.onFrame(FramePhase::Input, [this] { handleEvents(); });
    m_renderHook = m_loop.onFrame(FramePhase::Render, [this] {
        render();
        // Topping up the queue after each render ties the sound to the frame rate: a frame longer
        // than the queued sound leaves a gap.
        m_audio.pump();
    });
}

SdlBackend::~SdlBackend()
{
    // sharedStage() lets others keep the stage longer than this backend, so the handlers that
    // captured this are removed from it.
    m_stage->setLinkOpener({});
    m_stage->setRedrawHandler({});
    if (m_textInputActive)
        SDL_StopTextInput();
}

void SdlBackend::run() { m_loop.run(); }

void SdlBackend::handleEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handleEvent(event);
        // A drag that asked for it shows its step before the next input is read.
        if (std::exchange(m_redrawAfterEvent, false))
            render();
    }
    // Called once the queue is empty, so when focus moves several times in a batch only the final
    // overlay reaches SDL.
    followTextInput();
}

// Window coordinates go to overlays and web views as they are, but are converted with
// screenToStage() for the stage.
void SdlBackend::handleEvent(SDL_Event const& event)
{
    auto& input = m_stage->input();
    auto& overlays = m_device.textInput();
    switch (event.type) {
    case SDL_QUIT:
        m_loop.quit();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT)
            break;
        // Overlays are drawn over the stage, so they are asked first, then the web views; a press
        // taken by either never starts a touch on the stage.
        if (auto overlay = overlays.overlayAt(event.button.x, event.button.y))
            overlay->assignFocus();
        else if (!m_webInput.press(m_device.webViews(), event.button.x, event.button.y))
            input.touchBegin(mouseTouch,
                m_stage->screenToStage(
                    { static_cast<double>(event.button.x), static_cast<double>(event.button.y) }));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && !m_webInput.release(event.button.x, event.button.y))
            input.touchEnd(mouseTouch,
                m_stage->screenToStage(
                    { static_cast<double>(event.button.x), static_cast<double>(event.button.y) }));
        break;
    case SDL_MOUSEMOTION:
        // A touch that began on the stage keeps its moves even when it passes over a web view.
        // Without a touch, the web views are asked first and the rest is plain hovering.
        if (input.touchCount() > 0)
            input.touchMove(mouseTouch,
                m_stage->screenToStage(
                    { static_cast<double>(event.motion.x), static_cast<double>(event.motion.y) }));
        else if (!m_webInput.move(m_device.webViews(), event.motion.x, event.motion.y))
            input.pointerMove(m_stage->screenToStage(
                { static_cast<double>(event.motion.x), static_cast<double>(event.motion.y) }));
        break;
    case SDL_MOUSEWHEEL:
        // A wheel over a web view scrolls its page (turned towards the user, negative: down).
        if (m_webInput.wheel(m_device.webViews(), event.wheel.mouseX, event.wheel.mouseY,
                wheelStep * event.wheel.x, -wheelStep * event.wheel.y))
            break;
        // Two fingers' stand-in while the app asks for gestures: the wheel zooms, with Shift it turns.
        if (input.inputMode() == InputMode::Gesture)
            input.wheelAsGesture(input.pointerPosition(), event.wheel.y,
                (SDL_GetModState() & KMOD_SHIFT) ? WheelGesture::Rotate : WheelGesture::Zoom);
        else
            input.wheel(input.pointerPosition(), event.wheel.y);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event.key, event.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT:
        // Typed characters reach an overlay here as UTF-8 text, after the keyboard layout and
        // input method have been applied; key events do not insert them.
        overlays.typeText(event.text.text);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            m_stage->setActive(true);
            m_device.lifecycle().notifyActivated();
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            m_stage->setActive(false);
            m_device.lifecycle().notifyDeactivated();
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // The size is read back from the window, not from the event, so the stage gets the
            // same numbers render() uses.
            m_stage->setScreenSize(
                { static_cast<double>(m_window->width()), static_cast<double>(m_window->height()) });
        }
        break;
    default:
        break;
    }
}

// Offers a key to the focused overlay, then to the web views, then to the stage, and stops at the
// first that takes it. The back key skips the first two, so it reaches the app even while a field
// has the focus.
void SdlBackend::handleKey(SDL_KeyboardEvent const& key, bool down)
{
    auto code = keyCodeFor(key.keysym.sym);
    if (code == 0)
        return;
    auto& overlays = m_device.textInput();
    auto* focused = overlays.focused();
    // The focused overlay takes every key but the back key, as a device's text input does.
    if (focused && code != KeyCode::Back) {
        // Only editing keys act here, since characters come through SDL_TEXTINPUT. Return produces
        // no such text event, so a multiline field gets its line break from this branch; in a
        // single-line field Enter is swallowed.
        if (!down)
            overlays.releaseKey(code);
        else if (code == KeyCode::Backspace)
            overlays.deleteBackward();
        else if (code == KeyCode::Enter && focused->isMultiline())
            overlays.typeText("\n");
        return;
    }
    // A web view pressed last takes the keys, the back key excepted.
    if (code != KeyCode::Back && m_webInput.key(code, charCodeFor(key.keysym.sym), down))
        return;
    auto& input = m_stage->input();
    bool allowed = down ? input.keyDown(code, charCodeFor(key.keysym.sym))
                        : input.keyUp(code, charCodeFor(key.keysym.sym));
    // Only the press can leave the app, and only when keyDown() returned true; an app that handles
    // the back key itself stays open.
    if (code == KeyCode::Back && down && allowed) {
        trace("Back key not taken by the app: leaving");
        m_loop.quit();
    }
}

// Brings SDL's text input in line with the current focus. It is cheap to call every frame, as SDL
// is only told about changes.
void SdlBackend::followTextInput()
{
    auto* focused = m_device.textInput().focused();
    if (!focused) {
        if (m_textInputActive)
            SDL_StopTextInput();
        m_textInputActive = false;
        return;
    }
    // The input method follows the focus from overlay to overlay and a field that moves.
    auto const& port = focused->viewPort();
    // The area is set before text input starts, so the input method's window opens beside the
    // field and not at an old place.
    if (!m_textInputActive || port != m_textInputArea) {
        SDL_Rect area { static_cast<int>(port.x), static_cast<int>(port.y), static_cast<int>(port.width),
            static_cast<int>(port.height) };
        SDL_SetTextInputRect(&area);
        m_textInputArea = port;
    }
    if (!m_textInputActive)
        SDL_StartTextInput();
    m_textInputActive = true;
}

void SdlBackend::render()
{
    int width = m_window->width();
    int height = m_window->height();
    // The overlays are painted into the renderer's own frame, so those of the last frame must come
    // off before the renderer works on it again.
    m_overlays.takeOff(m_renderer);
    m_renderer.renderFrame(*m_stage, width, height, m_stage->screenMatrix());
    auto const& frame = m_renderer.frame();
    // Without a frame nothing is shown and the window keeps its last picture.
    if (!frame)
        return;
    m_overlays.paintOnFrame(m_renderer, m_device.webViews(), m_device.textInput());
    m_window->show(*frame);
}

}
