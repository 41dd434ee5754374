/*
 * Drives the viewer by its public calls and by simulated touches, pointer moves and keys, then
 * reads back the current index, the title and what the panes hold. The usual path is to show a
 * list with a start index and perhaps a close callback, let the virtual loop settle, act, settle
 * again and check. The tests advance the clock themselves, so they can stop in the middle of a
 * fade, an opening or a tap. The test that uses the loopback server lets go of the viewer and the
 * context before the server leaves scope.
 */
#include "tests/viewer/ViewerFixture.h"

#include "src/shell/appManager/TitleText.h"
#include "src/toolkit/netManager/urlSaver/URLSaver.h"
#include "src/viewer/darkBox/FlatImage.h"
#include "src/viewer/darkBox/PanoramaImage.h"
#include "src/viewer/darkBox/SphereImage.h"
#include "src/viewer/darkBox/WebOpener.h"
#include "src/viewer/videoShow/StageVideo.h"

#include "platform/core/EventType.h"
#include "platform/display/KeyboardEvent.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TestServer.h"
#include "tools/media/DocumentMaker.h"

#include <gtest/gtest.h>

namespace app::test {
namespace {

    class DarkBoxTest : public ViewerFixture {
    protected:
        // Makes five items that can be told apart by file, colour and title. The colour step of
        // 0x2000 raises green alone: 0x5E, 0x7E, 0x9E, 0xBE, 0xDE, with no carry into red. Titles
        // count from 1 while indexes count from 0, so index 2 bears the number 3.
        std::vector<std::shared_ptr<ImageFile>> fiveFlat()
        {
            std::vector<std::shared_ptr<ImageFile>> items;
            for (int i = 0; i < 5; ++i)
                items.push_back(
                    item(picture("p" + std::to_string(i) + ".png", 80, 60, 0xFF1F5E78 + i * 0x2000),
                        ImageFile::TYPE_FLAT, "عکس " + std::to_string(i + 1)));
            return items;
        }

        // Sends a key press to the stage and returns whether a listener prevented the default,
        // which is how the viewer shows that it has taken the key.
        bool pressKey(std::uint32_t code)
        {
            rt::KeyboardEvent key(rt::EventType::KeyDown, { .keyCode = code });
            stage().dispatchEvent(key);
            return key.isDefaultPrevented();
        }
    };

    TEST_F(DarkBoxTest, opensOnItemThreeOfFiveAndSwipesBothWaysOverTheWholeScreen)
    {
        int closed = 0;
        DarkBox::show(fiveFlat(), 2, [&closed] { ++closed; });
        settle();
        EXPECT_TRUE(m_viewer->isVisible());
        EXPECT_NEAR(m_viewer->alpha(), 1, 1e-9);
        EXPECT_EQ(DarkBox::getCurrentImageIndex(), 2u);
        EXPECT_EQ(m_viewer->shownTitle(), TitleText::shaped("عکس 3"));
        ASSERT_TRUE(m_viewer->flatPane()->container());
        ASSERT_EQ(m_viewer->flatPane()->container()->numChildren(), 1) << "the picture shows";
        // A fast swipe to the right shows the next item in right-to-left layout, low on the screen.
        swipe(100, 400, 900, 100);
        settle();
        EXPECT_EQ(DarkBox::getCurrentImageIndex(), 3u);
        // Two swipes to the left follow each other with no settling between them, and both count:
        // 3 goes to 2 and then to 1.
        swipe(400, 100, 900, 100);
        swipe(400, 100, 300, 100);
        settle();
        EXPECT_EQ(DarkBox::getCurrentImageIndex(), 1u);
        // The same 300 pixels as the first swipe, but over 1000 ms instead of 100.
        swipe(100, 400, 500, 1000);
        settle();
        EXPECT_EQ(DarkBox::getCurrentImageIndex(), 1u) << "a slow drag is no swipe";
        // The arrows: the previous one hides at the start, the next one at the end.
        tap(*m_viewer->prevArrow());
        settle();
        EXPECT_EQ(DarkBox::getCurrentImageIndex(), 0u);
        EXPECT_FALSE(m_viewer->prevArrow()->isVisible());
        EXPECT_EQ(closed, 0);
    }

