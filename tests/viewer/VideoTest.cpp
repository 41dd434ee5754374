/*
 * Tests local, downloaded and in-page video, the hand-over of a PDF and the gallery picker. Local
 * clips are written as three seconds of plain colour, so a sampled pixel tells which second is on
 * show. The in-page tests check the built page and the life of the web view, while the hand-over
 * tests read the list of URLs the device was asked to open. Decoding is switched on by the video
 * fixture before a test body runs, and video events are gathered as text so that their order can
 * be compared.
 */
#include "tests/viewer/ViewerFixture.h"

#include "src/viewer/VideoManaerAsist.h"
#include "src/viewer/darkBox/NativePDF.h"
#include "src/viewer/darkBox/VideoImage.h"
#include "src/viewer/support/NativeVideoGallery.h"
#include "src/viewer/videoPlayer/myVideoPlayer.h"
#include "src/viewer/videoShow/StageVideo.h"
#include "src/viewer/videoShow/VideoClass.h"
#include "src/viewer/videoShow/VideoEvents.h"

#include "platform/backend/headless/HeadlessWebView.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TestServer.h"
#include "tools/media/DocumentMaker.h"
#include "tools/media/VideoMaker.h"

#include <gtest/gtest.h>

#include <array>

namespace app::test {
namespace {

    constexpr std::array<std::uint32_t, 3> colours { 0xFFC62828, 0xFF2E7D32, 0xFF1F5E78 };

    class VideoTest : public ViewerFixture {
    protected:
        VideoTest() { device().decodeVideos(true); }

        // Three seconds at 10 frames a second: a second of each colour.
        std::filesystem::path makeVideo(std::filesystem::path const& file, media::VideoContainer container)
        {
            std::filesystem::create_directories(file.parent_path());
            auto failure = media::writeVideo(file,
                { .width = 64,
                    .height = 48,
                    .framesPerSecond = 10,
                    .frameCount = 30,
                    .container = container },
                [](int index, std::span<std::uint32_t> pixels) {
                    // Frames 0 to 9 take the first colour, 10 to 19 the second and 20 to 29 the
                    // third; more than 30 frames would read past the array.
                    std::fill(pixels.begin(), pixels.end(), colours[static_cast<std::size_t>(index / 10)]);
                });
            EXPECT_FALSE(failure) << *failure;
            return file;
        }
    };

    // Keeps the three video events in the order they came, each with the play state it carried.
    // The listeners hold this, so a Recorder has to stay where it was made; the subscriptions are
    // kept with it for as long as it listens.
    struct Recorder {
        std::vector<std::string> events;
        std::vector<rt::Subscription> subscriptions;
        explicit Recorder(rt::EventDispatcher& target)
        {
            for (char const* type : { VideoEvents::VIDEO_LOADED, VideoEvents::VIDEO_NOT_FOUND,
                     VideoEvents::VIDEO_STATUS_CHANGED })
                subscriptions.push_back(target.addEventListener(type, [this](rt::Event& event) {
                    // The cast is unchecked: it relies on the three names above being sent as
                    // VideoEvents objects.
                    auto& video = static_cast<VideoEvents&>(event);
                    events.push_back(event.type() + std::string(video.statusPlay ? " playing" : " paused"));
                }));
        }
    };

