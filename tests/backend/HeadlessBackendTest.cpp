/*
 * Drives a whole app backend without a window: taps, typed text, keys, ticks and activation go in,
 * and events, recorded links and rendered frames come out. Each test makes its own backend from a
 * profile and a screen size, with the source tree as the app folder. Many tests rest on the
 * difference between screen pixels, in which taps and overlays are placed, and stage points, in
 * which sprites are drawn. The later tests deal with frames handed to a caller, which must stay
 * unchanged while further frames are drawn and overlays come, move and go.
 */
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace rt {
namespace {

    // Sets the app folder whatever the caller passed, and returns null after recording the
    // failure. Callers therefore assert the pointer before they use it.
    std::unique_ptr<HeadlessBackend> makeBackend(HeadlessBackendOptions options = {})
    {
        options.appFolder = ZORV_SOURCE_ROOT;
        auto backend = HeadlessBackend::create(options);
        EXPECT_TRUE(backend) << (backend ? "" : backend.error());
        return backend ? std::move(backend).value() : nullptr;
    }

    TEST(HeadlessBackend, startsWithTheChosenProfileAndTheShippedDescriptor)
    {
        auto backend = makeBackend({ .profileName = "ios" });
        ASSERT_TRUE(backend);
        EXPECT_EQ(backend->device().profile().kind(), DeviceKind::Ios);
        EXPECT_EQ(backend->device().descriptor().id(), "ir.zorvane.melk");
        EXPECT_EQ(backend->stage().stageWidth(), 540);

        // The backend is created directly here, because the helper would record the expected
        // failure as a test failure and would replace the app folder.
        auto unknown = HeadlessBackend::create({ .profileName = "symbian", .appFolder = ZORV_SOURCE_ROOT });
        ASSERT_FALSE(unknown);
        EXPECT_NE(unknown.error().find("symbian"), std::string::npos);
        // The profile is left at its default, so the missing descriptor is the only cause of the
        // failure, and the message has to name that file.
        auto noData = HeadlessBackend::create({ .appFolder = "/nonexistent" });
        ASSERT_FALSE(noData);
        EXPECT_NE(noData.error().find("application.xml"), std::string::npos);
    }

    TEST(HeadlessBackend, tapsInScreenPixelsReachTheStageAtStagePoints)
    {
        // A screen twice the design: a tap at screen (200, 200) is stage (100, 100).
        auto backend = makeBackend({ .screen = Size { 1080, 1920 } });
        ASSERT_TRUE(backend);
        auto button = std::make_shared<Sprite>();
        button->graphics().beginFill(0xFF0000);
        // The square covers 90 to 110 both ways, centred on stage point (100, 100). Without the
        // conversion from screen to stage, the tap at (200, 200) would miss it.
        button->graphics().drawRect(90, 90, 20, 20);
        backend->stage().addChild(button);
        int clicks = 0;
        auto listener = button->addEventListener(EventType::Click, [&](Event&) { ++clicks; });
        backend->tap({ 200, 200 });
        // This tap is stage (10, 10), outside the square, and must not add a click.
        backend->tap({ 20, 20 });
        EXPECT_EQ(clicks, 1);
    }

    TEST(HeadlessBackend, tappedLinksGoThroughTheDeviceUrlOpener)
    {
        auto backend = makeBackend();
        ASSERT_TRUE(backend);
        auto field = std::make_shared<TextField>();
        field->setFieldWidth(300);
        // The field's text is "call run", so character 1 lies in the first link and character 6 in
        // the second.
        field->setHtmlText("<A HREF=\"tel:02112345678\">call</A> <A HREF=\"javascript:alert(1)\">run</A>");
        backend->stage().addChild(field);
        auto tapCharacter = [&backend, &field](std::size_t index) {
            // The field stays at the stage's origin and the screen is not enlarged here, so the
            // character's box can be used as screen pixels. The small offsets put the tap inside
            // the box and not on its edge.
            auto box = field->charBoundaries(index).value();
            backend->tap({ box.x + 1, box.y + 2 });
        };
        tapCharacter(1);
        tapCharacter(6);
        // The second tap leaves no entry: the script link is not passed on as an opened address.
        EXPECT_EQ(backend->device().recordedUrls().opened(), std::vector<std::string> { "tel:02112345678" });
    }

    TEST(HeadlessBackend, phoneProfilesTouchAndTheDesktopOnlyPoints)
    {
        auto phone = makeBackend({ .profileName = "android" });
        ASSERT_TRUE(phone);
        EXPECT_TRUE(phone->stage().input().support().touchEvents);
        // Touch events are asked for explicitly. A tap then gives the touch pair first and the
        // click after it, so listeners for clicks work in this mode too.
        phone->stage().input().setInputMode(InputMode::TouchPoint);
        std::string log;
        auto begin
            = phone->stage().addEventListener(EventType::TouchBegin, [&](Event&) { log += "touchBegin "; });
        auto end = phone->stage().addEventListener(EventType::TouchEnd, [&](Event&) { log += "touchEnd "; });
        auto click = phone->stage().addEventListener(EventType::Click, [&](Event&) { log += "click "; });
        phone->tap({ 30, 30 });
        EXPECT_EQ(log, "touchBegin touchEnd click ");

        auto desktop = makeBackend();
        ASSERT_TRUE(desktop);
        EXPECT_FALSE(desktop->stage().input().support().touchEvents);
        EXPECT_EQ(desktop->stage().input().support().maxTouchPoints, 0);
    }

    TEST(HeadlessBackend, tapOnAnOverlayFocusesItAndTypingFillsIt)
    {
        auto backend = makeBackend();
        ASSERT_TRUE(backend);
        // The overlay belongs to the device and is not a child of the stage, so the stage's own
        // hit test knows nothing of it.
        auto overlay = backend->device().textInput().create({});
        overlay->setViewPort({ 10, 10, 200, 30 });
        overlay->attach();
        auto under = std::make_shared<Sprite>();
        under->graphics().beginFill(0);
        // The sprite fills the whole stage, so any tap that gets past the overlay is counted as a
        // click.
        under->graphics().drawRect(0, 0, 540, 960);
        backend->stage().addChild(under);
        int stageClicks = 0;
        auto listener = under->addEventListener(EventType::Click, [&](Event&) { ++stageClicks; });

        // The overlay covers x 10 to 210 and y 10 to 40. This point is inside it, so the overlay
        // takes the focus and the sprite below hears nothing.
        backend->tap({ 50, 20 });
        EXPECT_TRUE(overlay->hasFocus());
        EXPECT_EQ(stageClicks, 0);
        // The text has characters of several bytes each in UTF-8, so cutting it up by bytes on the
        // way would show in the comparison.
        backend->type("۱۲ متر");
        EXPECT_EQ(overlay->text(), "۱۲ متر");

        std::vector<unsigned> keys;
        auto keyUps = overlay->onKeyUp([&](unsigned code) { keys.push_back(code); });
        backend->pressKey(KeyCode::Enter);
        EXPECT_EQ(keys, (std::vector<unsigned> { KeyCode::Enter }));

        // This point is outside the overlay, so the tap goes through to the stage.
        backend->tap({ 300, 500 });
        EXPECT_EQ(stageClicks, 1);
    }

    TEST(HeadlessBackend, backKeyIsLeftToTheDeviceUnlessTheAppPreventsIt)
    {
        auto backend = makeBackend({ .profileName = "android" });
        ASSERT_TRUE(backend);
        // The capture has to exist before the key is pressed, or the device's trace line would be
        // missed.
        TraceCapture capture;
        EXPECT_TRUE(backend->pressBack());
        EXPECT_TRUE(capture.contains("leave the app"));

        // The result of pressBack tells who handled the key: true when it was left to the device,
        // false when a listener prevented the default. The subscription must be held for the
        // listener to stay in place.
        auto keep = backend->stage().addEventListener(EventType::KeyDown, [](Event& event) {
            if (static_cast<KeyboardEvent&>(event).keyCode() == KeyCode::Back)
                event.preventDefault();
        });
        EXPECT_FALSE(backend->pressBack());
    }

    TEST(HeadlessBackend, typingWithoutAnOverlayBecomesKeyPresses)
    {
        auto backend = makeBackend();
        ASSERT_TRUE(backend);
        std::string heard;
        // The narrowing to char is enough for the ASCII letters typed here; each letter has to
        // arrive as one key press with its character code.
        auto keys = backend->stage().addEventListener(EventType::KeyDown,
            [&](Event& event) { heard += static_cast<char>(static_cast<KeyboardEvent&>(event).charCode()); });
        backend->type("ok");
        EXPECT_EQ(heard, "ok");
    }

    TEST(HeadlessBackend, ticksRunOnTheVirtualClockUntilAConditionHolds)
    {
        auto backend = makeBackend();
        ASSERT_TRUE(backend);
        int frames = 0;
        auto ticks = backend->stage().addEventListener(EventType::EnterFrame, [&](Event&) { ++frames; });
        backend->runTicks(3);
        EXPECT_EQ(frames, 3);
        // The condition ends the run as soon as it holds: 7 more ticks bring the count from 3 to
        // 10, far short of the limit of 100.
        EXPECT_TRUE(backend->runTicksUntil([&] { return frames >= 10; }, 100));
        EXPECT_EQ(frames, 10);
        // A condition that never holds uses up the whole limit of 5 ticks and gives false.
        EXPECT_FALSE(backend->runTicksUntil([] { return false; }, 5));
        EXPECT_EQ(frames, 15);
        // Fifteen ticks at 60 a second are 250 ms; the tolerance allows for rounding when a tick's
        // length of 16.666... ms is added up.
        EXPECT_NEAR(backend->loop().now(), 15 * 1000.0 / 60, 1e-6);
    }

    TEST(HeadlessBackend, activationReachesStageAndLifecycle)
    {
        auto backend = makeBackend();
        ASSERT_TRUE(backend);
        std::string log;
        auto a
            = backend->stage().addEventListener(EventType::Deactivate, [&](Event&) { log += "stage-off "; });
        auto b = backend->device().lifecycle().onDeactivate([&] { log += "app-off "; });
        auto c = backend->device().lifecycle().onActivate([&] { log += "app-on "; });
        backend->deactivate();
        backend->activate();
        // The stage hears of the deactivation before the lifecycle listeners do. No listener was
        // added for the stage's own activation, so the log has no entry for it.
        EXPECT_EQ(log, "stage-off app-off app-on ");
    }

    TEST(HeadlessBackend, screenshotShowsTheStageWithOverlaysOnTop)
    {
        auto backend = makeBackend({ .screen = Size { 1080, 1920 } });
        ASSERT_TRUE(backend);
        auto red = std::make_shared<Sprite>();
        red->graphics().beginFill(0xFF0000);
        // On this screen the red covers 1080 by 960 pixels, the upper half.
        red->graphics().drawRect(0, 0, 540, 480);
        backend->stage().addChild(red);
        auto overlay = backend->device().textInput().create({});
        // View ports are in screen pixels and are not scaled with the stage: this one covers x 100
        // to 400 and y 100 to 160. Were it doubled like the sprite, the pixel checked at (250,
        // 130) would still be red.
        overlay->setViewPort({ 100, 100, 300, 60 });
        overlay->attach();
        auto view = backend->device().createWebView();
        view->setViewPort({ 100, 1200, 300, 300 });
        view->attach();

        auto frame = backend->screenFrame();
        ASSERT_TRUE(frame) << frame.error();
        EXPECT_EQ(frame.value()->width(), 1080);
        EXPECT_EQ(frame.value()->pixel(50, 50), 0xFF0000u) << "stage drawn at twice its size";
        // The red ends at y 960, so y 1000 is bare stage.
        EXPECT_EQ(frame.value()->pixel(50, 1000), 0xFFFFFFu) << "stage background";
        EXPECT_EQ(frame.value()->pixel(250, 130), 0xFFFFFFu) << "text overlay above the stage";
        EXPECT_EQ(frame.value()->pixel(350, 1400), 0xFFFFFFu) << "web view page";

        auto file
            = std::filesystem::temp_directory_path() / ("zorv-shot-" + std::to_string(getpid()) + ".png");
        ASSERT_TRUE(backend->screenshot(file));
        std::ifstream png(file, std::ios::binary);
        char signature[8] {};
        // A PNG file opens with an 8-byte signature whose second to fourth bytes are the letters
        // "PNG".
        png.read(signature, 8);
        EXPECT_EQ(std::string(signature + 1, 3), "PNG");
        std::filesystem::remove(file);

        // A folder that does not exist gives a failed result instead of an exception.
        EXPECT_FALSE(backend->screenshot("/nonexistent/folder/shot.png"));
    }

    // Nothing may differ, in any channel or any share of the pixels, because the tests below
    // compare a frame with its own copy or with another drawing of the same scene.
    GoldenTolerance const s_samePixels { .channel = 0, .pixelShare = 0, .reason = "the same frame" };

    // A stage with a red band and, over it, a focused text field and a web view.
    struct OverlaidScreen {
        // The backend is declared first, so it is made before the objects that need it and
        // destroyed after they are released. The screen has the stage's size, so stage points and
        // screen pixels agree in the checks.
        std::unique_ptr<HeadlessBackend> backend = makeBackend({ .screen = Size { 540, 960 } });
        std::shared_ptr<Sprite> band = std::make_shared<Sprite>();
        std::shared_ptr<StageText> field;
        std::shared_ptr<WebView> view;

        OverlaidScreen()
        {
            band->graphics().beginFill(0xFF0000);
            band->graphics().drawRect(0, 0, 540, 300);
            backend->stage().addChild(band);
            field = backend->device().textInput().create({});
            // The field covers about x 40 to 340 and y 100 to 140, wholly over the red band. The
            // fractions put its edges between pixels, so that partly covered border pixels are
            // part of the comparisons too.
            field->setViewPort({ 40.5, 100.25, 300, 40 });
            field->attach();
            field->assignFocus();
            field->setText("abc");
            view = backend->device().createWebView();
            // The page covers about x 360 to 500 and y 50 to 250, beside the field, so each can be
            // checked with a pixel of its own.
            view->setViewPort({ 360.5, 50, 140, 200.5 });
            view->attach();
        }
    };

    using FrameOf = Result<std::shared_ptr<BitmapData>> (HeadlessBackend::*)();
    // Holds a name for the failure messages and a pointer to the member function that makes the
    // frame, so one test body can run against both calls.
    struct FrameKind {
        char const* name;
        FrameOf frame;
    };
    FrameKind const s_frameKinds[] = {
        { "display frame", &HeadlessBackend::presentFrame },
        { "screen frame", &HeadlessBackend::screenFrame },
    };

    // The frames come without a copy of the screen, yet one a caller keeps is left as it was:
    // by a frame that draws the same, a changed stage, and overlays that move or go.
    TEST(HeadlessBackend, aHeldFrameStaysAsItWasAfterMoreFrames)
    {
        // Each kind gets a new backend, so that frames drawn through one call can't affect the
        // result of the other.
        for (auto const& kind : s_frameKinds) {
            OverlaidScreen screen;
            auto& backend = *screen.backend;
            // The test keeps the returned bitmap itself and an independent copy of it. If a later
            // frame were painted into the kept bitmap, the two would no longer match.
            auto held = (backend.*kind.frame)().value();
            auto const seen = held->clone();
            EXPECT_EQ(held->pixel(200, 120), 0xFFFFFFu) << kind.name << ": the field shows";

            auto same = (backend.*kind.frame)().value();
            EXPECT_TRUE(imagesMatch(*seen, *same, s_samePixels)) << kind.name;
            // The band now covers y 20 to 320, so the pixel at y 10 turns from red to the white
            // background.
            screen.band->setY(20);
            screen.field->setViewPort({ 40, 200, 300, 40 });
            auto moved = (backend.*kind.frame)().value();
            EXPECT_EQ(moved->pixel(200, 10), 0xFFFFFFu) << kind.name << ": the band moved";
            screen.field->detach();
            screen.view->detach();
            auto bare = (backend.*kind.frame)().value();
            // The field had been moved to y 200 to 240; with it gone, the band shows again at y
            // 210.
            EXPECT_EQ(bare->pixel(200, 210), 0xFF0000u) << kind.name << ": the field went";

            // Both kept frames are checked again, as the second one could have been handed out
            // from the same pixels as the first and then overwritten.
            EXPECT_TRUE(imagesMatch(*seen, *held, s_samePixels)) << kind.name;
            EXPECT_TRUE(imagesMatch(*seen, *same, s_samePixels)) << kind.name;
        }
    }

    // A frame kept while nothing overlaid it gets no overlay that comes later, even when the
    // stage draws the same.
    TEST(HeadlessBackend, aHeldFrameGetsNoOverlayThatComesLater)
    {
        for (auto const& kind : s_frameKinds) {
            OverlaidScreen screen;
            auto& backend = *screen.backend;
            // The overlays go before any frame is made, so the kept frame holds the stage alone.
            screen.field->detach();
            screen.view->detach();
            auto held = (backend.*kind.frame)().value();
            auto const seen = held->clone();
            screen.field->attach();
            screen.field->assignFocus();
            screen.view->attach();
            // Nothing on the stage has changed since the kept frame, so a backend that reuses its
            // last drawing is tempted to paint the overlays onto the caller's bitmap.
            auto overlaid = (backend.*kind.frame)().value();
            EXPECT_EQ(overlaid->pixel(200, 120), 0xFFFFFFu) << kind.name << ": the field shows";
            EXPECT_TRUE(imagesMatch(*seen, *held, s_samePixels)) << kind.name;
        }
    }

    // Overlays are painted onto the drawn frame itself: while they show they are on it, and
    // once they go the next frame shows the stage alone, even when the stage drew nothing new.
    TEST(HeadlessBackend, overlaysShowOnTheFrameAndLeaveNothingBehind)
    {
        for (auto const& kind : s_frameKinds) {
            OverlaidScreen screen;
            auto& backend = *screen.backend;
            screen.field->detach();
            screen.view->detach();
            // The copy is made at once and the frame itself let go, so nobody holds it and the
            // backend is free to reuse its pixels for the following frames.
            auto const stageOnly = (backend.*kind.frame)().value()->clone();
            screen.field->attach();
            screen.field->assignFocus();
            screen.view->attach();
            // The second and third rounds change nothing, so they catch overlays that are painted
            // only when something new has to be drawn.
            for (int frame = 0; frame < 3; ++frame) {
                auto shown = (backend.*kind.frame)().value();
                EXPECT_EQ(shown->pixel(200, 120), 0xFFFFFFu) << kind.name << ": the field, frame " << frame;
                EXPECT_EQ(shown->pixel(430, 150), 0xFFFFFFu)
                    << kind.name << ": the web view, frame " << frame;
                EXPECT_FALSE(imagesMatch(*stageOnly, *shown, s_samePixels)) << kind.name;
            }
            // Only the overlay changes here; the stage has nothing new to draw.
            screen.field->setText("abcdef");
            EXPECT_FALSE(imagesMatch(*stageOnly, *(backend.*kind.frame)().value(), s_samePixels));
            screen.field->detach();
            screen.view->detach();
            auto after = (backend.*kind.frame)().value();
            // An exact match with the first picture shows that no pixel of the overlays is left,
            // not even along their fractional edges.
            EXPECT_TRUE(imagesMatch(*stageOnly, *after, s_samePixels)) << kind.name;
        }
    }

}
}