    TEST_F(DarkBoxTest, backKeyClosesItEveryTimeWhileVisibleAndThenPassesOn)
    {
        int closed = 0;
        DarkBox::show(fiveFlat(), 0, [&closed] { ++closed; });
        settle();
        EXPECT_TRUE(pressKey(rt::KeyCode::Back));
        EXPECT_EQ(closed, 1);
        // Two ticks leave the fade-out unfinished, so the viewer is still visible and takes the
        // key again. The callback then runs a second time, so a caller's callback has to bear
        // repeats.
        m_loop.advanceTicks(2);
        EXPECT_TRUE(pressKey(rt::KeyCode::Back)) << "taken again during the fade-out";
        EXPECT_EQ(closed, 2);
        // Long enough for the fade to end; from here on the key must be left for others.
        settle(40);
        EXPECT_FALSE(m_viewer->isVisible());
        EXPECT_FALSE(pressKey(rt::KeyCode::Back)) << "hidden, the key reaches the page history";
        EXPECT_EQ(closed, 2);
        DarkBox::show(fiveFlat(), 1, [&closed] { ++closed; });
        // Tapped with no settling, so closing has to work while the viewer is still opening.
        tap(*m_viewer->part("close_mc"));
        EXPECT_EQ(closed, 3);
        // Closing keeps the index of the item last shown.
        EXPECT_EQ(DarkBox::getCurrentImageIndex(), 1u);
    }

    TEST_F(DarkBoxTest, pinchZoomsTheFlatPictureAndPanningStaysInTheArea)
    {
        useViewerProfile("android");
        DarkBox::show(fiveFlat(), 0);
        settle();
        auto container = m_viewer->flatPane()->container();
        ASSERT_TRUE(container);
        auto& input = stage().input();
        input.touchBegin(1, { 200, 500 });
        input.touchBegin(2, { 340, 500 });
        m_loop.advanceTicks(1);
        // The fingers go from 140 to 340 pixels apart, a ratio of about 2.4, which lies between
        // the two bounds checked below.
        input.touchMove(1, { 100, 500 });
        input.touchMove(2, { 440, 500 });
        m_loop.advanceTicks(2);
        EXPECT_GT(container->scaleX(), 1.5);
        EXPECT_LE(container->scaleX(), 3);
        input.touchEnd(2, { 440, 500 });
        // One finger is left and drags 440 pixels right and 400 down, a long pan that puts the
        // limit on the left edge to the test.
        input.touchMove(1, { 540, 900 });
        m_loop.advanceTicks(3);
        input.touchEnd(1, { 540, 900 });
        m_loop.advanceTicks(1);
        auto area = m_viewer->imageSize();
        auto bounds = container->boundsInParent();
        EXPECT_LE(bounds.left(), 0.5) << "the zoomed picture keeps the area covered";
        EXPECT_GE(bounds.right(), area.width - 0.5);
    }

    TEST_F(DarkBoxTest, downloadShowsProgressAndAFailedDownloadKeepsTheWait)
    {
        rt::test::TestServer server;
        // InSteps holds the body back until release() is called, so the download can be caught
        // partly done.
        server.route("/big.png",
            { .body = std::string(300'000, 'x'),
                .contentType = "image/png",
                .delivery = rt::test::Delivery::InSteps });
        std::vector<std::shared_ptr<ImageFile>> items { item(server.url("/big.png"), ImageFile::TYPE_FLAT),
            item(server.url("/missing.png"), ImageFile::TYPE_FLAT) };
        DarkBox::show(items, 0);
        auto bar = m_viewer->part("percent_mc");
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(m_viewer->part("wait_mc")->isVisible());
        server.release(); // the first piece; the rest waits while the viewer moves on
        EXPECT_TRUE(runUntil([&bar] { return bar->scaleX() > 0; })) << "the bar grows with the download";
        tap(*m_viewer->nextArrow());
        EXPECT_EQ(DarkBox::getCurrentImageIndex(), 1u);
        EXPECT_TRUE(runUntil([&server] { return server.requestCount() >= 2; }));
        // The failure was heard once the cache asks again.
        EXPECT_TRUE(runUntil([this, &server] {
            // Each round moves the virtual clock by a full retry delay, so a retry falls due
            // without waiting for it in real time.
            m_loop.advance(URLSaver::retryDelayMs);
            return server.requestCount() >= 3;
        }));
        EXPECT_TRUE(m_viewer->part("wait_mc")->isVisible()) << "a failed download leaves the wait up";
        EXPECT_TRUE(m_viewer->part("percent_mc")->isVisible());
        auto const& container = m_viewer->flatPane()->container();
        EXPECT_TRUE(!container || container->numChildren() == 0) << "nothing shows";
        // The viewer, the items and the context go first, while the server local to this test is
        // still alive.
        dropViewer();
        items.clear();
        endContext();
    }

    // Runs the pane pictures once for each viewer size; the parameter also gives the profile and
    // the suffix of the golden image names.
    class DarkBoxPanes : public DarkBoxTest, public ::testing::WithParamInterface<ViewerSize> { };

    TEST_P(DarkBoxPanes, eachPaneShowsItsItem)
    {
        useViewerSize(GetParam());
        auto pdf = folder(rt::FileRoot::Storage) / "plan.pdf";
        ASSERT_FALSE(media::writeDocument(pdf, 2));
        struct Case {
            std::string golden;
            std::shared_ptr<ImageFile> file;
        };
        std::vector<Case> cases {
            { "viewer-flat",
                item(picture("flat.png", 300, 200, 0xFF1F5E78), ImageFile::TYPE_FLAT, "نمای ساختمان") },
            { "viewer-panorama",
                item(picture("wide.png", 1200, 200, 0xFF2E7D32), ImageFile::TYPE_PANORAMA, "پانوراما") },
            { "viewer-sphere",
                item(picture("sphere.png", 400, 200, 0xFFF28C28), ImageFile::TYPE_SPHERE, "نمای کروی") },
            { "viewer-pdf", item(rt::FileRoots::toFileUrl(pdf), ImageFile::TYPE_PDF, "نقشه") },
            { "viewer-binary",
                item(picture("data.bin", 10, 10, 0xFF000000), ImageFile::TYPE_BINARY, "پرونده") },
        };
        for (auto const& [golden, file] : cases) {
            // Android hands a PDF to another app and closes the viewer: nothing of it to draw.
            if (golden == "viewer-pdf" && GetParam().profile == "android")
                continue;
            // Each show replaces the list of the one before without a hide between, so a pane that
            // stayed up from the last case would spoil the next golden image.
            DarkBox::show({ file }, 0);
            settle(40);
            EXPECT_TRUE(matchesGolden(*screen(), golden + GetParam().goldenSuffix)) << golden;
        }
        DarkBox::hide();
        settle(40);
    }

    INSTANTIATE_TEST_SUITE_P(Sizes, DarkBoxPanes, ::testing::ValuesIn(viewerSizes),
        [](auto const& info) { return info.param.profile; });

}
}

namespace app::test {
namespace {

