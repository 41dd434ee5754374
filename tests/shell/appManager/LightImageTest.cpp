/*
 * Checks the picture widget from the ask to the pixels on the stage: loading from web, file, bytes
 * or bitmap, sizing, watermark, fade, retries and release. A picture asked for waits for a frame
 * tick, is fetched and decoded, is sized in later frames if its size has to change, and then
 * reports complete; a failure reports unload. The widgets share one queue, so the number and order
 * of frames matter in many tests. Time is virtual: tests move the clock themselves, and let
 * transfers and posted steps finish separately.
 */
#include "tests/support/AppContextFixture.h"

#include "src/shell/appManager/ImageEvent.h"
#include "src/shell/appManager/LightImage.h"
#include "src/toolkit/utils/CPUController.h"

#include "platform/core/EventType.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/display/Stage.h"
#include "platform/render/BitmapCodec.h"

#include "tests/support/EventRecorder.h"
#include "tests/support/TestServer.h"

#include <algorithm>
#include <fstream>
#include <functional>

namespace app {
namespace {

    namespace fs = std::filesystem;

    // A picture of one colour, as PNG bytes.
    rt::Bytes png(int width, int height, std::uint32_t argb = 0xFF2060A0)
    {
        auto pixels
            = rt::BitmapData::create(width, height, { .transparent = true, .fillColor = argb }).value();
        return *rt::BitmapCodec::encodePng(*pixels);
    }

    std::string text(rt::Bytes const& bytes) { return { bytes.begin(), bytes.end() }; }

