/*
 * Makes short videos of solid colours with the project's own writer and plays them back through
 * the FFmpeg stream on a virtual clock. Because each early picture has its own colour, one pixel
 * of the drawn frame tells which moment the stream is showing. A recorder turns the stream's
 * callbacks into a list of strings, so that the order of events can be compared as a whole.
 * Playback is tested once per container format; broken or absent files and a closed stream are
 * tested separately.
 */
#include "platform/backend/shared/FfmpegVideoStream.h"
#include "platform/backend/shared/FfmpegVideoFile.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/io/FileRoots.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/media/VideoMaker.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

namespace rt {
namespace {

    // At 10 frames a second the picture at n tenths of a second shows colours[n] for the first
    // entries, which lets the tests turn a time into an expected colour.
    constexpr std::array<std::uint32_t, 5> colours { 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,
        0xFF000000 };

    // The encoders are lossy: a solid colour comes back within a few steps per channel.
    ::testing::AssertionResult looksLike(std::uint32_t actual, std::uint32_t expected)
    {
        // Each shift brings one byte of the pixel down, alpha included. For example 0xFFF01008
        // passes for 0xFFFF0000: the differences are 0, 15, 16 and 8, all within 24.
        for (int shift : { 0, 8, 16, 24 }) {
            int a = static_cast<int>((actual >> shift) & 0xFF);
            int e = static_cast<int>((expected >> shift) & 0xFF);
            if (std::abs(a - e) > 24)
                return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
        }
        return ::testing::AssertionSuccess();
    }

    // Draws the current picture into a small bitmap and reads its middle pixel, away from the
    // edges; with solid frames one pixel stands for the whole picture.
    std::uint32_t centre(VideoStream const& stream)
    {
        auto picture = BitmapData::create(16, 12, { .transparent = false }).value();
        stream.drawFrame(*picture);
        return picture->pixel32(8, 6);
    }

    // The callbacks capture this object's address, so it must not be copied or moved, and it has
    // to exist before play is called to hear the first events. The subscriptions are declared
    // after the events and are therefore released first.
    struct Recorded {
        std::vector<std::string> events;
        std::vector<Subscription> subscriptions;
        explicit Recorded(VideoStream& stream)
        {
            subscriptions.push_back(stream.onMetadata([this](VideoMetadata const& metadata) {
                events.push_back(
                    "metadata " + std::to_string(metadata.width) + "x" + std::to_string(metadata.height));
            }));
            subscriptions.push_back(stream.onStatus([this](VideoStatus status) {
                events.push_back("status " + std::to_string(static_cast<int>(status)));
            }));
            subscriptions.push_back(stream.onPlayComplete([this] { events.push_back("complete"); }));
            subscriptions.push_back(
                stream.onError([this](VideoError, std::string const&) { events.push_back("error"); }));
        }
    };

    // Builds the same text as the recorder's status callback; the two must change together or the
    // comparisons fail.
    std::string status(VideoStatus value) { return "status " + std::to_string(static_cast<int>(value)); }

    class FfmpegVideoStreamTest : public testing::TestWithParam<media::VideoContainer> {
    protected:
        std::filesystem::path makeVideo(std::string const& name)
        {
            auto file = m_folder / name;
            // The result is empty on success and holds the message on failure. Ten frames at 10 a
            // second make a clip of one second.
            auto failure = media::writeVideo(file,
                { .width = 32,
                    .height = 24,
                    .framesPerSecond = 10,
                    .frameCount = 10,
                    .container = GetParam() },
                media::solidFrames(colours));
            // A fatal ASSERT can't be used here, because it returns without a value and this
            // function returns a path.
            EXPECT_FALSE(failure) << *failure;
            return file;
        }

        test::TemporaryFolder m_folder;
        VirtualEventLoop m_loop;
    };

