/*
 * Runs an app's stage and simulated device without a window: ticks, input and activation come from
 * method calls, and the picture comes back as a bitmap or PNG. Device and stage share one loop,
 * which runTicksUntil() advances. Presses and typed text go to the device's text inputs when one
 * is hit or focused, otherwise to the stage. Frames are the rendered stage with web views and text
 * inputs painted on top.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/device/DeviceSetup.h"
#include "platform/display/KeyboardEvent.h"

#include <fstream>

namespace rt {

namespace {

    // Pointer input is the one finger of a touch screen.
    constexpr int fingerTouch = 0;

}

Result<std::unique_ptr<HeadlessBackend>> HeadlessBackend::create(HeadlessBackendOptions options)
{
    auto setup = DeviceSetup::load(options.profileName, options.appFolder);
    if (!setup)
        return fail(setup.error());
    auto& [profile, descriptor] = setup.value();
    return std::make_unique<HeadlessBackend>(std::move(profile), std::move(descriptor), options);
}

HeadlessBackend::HeadlessBackend(
    DeviceProfile profile, ApplicationDescriptor descriptor, HeadlessBackendOptions const& options)
    : m_device(m_loop, std::move(profile), std::move(descriptor), options.appFolder)
    , m_stage(std::make_shared<Stage>(m_loop, options.design, options.screen.value_or(options.design)))
{
    m_stage->input().setSupport(m_device.profile().inputSupport());
    m_device.lifecycle().notifyActivated();
    // The opener captures `this`, while the stage is held by shared pointer and may outlive the
    // backend; the destructor therefore clears it.
    m_stage->setLinkOpener([this](std::string const& url) { (void)m_device.urlOpener().open(url); });
}

HeadlessBackend::~HeadlessBackend() { m_stage->setLinkOpener({}); }

// The condition is checked before each tick and once after the last: 3 ticks allow up to 4 checks,
// and 0 ticks still check once.
bool HeadlessBackend::runTicksUntil(std::function<bool()> const& condition, std::uint64_t maxTicks)
{
    for (std::uint64_t tick = 0; tick < maxTicks; ++tick) {
        if (condition())
            return true;
        m_loop.advanceTicks(1);
    }
    return condition();
}

void HeadlessBackend::pointerDown(Point screen)
{
    // Text inputs lie above the stage, so a press on one gives it focus and begins no touch.
    if (auto overlay = m_device.textInput().overlayAt(screen.x, screen.y)) {
        overlay->assignFocus();
        return;
    }
    m_stage->input().touchBegin(fingerTouch, m_stage->screenToStage(screen));
}

void HeadlessBackend::pointerMove(Point screen)
{
    auto& input = m_stage->input();
    // With a touch in progress the finger is dragged; without one the move is passed on as a
    // hovering pointer.
    if (input.touchCount() > 0)
        input.touchMove(fingerTouch, m_stage->screenToStage(screen));
    else
        input.pointerMove(m_stage->screenToStage(screen));
}

void HeadlessBackend::pointerUp(Point screen)
{
    m_stage->input().touchEnd(fingerTouch, m_stage->screenToStage(screen));
}

void HeadlessBackend::tap(Point screen)
{
    pointerDown(screen);
    pointerUp(screen);
}

void HeadlessBackend::type(std::string_view utf8)
{
    if (m_device.textInput().focused()) {
        m_device.textInput().typeText(utf8);
        return;
    }
    bool dropped = false;
    for (unsigned char c : utf8) {
        // Letters use the capital's key code: 'a' is sent as key 65 with character 97. Bytes from
        // 0x80 up belong to multi-byte UTF-8 characters and are dropped, with one trace for the
        // whole text.
        if (c < 0x80)
            pressKey(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, c);
        else
            dropped = true;
    }
    if (dropped)
        trace("Typed characters beyond ASCII need a focused text input; they were dropped");
}

bool HeadlessBackend::pressKey(std::uint32_t keyCode, std::uint32_t charCode)
{
    auto& input = m_stage->input();
    bool allowed = input.keyDown(keyCode, charCode);
    // keyUp() stands left of && so that the key is released even when keyDown() was not allowed.
    allowed = input.keyUp(keyCode, charCode) && allowed;
    m_device.textInput().releaseKey(keyCode);
    return allowed;
}

bool HeadlessBackend::pressBack()
{
    bool allowed = pressKey(KeyCode::Back);
    if (allowed)
        trace("Back key not taken by the app: a device would leave the app");
    return allowed;
}

void HeadlessBackend::activate()
{
    m_stage->setActive(true);
    m_device.lifecycle().notifyActivated();
}

void HeadlessBackend::deactivate()
{
    m_stage->setActive(false);
    m_device.lifecycle().notifyDeactivated();
}

Result<std::shared_ptr<BitmapData>> HeadlessBackend::screenFrame() { return composeFrame(false); }

Result<std::shared_ptr<BitmapData>> HeadlessBackend::presentFrame() { return composeFrame(true); }

Result<std::shared_ptr<BitmapData>> HeadlessBackend::composeFrame(bool forDisplay)
{
    auto screen = m_stage->screenSize();
    // The renderer is kept between calls and the overlays were painted onto its frame, so the
    // previous ones come off before it draws again.
    m_overlays.takeOff(m_renderer);
    // These settings are made on every call because both kinds of frame share the renderer;
    // otherwise the last caller's choice would linger.
    m_renderer.setScalingBudget(forDisplay ? Renderer::displayScalingBudget : 0);
    m_renderer.setCachesShapes(forDisplay);
    m_renderer.setPictureTurns(forDisplay ? &m_loop : nullptr);
    m_renderer.renderFrame(
        *m_stage, static_cast<int>(screen.width), static_cast<int>(screen.height), m_stage->screenMatrix());
    auto const& frame = m_renderer.frame();
    if (!frame)
        return fail(std::string("The stage could not be drawn: the screen size is empty or too large"));
    std::vector<std::shared_ptr<WebView>> views;
    for (auto& view : m_device.webViews())
        views.push_back(view);
    m_overlays.paintOnFrame(m_renderer, views, m_device.textInput());
    return frame;
}

Result<void> HeadlessBackend::screenshot(std::filesystem::path const& file)
{
    auto frame = screenFrame();
    if (!frame)
        return fail(frame.error());
    auto png = Renderer::encodePng(*frame.value());
    if (png.empty())
        return fail(std::string("The screen could not be encoded as PNG"));
    // The file is opened only after drawing and encoding have succeeded, so a failure there leaves
    // an existing file as it was.
    std::ofstream output(file, std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<char const*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffered bytes, so the single test below covers a failed open, write or
    // flush.
    output.close();
    if (!output)
        return fail("Cannot write the screenshot " + file.string());
    return {};
}

}