    TEST_F(VideoTest, loadedComesBeforeTheStatusAndPauseAndSeekWaitForTheDuration)
    {
        auto file = makeVideo(folder(rt::FileRoot::Storage) / "tour.mp4", media::VideoContainer::Mp4);
        auto video = std::make_shared<VideoClass>(320, 240);
        stage().addChild(video);
        Recorder recorder(*video);
        // The false asks for the clip to be loaded without starting, which is why the events below
        // say paused.
        video->loadThiwVideo(rt::FileRoots::toFileUrl(file), false);
        // Before the metadata: nothing moves, the status still comes.
        video->setSeek(0.5);
        EXPECT_DOUBLE_EQ(video->seek(), 0);
        video->pause();
        EXPECT_EQ(recorder.events, (std::vector<std::string> { "VIDEO_STATUS_CHANGED paused" }));
        recorder.events.clear();
        m_loop.runUntilIdle();
        EXPECT_EQ(recorder.events,
            (std::vector<std::string> { "VIDEO_LOADED paused", "VIDEO_STATUS_CHANGED paused" }));
        ASSERT_TRUE(video->isLoaded());
        EXPECT_NEAR(video->duration(), 3, 0.15);
        // Fitted into the box: 64 by 48 at 5 times, centred.
        EXPECT_DOUBLE_EQ(video->videoObject()->scaleX(), 5);
        EXPECT_DOUBLE_EQ(video->videoObject()->y(), 0);
        // After it: the whole second below, and play and pause act.
        video->setSeek(0.5);
        // Half of three seconds is 1.5, taken down to 1, so the position reads back as about 1/3
        // and not 0.5.
        EXPECT_NEAR(video->seek(), 1 / video->duration(), 1e-9);
        // The frame at second 1 bears the second colour. The mask compares the upper four bits of
        // each channel, since video coding may shift the lower ones.
        EXPECT_EQ(video->createBitmap()->pixel32(160, 120) & 0xFFF0F0F0, colours[1] & 0xFFF0F0F0);
        recorder.events.clear();
        video->play();
        EXPECT_TRUE(video->statusPlay());
        m_loop.advance(1000);
        video->pause();
        EXPECT_EQ(recorder.events,
            (std::vector<std::string> { "VIDEO_STATUS_CHANGED playing", "VIDEO_STATUS_CHANGED paused" }));
        // One second played from second 1 ends near second 2, within 0.02 of the whole length.
        EXPECT_NEAR(video->seek(), 2 / video->duration(), 0.02);
        // Leaving the display tree closes the stream.
        stage().removeChild(*video);
        EXPECT_FALSE(video->isLoaded());
        EXPECT_DOUBLE_EQ(video->loadedStreamPercent(), 0);
        // Five more seconds would run past the end of the clip; a closed stream must stay silent.
        m_loop.advance(5000);
        EXPECT_EQ(recorder.events.size(), 2u);
    }

    TEST_F(VideoTest, aCorruptVideoIsNotFound)
    {
        auto file = folder(rt::FileRoot::Storage) / "broken.mp4";
        std::ofstream(file) << "ftyp but nothing a decoder reads";
        auto video = std::make_shared<VideoClass>(320, 240);
        stage().addChild(video);
        Recorder recorder(*video);
        video->loadThiwVideo(rt::FileRoots::toFileUrl(file));
        m_loop.runUntilIdle();
        // Playing is what was asked for, not what happens: this load leaves out the false, and the
        // state is kept although no frame could be read.
        EXPECT_EQ(recorder.events, (std::vector<std::string> { "VIDEO_NOT_FOUND playing" }));
        EXPECT_FALSE(video->isLoaded());
    }

    class VideoFrames : public VideoTest, public ::testing::WithParamInterface<ViewerSize> {
    protected:
        VideoFrames()
        {
            useViewerSize(GetParam());
            device().decodeVideos(true);
        }
    };

    TEST_P(VideoFrames, aDownloadedFlvPlaysInThePlayerClipFromTheDownloadCache)
    {
        auto flv = makeVideo(m_folder / "tour.flv", media::VideoContainer::Flv);
        std::ifstream whole(flv, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(whole)), {});
        rt::test::TestServer server;
        server.route("/media/tour.flv", { .body = bytes, .contentType = "video/x-flv" });
        DarkBox::show({ item(server.url("/media/tour.flv"), ImageFile::TYPE_VIDEO, "بازدید ویدیویی") }, 0);
        // The clip comes over a loopback connection, so the wait is for the stream to exist and
        // not for a fixed number of ticks.
        ASSERT_TRUE(runUntil([] { return myVideoPlayer::stream() != nullptr; }));
        auto player = myVideoPlayer::current();
        ASSERT_TRUE(player);
        EXPECT_EQ(m_viewer->videoPane()->player(), player);
        m_loop.runUntilIdle();
        EXPECT_NEAR(myVideoPlayer::duration(), 3, 0.15);
        EXPECT_TRUE(player->isPlaying());
        // 1.2 seconds lies well within the second colour, so a tick more or less shows the same
        // frame colour.
        m_loop.advance(1200);
        m_loop.advanceTicks(2);
        EXPECT_TRUE(matchesGolden(*screen(), "viewer-video" + GetParam().goldenSuffix));
        DarkBox::hide();
        EXPECT_FALSE(myVideoPlayer::stream()) << "hiding the pane closes the stream";
        dropViewer();
        endContext();
    }