    using DarkBoxEdges = ViewerFixture;

    TEST_F(DarkBoxEdges, anEmptyListShowsTheNoItemTextAndNothingElse)
    {
        DarkBox::setUp({ 0, 0, 540, 960 }, { .noImageHereText = "تصویری نیست" });
        DarkBox::show({}, 0);
        settle();
        EXPECT_TRUE(m_viewer->isVisible());
        EXPECT_EQ(m_viewer->shownTitle(), TitleText::shaped("تصویری نیست"));
        EXPECT_FALSE(m_viewer->nextArrow()->isVisible());
        EXPECT_FALSE(m_viewer->prevArrow()->isVisible());
        EXPECT_FALSE(m_viewer->part("wait_mc")->isVisible());
        EXPECT_FALSE(DarkBox::currentMedia());
        EXPECT_EQ(DarkBox::getCurrentImageIndex(), 0u);
    }

    TEST_F(DarkBoxEdges, onlyAQuickTapOnTheBackdropCloses)
    {
        int closed = 0;
        DarkBox::show(
            { item(picture("a.png", 40, 30, 0xFF336699), ImageFile::TYPE_FLAT) }, 0, [&closed] { ++closed; });
        settle();
        auto& input = stage().input();
        // The limit for a tap lies between the two times tried here: 100 ms is too long and 50 ms
        // is short enough.
        input.pointerDown({ 270, 900 });
        m_loop.advance(100);
        input.pointerUp({ 270, 900 });
        EXPECT_EQ(closed, 0) << "held for 100 ms";
        input.pointerDown({ 270, 900 });
        m_loop.advance(50);
        input.pointerUp({ 270, 900 });
        EXPECT_EQ(closed, 1);
    }

    TEST_F(DarkBoxEdges, thePictureShowsAfterTheOpeningFramesAndGoesWithTheClose)
    {
        // Shown straight from its file, so that only the pane's frames count.
        DarkBox::show({ std::make_shared<ImageFile>(
                          picture("a.png", 40, 30, 0xFF336699), "", ImageFile::TYPE_FLAT, false) },
            0);
        auto shows = [this] {
            auto const& container = m_viewer->flatPane()->container();
            return container && container->numChildren() == 1;
        };
        m_loop.runUntilIdle();
        // Two frames without a picture and a third with it: a change in the number of opening
        // frames makes this test fail on one side or the other.
        for (int frame = 1; frame <= 2; ++frame) {
            m_loop.advanceTicks(1);
            EXPECT_FALSE(shows()) << "frame " << frame << " draws the opening or decodes";
        }
        m_loop.advanceTicks(1);
        EXPECT_TRUE(shows());
        // No tick follows the hide, so the pane has to drop its picture inside the call and not at
        // the end of the fade.
        DarkBox::hide();
        EXPECT_FALSE(m_viewer->flatPane()->container()) << "a hidden pane keeps no picture";
        EXPECT_EQ(m_viewer->flatPane()->numChildren(), 0);
    }