    void writeFile(fs::path const& file, rt::Bytes const& bytes)
    {
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the whole file is on disk
        // before a widget reads it. Binary mode keeps the bytes from being changed as line ends.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Pixels are packed with alpha in the top byte, so 0xFF2060A0 gives 255 and a transparent
    // margin gives 0.
    std::uint32_t alphaAt(rt::BitmapData const& bitmap, int x, int y) { return bitmap.pixel32(x, y) >> 24; }

    class LightImageTest : public test::AppContextFixture {
    protected:
        LightImageTest()
        {
            // The name takes part in the sizing: one that ends in full would fit the picture
            // instead of filling the area.
            image->setName("photo_mc");
            stage().addChild(image);
            for (char const* type : { rt::EventType::Complete, LightImage::UNLOAD })
                events.listen(*image, type);
        }
        // Ended here, while the server, the widget and the recorder still exist, so that work
        // being cancelled has nothing dead to call.
        ~LightImageTest() override { endContext(); }

        // Serves the bytes at path and gives the address.
        std::string serve(std::string const& path, rt::Bytes const& bytes)
        {
            server.route(path, { .body = text(bytes), .contentType = "image/png" });
            return server.url(path);
        }
        // Picture work starts on a frame tick after the ask, one picture a frame; a picture is
        // sized in a later frame than its decoding.
        void frames(int count = 1) { m_loop.advanceTicks(count); }
        // Runs frames, each followed by the transfers and posted steps it started, until `done`.
        bool framesUntil(std::function<bool()> const& done, int limit = 4)
        {
            // The condition is tested before each tick, so one that already holds costs no frame
            // and the fade has not moved when the caller looks.
            for (int frame = 0; frame < limit && !done(); ++frame) {
                frames();
                // Posted steps run at each poll, because a finished transfer may post work that
                // fulfils the condition or starts another transfer.
                runUntil([&] {
                    m_loop.runUntilIdle();
                    return done() || !http().hasPendingWork();
                });
            }
            return done();
        }
        // The count is the total since the start of the test, not the number of new events.
        bool waitFor(std::size_t eventCount)
        {
            return framesUntil([&] { return events.lines().size() >= eventCount; });
        }
        bool waitForShown(LightImage const& widget)
        {
            return framesUntil([&] { return widget.shownBitmapData() != nullptr; });
        }
        // Lets every transfer and posted step finish without moving the clock.
        void settle()
        {
            // The order matters: transfers finish first, then the steps they posted are run.
            ASSERT_TRUE(runUntil([this] { return !http().hasPendingWork(); }));
            m_loop.runUntilIdle();
        }

        rt::test::TestServer server;
        std::shared_ptr<LightImage> image = std::make_shared<LightImage>();
        rt::test::EventRecorder events;
    };

}

TEST_F(LightImageTest, sizesThePictureByFitFillRatioAndTheSizesGiven)
{
    struct Case {
        char const* name;
        ImageArea area;
        int width;
        int height;
        // Whether the corner of the result is covered (fill) or a transparent margin (fit).
        bool cornerCovered;
    };
    // The source is 200 by 100. Filling 100 by 100 keeps scale 1 and cuts the sides; fitting
    // scales by 0.5 to 100 by 50 and leaves 25 transparent rows above and below, so the corner is
    // clear. A side of -1 follows from the other: 80 wide gives 80 * 100 / 200 = 40 high.
    std::vector<Case> const cases = {
        { "fill with ratio", { .imageW = 100, .imageH = 100 }, 100, 100, true },
        { "fit with ratio", { .loadInThisArea = true, .imageW = 100, .imageH = 100 }, 100, 100, false },
        { "fill without ratio", { .imageW = 100, .imageH = 100, .keepRatio = false }, 100, 100, true },
        { "fit without ratio", { .loadInThisArea = true, .imageW = 100, .imageH = 100, .keepRatio = false },
            100, 100, true },
        { "height from the width", { .imageW = 80, .imageH = -1 }, 80, 40, true },
        { "width from the height", { .imageW = -1, .imageH = 50 }, 100, 50, true },
        { "the picture's own size", { .imageW = -1, .imageH = -1 }, 200, 100, true },
    };
    std::string const address = serve("/p.png", png(200, 100));
    for (auto const& [name, area, width, height, cornerCovered] : cases) {
        auto widget = std::make_shared<LightImage>();
        widget->animated = false;
        stage().addChild(widget);
        widget->setUp(address, area);
        ASSERT_TRUE(waitForShown(*widget)) << name;
        auto const& shown = *widget->shownBitmapData();
        EXPECT_EQ(shown.width(), width) << name;
        EXPECT_EQ(shown.height(), height) << name;
        EXPECT_EQ(widget->areaWidth(), width) << name;
        EXPECT_EQ(widget->areaHeight(), height) << name;
        EXPECT_EQ(alphaAt(shown, 0, 0) == 255, cornerCovered) << name;
        EXPECT_EQ(alphaAt(shown, width / 2, height / 2), 255u) << name;
        EXPECT_FALSE(widget->isLoading()) << name;
    }
}

TEST_F(LightImageTest, anInstanceNamedFullFitsAndAScaledClipShowsItsDrawnSizeAtScaleOne)
{
    // The area below does not ask for fitting, and the same area fills in the table of cases
    // above, so the clear corner comes from the name alone.
    image->setName("photo_full");
    image->animated = false;
    image->setUp(serve("/wide.png", png(200, 100)), { .imageW = 100, .imageH = 100 });
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(alphaAt(*image->shownBitmapData(), 0, 0), 0u) << "fitted whole, with margins";

    auto placed = std::make_shared<LightImage>();
    // The fill is invisible but gives the clip a drawn size of 200 by 150. With no area passed,
    // the size comes from the clip: times the scale of 2 it is 400 by 300.
    placed->graphics().beginFill(0, 0);
    placed->graphics().drawRect(0, 0, 200, 150);
    placed->setScaleX(2);
    placed->setScaleY(2);
    placed->animated = false;
    stage().addChild(placed);
    placed->setUp(serve("/photo.png", png(1024, 768)));
    frames();
    settle();
    // 786,432 pixels: sized in four bands, one a frame.
    frames(4);
    m_loop.runUntilIdle();
    ASSERT_TRUE(placed->shownBitmapData());
    EXPECT_EQ(placed->shownBitmapData()->width(), 400);
    EXPECT_EQ(placed->shownBitmapData()->height(), 300);
    // The scale has gone into the picture's pixels; if it also stayed on the clip, the picture
    // would show at twice the size.
    EXPECT_EQ(placed->scaleX(), 1);
    EXPECT_EQ(placed->scaleY(), 1);
}

TEST_F(LightImageTest, theWatermarkIsDrawnOverPicturesWhoseSwitchIsOn)
{
    writeFile(
        folder(rt::FileRoot::Application) / "Data" / "image" / "waterMark1.png", png(50, 50, 0xFFFF0000));
    LightImage::addWaterMark("Data/image/waterMark1.png");
    // The mark is read in a posted step, so the loop has to run before a picture can carry it.
    m_loop.runUntilIdle();
    ASSERT_TRUE(LightImage::watermarkBitmapData());

    std::string const address = serve("/blue.png", png(100, 100, 0xFF0000FF));
    auto without = std::make_shared<LightImage>();
    // Switched off before the set-up, since the mark is drawn into the shown pixels while the
    // picture is prepared.
    without->setWatermark(false);
    for (auto const& widget : { image, without }) {
        widget->animated = false;
        stage().addChild(widget);
        widget->setUp(address, { .imageW = 100, .imageH = 100 });
    }
    ASSERT_TRUE(framesUntil([&] { return image->shownBitmapData() && without->shownBitmapData(); }));
    EXPECT_EQ(image->shownBitmapData()->pixel(50, 50), 0xFF0000u) << "the mark covers the middle";
    EXPECT_EQ(without->shownBitmapData()->pixel(50, 50), 0x0000FFu);

    // The mark is fitted to each picture's own size, and a new mark replaces the old one.
    auto wide = std::make_shared<LightImage>();
    wide->animated = false;
    stage().addChild(wide);
    wide->setUp(serve("/wide.png", png(100, 50, 0xFF0000FF)), { .imageW = 100, .imageH = 50 });
    ASSERT_TRUE(waitForShown(*wide));
    // The 50 by 50 mark keeps its shape on a 100 by 50 picture and covers x from 25 to 75: x 50 is
    // red and x 10 stays blue.
    EXPECT_EQ(wide->shownBitmapData()->pixel(50, 25), 0xFF0000u);
    EXPECT_EQ(wide->shownBitmapData()->pixel(10, 25), 0x0000FFu) << "a square mark leaves the sides";
    writeFile(
        folder(rt::FileRoot::Application) / "Data" / "image" / "waterMark2.png", png(50, 50, 0xFF00FF00));
    LightImage::addWaterMark("Data/image/waterMark2.png");
    m_loop.runUntilIdle();
    auto again = std::make_shared<LightImage>();
    again->animated = false;
    stage().addChild(again);
    // The same address as the first picture now carries the green mark, so the kept copy of a
    // picture holds no mark of its own.
    again->setUp(address, { .imageW = 100, .imageH = 100 });
    ASSERT_TRUE(waitForShown(*again));
    EXPECT_EQ(again->shownBitmapData()->pixel(50, 50), 0x00FF00u);
}

TEST_F(LightImageTest, showsFadesInOnceAndIgnoresTheSameAddressAgain)
{
    std::string const address = serve("/a.png", png(40, 30));
    image->setUp(address, { .imageW = -1, .imageH = -1 });
    EXPECT_TRUE(image->isLoading());
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(events.lines(), std::vector<std::string> { "complete" });
    // The wait stopped in the frame that showed the picture, and no later tick has moved the fade
    // yet.
    EXPECT_EQ(image->alpha(), 0);
    m_loop.advanceTicks(30);
    EXPECT_NEAR(image->alpha(), 1, 1e-9);

    image->setUp(address);
    settle();
    EXPECT_EQ(events.lines().size(), 1u) << "no reload and no second complete";
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(LightImageTest, aMissingPictureWaitsForTheCacheAndAMissingFileRetriesEveryTenSeconds)
{
    image->setUp(server.url("/missing.png"));
    frames();
    settle();
    EXPECT_TRUE(events.lines().empty()) << "the cache retries the download by itself";
    EXPECT_TRUE(image->isLoading());
    // Ten seconds is the pause before the next download. The widget has sent no unload meanwhile,
    // as the cache still has the address in hand.
    m_loop.advance(10'000);
    settle();
    EXPECT_EQ(server.requestCount(), 2u);

    auto local = std::make_shared<LightImage>();
    rt::test::EventRecorder localEvents;
    localEvents.listen(*local, LightImage::UNLOAD);
    stage().addChild(local);
    // A plain file has no download to wait for, so a missing one unloads at once and the widget
    // itself tries again later.
    local->setUp((folder(rt::FileRoot::Temporary) / "later.png").string());
    frames();
    m_loop.runUntilIdle();
    EXPECT_EQ(localEvents.lines().size(), 1u);
    writeFile(folder(rt::FileRoot::Temporary) / "later.png", png(10, 10));
    m_loop.advance(10'000);
    // The clock only makes the retry due; the reading itself still needs a frame tick.
    frames();
    m_loop.runUntilIdle();
    EXPECT_TRUE(local->shownBitmapData()) << "the file the app wrote meanwhile shows";
}

TEST_F(LightImageTest, aGarbagePictureUnloadsAndIsTriedAgainEveryTenSeconds)
{
    // The download succeeds and the decoding fails, so this is the widget's own retry and not the
    // cache's.
    image->setUp(serve("/garbage.png", rt::Bytes { 'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g' }));
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(events.lines(), std::vector<std::string> { "unload" });
    // Stops one millisecond short of the ten seconds to pin the pause exactly.
    m_loop.advance(9'999);
    EXPECT_EQ(events.lines().size(), 1u);
    m_loop.advance(1);
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(events.lines(), (std::vector<std::string> { "unload", "unload" }));
    EXPECT_EQ(server.requestCount(), 1u) << "the second attempt reads the kept copy";
    EXPECT_FALSE(image->shownBitmapData());
}

TEST_F(LightImageTest, aFailedDownloadIsRetriedAndThenShows)
{
    server.route("/late.png", { .status = 500, .body = "busy" });
    image->setUp(server.url("/late.png"));
    frames();
    settle();
    EXPECT_TRUE(events.lines().empty());
    // The route now answers with a picture, so the second download succeeds. The single complete
    // event shows that the failed first one was not reported.
    serve("/late.png", png(20, 20));
    m_loop.advance(10'000);
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(events.lines(), std::vector<std::string> { "complete" });
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(LightImageTest, leavingTheStageCancelsTheDownloadAndReleasesThePixelsWithNoLateEvent)
{
    server.route("/slow.png", { .body = text(png(20, 20)), .delivery = rt::test::Delivery::StallFirst });
    image->setUp(server.url("/slow.png"));
    frames();
    // The request has to be at the server before the widget leaves, or there would be no running
    // download to cancel.
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1; }));
    stage().removeChild(*image);
    // The held answer is let go only after the removal, which is when a late event could slip
    // through. The 20 seconds that follow cover two retry pauses.
    server.release();
    settle();
    m_loop.advance(20'000);
    m_loop.runUntilIdle();
    EXPECT_TRUE(events.lines().empty());
    EXPECT_FALSE(http().hasPendingWork());

    auto shown = std::make_shared<LightImage>();
    stage().addChild(shown);
    shown->setUp(serve("/b.png", png(20, 20)));
    frames();
    ASSERT_TRUE(runUntil([&] {
        m_loop.runUntilIdle();
        return shown->shownBitmapData() != nullptr;
    }));
    // A weak pointer keeps the test from holding the pixels, so it expires at the removal only if
    // nothing else does either.
    std::weak_ptr<rt::BitmapData> pixels = shown->shownBitmapData();
    stage().removeChild(*shown);
    EXPECT_TRUE(pixels.expired());
    stage().addChild(shown);
    frames(2);
    m_loop.runUntilIdle();
    EXPECT_FALSE(shown->shownBitmapData()) << "set up on the stage: it stays empty when added back";
}

TEST_F(LightImageTest, aWidgetSetUpOffTheStageLoadsAtEveryArrival)
{
    auto offStage = std::make_shared<LightImage>();
    offStage->setUp(serve("/c.png", png(20, 20)), { .imageW = 20, .imageH = 20 });
    // Frames pass without a request, because a widget off the stage keeps the address and waits
    // for its arrival.
    frames(2);
    m_loop.runUntilIdle();
    EXPECT_EQ(server.requestCount(), 0u);
    // Two rounds are needed: the first arrival could pass with a load that happens once, while the
    // second shows that the released picture is loaded again.
    for (int arrival = 0; arrival < 2; ++arrival) {
        stage().addChild(offStage);
        ASSERT_TRUE(waitForShown(*offStage)) << arrival;
        EXPECT_EQ(offStage->alpha(), 0) << "fades in anew";
        stage().removeChild(*offStage);
        EXPECT_FALSE(offStage->shownBitmapData());
    }
}

TEST_F(LightImageTest, refusesAddressesThatAreNeitherWebNorLocal)
{
    for (char const* address :
        { "ftp://example.com/a.png", "javascript:alert(1)", "data:image/png;base64,AAAA" }) {
        auto widget = std::make_shared<LightImage>();
        rt::test::EventRecorder refused;
        refused.listen(*widget, LightImage::UNLOAD);
        stage().addChild(widget);
        widget->setUp(std::string(address));
        // Thirty seconds is three retry pauses, enough for a wrong retry to send a second unload.
        m_loop.advance(30'000);
        EXPECT_EQ(refused.lines().size(), 1u) << address << ": one unload, no retries";
    }
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_FALSE(http().hasPendingWork());
}

TEST_F(LightImageTest, bytesAndBitmapsShowWithoutTheCacheAndATapSendsTheAddress)
{
    image->animated = false;
    image->setUpBytes(png(30, 20), { .imageW = -1, .imageH = -1 });
    frames();
    m_loop.runUntilIdle();
    ASSERT_TRUE(image->shownBitmapData());
    EXPECT_EQ(image->shownBitmapData()->width(), 30);
    // Bytes come without an address, so there is none to report.
    EXPECT_FALSE(image->Url());

    auto source = rt::BitmapData::create(10, 10, { .transparent = true, .fillColor = 0xFF00FF00 }).value();
    image->setUpBitmapData(source, { .imageW = 20, .imageH = 20 }, BitmapHandOver::Copy);
    ASSERT_TRUE(waitForShown(*image));
    // The 10 by 10 source is scaled to 20 by 20, so this point in the middle has colour only if
    // the enlarged picture is really drawn.
    EXPECT_EQ(image->shownBitmapData()->pixel(10, 10), 0x00FF00u);
    EXPECT_EQ(events.lines(), (std::vector<std::string> { "complete", "complete" }));

    std::string const address = serve("/tap.png", png(100, 100));
    image->setUp(address, { .imageW = 100, .imageH = 100 });
    ASSERT_TRUE(waitFor(3));
    std::vector<std::string> selected;
    // Listening on the stage shows that the event travels up from the widget, so a page need not
    // listen to each picture.
    auto listening = stage().addEventListener(ImageEvent::IMAGE_SELECTED,
        [&](rt::Event& event) { selected.push_back(static_cast<ImageEvent&>(event).url); });
    // Press and release are both inside the 100 by 100 picture at the stage's origin, which makes
    // them a tap.
    stage().input().pointerDown({ 50, 50 });
    stage().input().pointerUp({ 50, 50 });
    EXPECT_EQ(selected, std::vector<std::string> { address });
}

TEST_F(LightImageTest, picturesStartOnAFrameAfterTheAskOneAFrame)
{
    std::vector<std::shared_ptr<LightImage>> widgets;
    for (char const* name : { "one.png", "two.png", "three.png" }) {
        auto const file = folder(rt::FileRoot::Temporary) / name;
        writeFile(file, png(20, 20));
        auto widget = std::make_shared<LightImage>();
        stage().addChild(widget);
        // The asks are made in list order, and the loop below expects the pictures in that same
        // order.
        widget->setUp(file.string());
        widgets.push_back(widget);
    }
    auto shown = [&] {
        return std::ranges::count_if(
            widgets, [](auto const& widget) { return widget->shownBitmapData() != nullptr; });
    };
    m_loop.runUntilIdle();
    EXPECT_EQ(shown(), 0) << "nothing is read outside a frame";
    for (int frame = 1; frame <= 3; ++frame) {
        frames();
        m_loop.runUntilIdle();
        EXPECT_EQ(shown(), frame);
        EXPECT_EQ(widgets[static_cast<std::size_t>(frame - 1)]->alpha(), 0) << "fading in";
    }

    // A picture asked for inside a frame tick starts in the next one.
    auto late = std::make_shared<LightImage>();
    auto const file = folder(rt::FileRoot::Temporary) / "late.png";
    writeFile(file, png(20, 20));
    stage().addChild(late);
    auto asking = stage().addEventListener(rt::EventType::EnterFrame, [&](rt::Event&) {
        // The guard keeps the listener from asking again in later frames, while the picture is
        // loading or once it is shown.
        if (!late->isLoading() && !late->shownBitmapData())
            late->setUp(file.string());
    });
    frames();
    m_loop.runUntilIdle();
    // The tick that asked has passed and the picture has only been queued; the next tick reads it.
    EXPECT_TRUE(late->isLoading());
    EXPECT_FALSE(late->shownBitmapData());
    frames();
    m_loop.runUntilIdle();
    EXPECT_TRUE(late->shownBitmapData());
}

TEST_F(LightImageTest, aLargePictureIsSizedOverTheFramesAfterItsDecodingOnePictureAFrame)
{
    // 1000 by 600 is 600,000 pixels: decoded in one frame, sized in three bands.
    auto const large = folder(rt::FileRoot::Temporary) / "large.png";
    writeFile(large, png(1000, 600));
    image->animated = false;
    // Half of 1000 by 600 in both directions, so the ratio fits and nothing is cut or left clear.
    image->setUp(large.string(), { .imageW = 500, .imageH = 300 });
    auto small = std::make_shared<LightImage>();
    stage().addChild(small);
    auto const smallFile = folder(rt::FileRoot::Temporary) / "small.png";
    writeFile(smallFile, png(20, 20));
    small->setUp(smallFile.string());
    // Frame 1 decodes and frames 2 and 3 size the first two bands, so nothing may show yet. The
    // small picture waits behind the large one all this time.
    for (int frame = 1; frame <= 3; ++frame) {
        frames();
        m_loop.runUntilIdle();
        EXPECT_FALSE(image->shownBitmapData()) << frame;
        EXPECT_TRUE(image->isLoading()) << frame;
        EXPECT_TRUE(events.lines().empty()) << frame;
        EXPECT_FALSE(small->shownBitmapData()) << "no other picture works in a band's frame " << frame;
    }
    // The third band completes the picture, which is shown and reported only now, as a whole.
    frames();
    m_loop.runUntilIdle();
    ASSERT_TRUE(image->shownBitmapData());
    EXPECT_EQ(events.lines(), std::vector<std::string> { "complete" });
    EXPECT_FALSE(image->isLoading());
    auto const& shown = *image->shownBitmapData();
    EXPECT_EQ(shown.width(), 500);
    EXPECT_EQ(shown.height(), 300);
    // First, middle and last pixel lie in different parts of the picture, so a band left out or
    // misplaced would show as a wrong colour.
    for (auto [x, y] : { std::pair { 0, 0 }, { 250, 150 }, { 499, 299 } })
        EXPECT_EQ(shown.pixel32(x, y), 0xFF2060A0u) << x << "," << y;
    EXPECT_FALSE(small->shownBitmapData());
    frames();
    m_loop.runUntilIdle();
    EXPECT_TRUE(small->shownBitmapData()) << "the next picture starts once the sizing is done";

    // Leaving the stage halfway through the bands ends the sizing: no event, nothing shown.
    auto leaving = std::make_shared<LightImage>();
    rt::test::EventRecorder leavingEvents;
    leavingEvents.listen(*leaving, rt::EventType::Complete);
    stage().addChild(leaving);
    leaving->setUp(large.string(), { .imageW = 500, .imageH = 300 });
    // Two frames bring the picture past its decoding but not to its last band, so the removal
    // interrupts the sizing.
    frames(2);
    m_loop.runUntilIdle();
    stage().removeChild(*leaving);
    frames(5);
    m_loop.runUntilIdle();
    EXPECT_TRUE(leavingEvents.lines().empty());
    EXPECT_FALSE(leaving->shownBitmapData());
    EXPECT_FALSE(leaving->hasEventListener(rt::EventType::EnterFrame)) << "no frame listener is left";
}

TEST_F(LightImageTest, aSmallPictureIsDecodedAndSizedInFramesOfTheirOwn)
{
    // Two sized pictures and one shown at its own size, asked for at once: every frame moves
    // one of them a step at most, and a sized one decodes a frame before its sizing.
    enum class Step { Waiting, Decoded, Shown };
    struct Widget {
        std::shared_ptr<LightImage> image;
        std::vector<Step> steps;
    };
    std::vector<Widget> widgets;
    for (ImageArea area :
        { ImageArea { .imageW = 40, .imageH = 30 }, ImageArea { .imageW = -1, .imageH = -1 },
            ImageArea { .loadInThisArea = true, .imageW = 30, .imageH = 30 } }) {
        // The running number gives p0, p1 and p2, so each widget reads a file of its own.
        auto const file = folder(rt::FileRoot::Temporary) / ("p" + std::to_string(widgets.size()) + ".png");
        writeFile(file, png(80, 60));
        auto widget = std::make_shared<LightImage>();
        stage().addChild(widget);
        widget->setUp(file.string(), area);
        widgets.push_back({ widget, {} });
    }
    auto stepOf = [](LightImage const& image) {
        // The order of the tests matters: a shown picture counts as shown whatever else holds, and
        // sizing without a shown picture means decoded and waiting.
        return image.shownBitmapData() ? Step::Shown : image.isSizing() ? Step::Decoded : Step::Waiting;
    };
    for (int frame = 1; frame <= 6; ++frame) {
        frames();
        m_loop.runUntilIdle();
        for (auto& widget : widgets)
            widget.steps.push_back(stepOf(*widget.image));
    }
    using enum Step;
    // The first widget takes frames 1 and 2. The second needs no sizing and takes frame 3 alone.
    // The third decodes in frame 4 and shows in frame 5, and frame 6 confirms that nothing moves
    // afterwards.
    EXPECT_EQ(widgets[0].steps, (std::vector { Decoded, Shown, Shown, Shown, Shown, Shown }));
    EXPECT_EQ(widgets[1].steps, (std::vector { Waiting, Waiting, Shown, Shown, Shown, Shown }));
    EXPECT_EQ(widgets[2].steps, (std::vector { Waiting, Waiting, Waiting, Decoded, Shown, Shown }));
    EXPECT_EQ(widgets[0].image->shownBitmapData()->width(), 40);
    EXPECT_EQ(widgets[1].image->shownBitmapData()->width(), 80);
    // The 80 by 60 picture is fitted into 30 by 30, and the bitmap has the width of the area.
    EXPECT_EQ(widgets[2].image->shownBitmapData()->width(), 30);
}

TEST_F(LightImageTest, leavingTheStageBetweenTheDecodingAndTheSizingEndsThePicture)
{
    auto const file = folder(rt::FileRoot::Temporary) / "small.png";
    writeFile(file, png(80, 60));
    image->setUp(file.string(), { .imageW = 40, .imageH = 30 });
    frames();
    m_loop.runUntilIdle();
    // Makes sure the single frame stopped between the two steps; otherwise the removal below would
    // test something else.
    ASSERT_TRUE(image->isSizing());
    stage().removeChild(*image);
    // Checked with no tick in between, so the removal itself drops the decoded picture and not
    // some later frame.
    EXPECT_FALSE(image->isSizing()) << "the decoded picture is let go";
    frames(5);
    m_loop.advance(20'000);
    m_loop.runUntilIdle();
    EXPECT_TRUE(events.lines().empty());
    EXPECT_FALSE(image->shownBitmapData());
    EXPECT_FALSE(image->hasEventListener(rt::EventType::EnterFrame)) << "no frame listener is left";

    // Back on the stage a new picture is read, decoded and sized as ever.
    auto const next = folder(rt::FileRoot::Temporary) / "next.png";
    writeFile(next, png(80, 60));
    stage().addChild(image);
    // Shows that the interrupted picture did not block the queue: the same widget can load again,
    // and its complete is the first event recorded.
    image->setUp(next.string(), { .imageW = 40, .imageH = 30 });
    ASSERT_TRUE(waitForShown(*image));
    EXPECT_EQ(events.lines(), std::vector<std::string> { "complete" });
}

TEST_F(LightImageTest, withTheFrameWatchRunningAnAnimatedPictureWaitsForAGoodFrame)
{
    // Has to run before the set-up, so that the frame watch is already there when the widget asks
    // whether it may start.
    CPUController::setUp();
    std::string const address = serve("/d.png", png(20, 20));
    image->setUp(address);
    frames();
    m_loop.runUntilIdle();
    // The first frame gives the watch nothing to judge by yet, so the animated picture has not
    // even sent its request.
    EXPECT_EQ(server.requestCount(), 0u);
    m_loop.advanceTicks(1);
    m_loop.runUntilIdle();
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(events.lines(), std::vector<std::string> { "complete" });

    auto still = std::make_shared<LightImage>();
    still->setUp2(false);
    stage().addChild(still);
    still->setUp(serve("/e.png", png(20, 20)));
    frames();
    // The count includes the first picture's request, so 2 means that this one went out after a
    // single frame.
    EXPECT_TRUE(runUntil([&] { return server.requestCount() == 2; }))
        << "a picture without animation starts at its frame, without waiting for a good one";
}

}