    INSTANTIATE_TEST_SUITE_P(Sizes, VideoFrames, ::testing::ValuesIn(viewerSizes),
        [](auto const& info) { return info.param.profile; });

    TEST_F(VideoTest, webAddressesPlayInAPageWithTheAddressEscapedAndOtherKindsAreRefused)
    {
        auto page = StageVideo::pageFor("https://example.com/v.mp4?a=1&b=\"><script>x</script>");
        ASSERT_TRUE(page);
        // The quote, the angle brackets and the ampersand have to be written as entities: a bare
        // quote would end the src attribute and let the rest in as markup.
        EXPECT_NE(page->find(
                      "src=\"https://example.com/v.mp4?a=1&amp;b=&quot;&gt;&lt;script&gt;x&lt;/script&gt;\""),
            std::string::npos);
        EXPECT_EQ(page->find("<script>x"), std::string::npos);
        EXPECT_NE(page->find("id=\"showVideo1\""), std::string::npos);
        // Script, data and FTP addresses get no page, and neither does a file outside the app's
        // folders.
        for (auto refused :
            { "javascript:alert(1)", "file:///etc/passwd", "data:video/mp4;base64,AAAA", "ftp://host/v.mp4" })
            EXPECT_FALSE(StageVideo::pageFor(refused)) << refused;
        auto own = folder(rt::FileRoot::Storage) / "offlines" / "v.mp4";
        std::filesystem::create_directories(own.parent_path());
        // The content is a single letter, so the pass cannot rest on the file being a readable
        // video.
        std::ofstream(own) << "x";
        EXPECT_TRUE(StageVideo::pageFor(rt::FileRoots::toFileUrl(own))) << "the app's own file URLs pass";
    }

    TEST_F(VideoTest, presentingAnotherItemUnloadsTheWebViewVideo)
    {
        std::vector<std::shared_ptr<ImageFile>> items {
            std::make_shared<ImageFile>("https://example.com/a.mp4", "", ImageFile::TYPE_VIDEO, false),
            std::make_shared<ImageFile>("https://example.com/b.mp4", "", ImageFile::TYPE_VIDEO, false),
        };
        DarkBox::show(items, 0);
        m_loop.runUntilIdle();
        // The test keeps its own hold on the video and its view, so both can still be asked after
        // the viewer has let them go.
        auto first = m_viewer->stageVideo();
        ASSERT_TRUE(first);
        auto firstView = first->webView();
        ASSERT_TRUE(firstView);
        m_loop.advanceTicks(1);
        EXPECT_TRUE(firstView->isAttached());
        tap(*m_viewer->nextArrow());
        m_loop.runUntilIdle();
        EXPECT_TRUE(firstView->isDisposed()) << "video views never stack";
        EXPECT_EQ(first->parent(), nullptr);
        ASSERT_TRUE(m_viewer->stageVideo());
        EXPECT_NE(m_viewer->stageVideo(), first);
        DarkBox::hide();
        EXPECT_FALSE(m_viewer->stageVideo());
    }