    TEST_F(DarkBoxEdges, anItemSeenBeforeShowsAtOnceWithoutATransfer)
    {
        auto first = item(picture("a.png", 40, 30, 0xFF336699), ImageFile::TYPE_FLAT);
        DarkBox::show({ first }, 0);
        settle();
        // The first show must leave a cached copy, as the second has to be served from it.
        ASSERT_TRUE(first->offlineTarget);
        int completions = 0;
        // Listening starts before the second show because the event comes during that call; a
        // later listener would miss it.
        auto counted
            = first->addEventListener("LOAD_COMPLETE", [&completions](rt::Event&) { ++completions; });
        DarkBox::show({ first }, 0);
        EXPECT_EQ(completions, 1) << "completed during the call";
        EXPECT_FALSE(m_viewer->part("wait_mc")->isVisible());
    }

    TEST_F(DarkBoxEdges, aPanoramaDragsSidewaysWithinItsWidthAndSwipesDoNotMove)
    {
        std::vector<std::shared_ptr<ImageFile>> items { item(picture("wide.png", 1200, 200, 0xFF2E7D32),
                                                            ImageFile::TYPE_PANORAMA),
            item(picture("b.png", 40, 30, 0xFF336699), ImageFile::TYPE_FLAT) };
        DarkBox::show(items, 0);
        settle();
        auto draggable = m_viewer->panoramaPane()->draggable();
        ASSERT_TRUE(draggable);
        double width = draggable->width();
        // 1200 * 848 / 200 = 5088: the picture is scaled to the height left when 112 is taken from
        // 960.
        EXPECT_NEAR(width, 1200 * (960 - 112) / 200.0, 1) << "the area's height";
        auto& input = stage().input();
        input.pointerDown({ 400, 500 });
        m_loop.advanceTicks(1);
        // 300 left and 200 down: only the sideways part may reach the picture.
        input.pointerMove({ 100, 700 });
        m_loop.advanceTicks(1);
        EXPECT_DOUBLE_EQ(draggable->x(), -300);
        EXPECT_DOUBLE_EQ(draggable->y(), 0) << "never vertically";
        // The lowest x is 540 - 5088 = -4548, however far the pointer goes.
        input.pointerMove({ -9000, 700 });
        m_loop.advanceTicks(1);
        EXPECT_NEAR(draggable->x(), 540 - width, 1e-6) << "the right edge stops at the area's right edge";
        input.pointerMove({ 9000, 700 });
        m_loop.advanceTicks(1);
        EXPECT_DOUBLE_EQ(draggable->x(), 0);
        input.pointerUp({ 9000, 700 });
        swipe(400, 100, 300, 100);
        settle();
        EXPECT_EQ(DarkBox::getCurrentImageIndex(), 0u) << "a swipe over a panorama does not move";
    }

    TEST_F(DarkBoxEdges, theSpherePaneMakesItsTextureFromTheAreaAndDestroysTheLastSphere)
    {
        DarkBox::show({ item(picture("s.png", 400, 300, 0xFFF28C28), ImageFile::TYPE_SPHERE) }, 0);
        settle();
        // Held here as well, so the drawing can still be looked at once the pane has let the
        // sphere go.
        auto sphere = m_viewer->spherePane()->sphere();
        ASSERT_TRUE(sphere);
        // The picture is 400 by 300, but the radius follows from the area: 4 * 848 / 2π = 539.9,
        // cut to 539.
        EXPECT_DOUBLE_EQ(sphere->rad(), std::floor(4 * 848 / (2 * 3.141592653589793)));
        EXPECT_DOUBLE_EQ(sphere->x(), 270);
        EXPECT_FALSE(sphere->ball()->graphics().isEmpty());
        DarkBox::hide();
        EXPECT_TRUE(sphere->ball()->graphics().isEmpty()) << "destroyed when the pane hides";
        EXPECT_FALSE(m_viewer->spherePane()->sphere());
    }

    TEST_F(DarkBoxEdges, aDesktopRunWithAnAndroidDescriptorWithoutAccelerationStops)
    {
        // The fixture's own viewer goes first, since set-up has to run again under the new
        // descriptor.
        dropViewer();
        useDescriptor("<application><id>a.b</id><android><manifestAdditions>&lt;manifest/&gt;</"
                      "manifestAdditions></android></application>");
        try {
            makeViewer();
            FAIL() << "set-up went on";
        } catch (std::runtime_error const& stop) {
            // The opening of the message is matched letter for letter, spelling included, while
            // the attribute is looked for anywhere in it.
            EXPECT_TRUE(
                std::string(stop.what())
                    .starts_with(
                        "You have to add below permition to Android manifest to make StageVideo works:"));
            EXPECT_NE(
                std::string(stop.what()).find("android:hardwareAccelerated=\"true\""), std::string::npos);
        }
    }

}
}