    TEST_P(FfmpegVideoStreamTest, playsOurOwnVideoOnTheLoopClock)
    {
        auto file = makeVideo(GetParam() == media::VideoContainer::Flv ? "clip.flv" : "clip.mp4");
        FfmpegVideoStream stream(m_loop);
        Recorded recorded(stream);
        stream.play(FileRoots::toFileUrl(file));
        m_loop.runUntilIdle();
        // The loop has run but its clock has not moved, so the start status and the size are known
        // while the first picture still shows.
        ASSERT_EQ(
            recorded.events, (std::vector<std::string> { status(VideoStatus::Started), "metadata 32x24" }));
        EXPECT_GT(stream.bytesTotal(), 0u);
        EXPECT_TRUE(looksLike(centre(stream), colours[0]));

        // At 250 ms the picture that began at 0.2 s is still current, as the next one begins at
        // 0.3 s.
        m_loop.advance(250);
        EXPECT_TRUE(looksLike(centre(stream), colours[2])) << "the picture of 0.2 s shows at 0.25 s";
        stream.seek(0.35);
        EXPECT_TRUE(looksLike(centre(stream), colours[3]));
        // Going back needs a picture that has already been passed, so reading on from the current
        // place would not find it.
        stream.seek(0.1);
        EXPECT_TRUE(looksLike(centre(stream), colours[1])) << "a seek backwards";
        stream.pause();
        m_loop.advance(5000);
        EXPECT_DOUBLE_EQ(stream.time(), 0.1);
        stream.resume();
        // From 0.1 s the clip has 0.9 s left, so 2000 ms take it past its end; Stopped comes just
        // before the completion.
        m_loop.advance(2000);
        EXPECT_EQ(recorded.events.back(), "complete");
        EXPECT_EQ(recorded.events[recorded.events.size() - 2], status(VideoStatus::Stopped));
    }

    INSTANTIATE_TEST_SUITE_P(Containers, FfmpegVideoStreamTest,
        testing::Values(media::VideoContainer::Mp4, media::VideoContainer::Flv));

    TEST(FfmpegVideoStream, corruptMissingAndRemoteVideosAreNotFound)
    {
        test::TemporaryFolder folder;
        {
            std::ofstream(folder / "garbage.mp4") << "this is no video at all, only text";
        }
        auto real = folder / "real.mp4";
        // An empty result means the file was written; the truncated case below is cut from it.
        ASSERT_FALSE(media::writeVideo(real, {}, media::solidFrames(colours)));
        {
            std::ifstream whole(real, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(whole)), {});
            // The first 48 bytes begin like a real video and then break off, which plain text does
            // not test.
            std::ofstream(folder / "truncated.mp4", std::ios::binary) << bytes.substr(0, 48);
        }
        VirtualEventLoop loop;
        // The cases are text under a video name, a cut-off video, a missing file, a remote address
        // and a folder. Each gets a new stream and must report NotFound first and the error
        // second.
        for (auto url : { FileRoots::toFileUrl(folder / "garbage.mp4"),
                 FileRoots::toFileUrl(folder / "truncated.mp4"), FileRoots::toFileUrl(folder / "missing.mp4"),
                 std::string("http://127.0.0.1:1/clip.mp4"), FileRoots::toFileUrl(folder.path()) }) {
            FfmpegVideoStream stream(loop);
            Recorded recorded(stream);
            stream.play(url);
            loop.runUntilIdle();
            EXPECT_EQ(recorded.events, (std::vector<std::string> { status(VideoStatus::NotFound), "error" }))
                << url;
            EXPECT_DOUBLE_EQ(stream.time(), 0);
        }
    }

    TEST(FfmpegVideoStream, closedStreamSendsNothingMore)
    {
        test::TemporaryFolder folder;
        ASSERT_FALSE(media::writeVideo(folder / "a.mp4", {}, media::solidFrames(colours)));
        VirtualEventLoop loop;
        FfmpegVideoStream stream(loop);
        Recorded recorded(stream);
        stream.play((folder / "a.mp4").string());
        // The stream is closed before the loop has had a turn, so whatever play left waiting must
        // be dropped.
        stream.close();
        loop.advance(5000);
        EXPECT_TRUE(recorded.events.empty());
    }

}
}