    TEST_F(VideoTest, aLocalVideoOnTheDesktopIsHandedToTheOpenerOnlyFromTheCache)
    {
        auto cached
            = makeVideo(folder(rt::FileRoot::Storage) / "offlines" / "tour.mp4", media::VideoContainer::Mp4);
        auto outside = makeVideo(folder(rt::FileRoot::Storage) / "tour.mp4", media::VideoContainer::Mp4);
        for (auto const& [file, opens] : { std::pair { cached, true }, std::pair { outside, false } }) {
            auto video = std::make_shared<StageVideo>(200, 100);
            stage().addChild(video);
            video->loadThiwVideo(rt::FileRoots::toFileUrl(file));
            // Cleared after loading, so that only what the tap opens is counted.
            device().recordedUrls().clear();
            tap(*video);
            ASSERT_EQ(openedUrls().size(), opens ? 1u : 0u) << file;
            if (opens) {
                EXPECT_EQ(openedUrls().front(), rt::FileRoots::toFileUrl(std::filesystem::canonical(file)))
                    << "a file URL is not prefixed again";
            }
            // Both rounds use the same spot on the stage, so the old video must be gone before the
            // next tap.
            stage().removeChild(*video);
        }
    }

    TEST_F(VideoTest, aPdfOnAndroidLeavesTheAppAndTheViewerClosesBehindIt)
    {
        useViewerProfile("android");
        auto pdf = m_folder / "plan.pdf";
        ASSERT_FALSE(media::writeDocument(pdf, 1));
        std::ifstream whole(pdf, std::ios::binary);
        rt::test::TestServer server;
        // Neither the path nor the route names a type, so the .pdf ending checked below has to
        // come from elsewhere than the address.
        server.route("/media/plan", { .body = std::string((std::istreambuf_iterator<char>(whole)), {}) });
        int closed = 0;
        DarkBox::show({ item(server.url("/media/plan"), ImageFile::TYPE_PDF) }, 0, [&closed] { ++closed; });
        ASSERT_TRUE(runUntil([&closed] { return closed > 0; }));
        EXPECT_EQ(closed, 1);
        ASSERT_EQ(openedUrls().size(), 1u);
        auto opened = rt::FileRoots::fromFileUrl(openedUrls().front());
        ASSERT_TRUE(opened);
        EXPECT_EQ(
            opened->parent_path(), std::filesystem::canonical(folder(rt::FileRoot::Documents) / "offlines"))
            << "the copy in the download cache";
        EXPECT_EQ(opened->extension(), ".pdf");
        EXPECT_EQ(NativePDF::PDFReaderSupports(), -1) << "Android never asks the native reader";
        dropViewer();
        endContext();
    }

    // Takes the place of the device's picker and answers inside the browse call itself, so the
    // whole choice is over when browseForVideo returns.
    class FakeGallery : public NativeVideoGallery {
    public:
        void browseForVideo() override
        {
            SelectEvent chosen(rt::Value::object({ { "id", 7.0 }, { "url", "content://v/7" },
                { "rawPath", "/sdcard/DCIM/v7.mp4" }, { "resultCode", -1.0 }, { "title", "v7" } }));
            dispatchEvent(chosen);
        }
    };

    TEST_F(VideoTest, theNativeVideoPickerIsUsedOnlyWhereItIsAndOnAndroid)
    {
        int called = 0;
        EXPECT_FALSE(VideoManaerAsist::isSupports());
        // With no picker the request does nothing: the callback is not run, not even to report the
        // lack.
        VideoManaerAsist::loadVideoFromGallery([&called] { ++called; });
        EXPECT_EQ(called, 0);
        EXPECT_FALSE(NativePDF::isSupports());
        EXPECT_EQ(NativePDF::PDFReaderSupports(), 0);

        // Registered only now, because the checks above need the picker class to be absent.
        rt::ClassRegistry::shared().add<FakeGallery>(NativeVideoGallery::className);
        EXPECT_FALSE(VideoManaerAsist::isSupports()) << "the desktop is no Android";
        useViewerProfile("android");
        ASSERT_TRUE(VideoManaerAsist::isSupports());
        VideoManaerAsist::loadVideoFromGallery([&called] { ++called; });
        // No loop has run since the call: the fake's answer reaches the callback within it.
        EXPECT_EQ(called, 1);
        EXPECT_EQ(VideoManaerAsist::rawPath(), "/sdcard/DCIM/v7.mp4");
        EXPECT_EQ(VideoManaerAsist::id(), 7);
        EXPECT_EQ(VideoManaerAsist::resultCode(), -1);
        EXPECT_EQ(VideoManaerAsist::title(), "v7");
    }

}
}
