#include "platform/render/PictureDecoder.h"

#include "platform/core/VirtualEventLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

namespace rt {
namespace {

    // A photo-like JPEG: smooth shades with grain, so that a row out of place shows.
    std::vector<std::uint8_t> photoJpeg(int width, int height)
    {
        RasterImage image { .width = width, .height = height, .rgba = {} };
        std::mt19937 random(11);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                auto const grain = static_cast<int>(random() % 24);
                image.rgba.push_back(static_cast<std::uint8_t>(x * 200 / width + grain));
                image.rgba.push_back(static_cast<std::uint8_t>(y * 200 / height + grain));
                image.rgba.push_back(static_cast<std::uint8_t>((x + y) % 200 + grain));
                image.rgba.push_back(255);
            }
        }
        return ImageCodec::encodeJpeg(image, 90).value();
    }

    bool samePixels(BitmapData const& a, BitmapData const& b)
    {
        return a.width() == b.width() && a.height() == b.height()
            && std::equal(a.data(), a.data() + std::size_t(a.width()) * a.height(), b.data());
    }

    // Decodes on the loop, a frame at a time, until the callback runs (or `frames` have passed).
    struct Decoding {
        int calls = 0;
        std::shared_ptr<BitmapData> picture;
        std::optional<std::uint64_t> arrivedOnFrame;
        Subscription subscription;

        Decoding(VirtualEventLoop& loop, std::vector<std::uint8_t> bytes, PictureSize cover = {})
        {
            subscription = PictureDecoder::decode(
                loop, std::move(bytes),
                [this, &loop](std::shared_ptr<BitmapData> decoded) {
                    ++calls;
                    picture = std::move(decoded);
                    arrivedOnFrame = loop.frameCount();
                    // A caller may drop its request from inside the callback.
                    subscription.cancel();
                },
                BitmapCodec::s_bitmapLimits, cover);
        }

        void waitFrames(VirtualEventLoop& loop, int frames)
        {
            loop.runUntilIdle();
            for (int frame = 0; frame < frames && calls == 0; ++frame)
                loop.advanceTicks(1);
        }
    };

    TEST(PictureDecoder, aPngOrOtherBytesDecodeInOneGoOnALaterTurnAndADroppedRequestNeverCalls)
    {
        VirtualEventLoop loop;
        auto png = BitmapCodec::encodePng(*BitmapData::create(6, 4).value()).value();
        std::vector<std::shared_ptr<BitmapData>> results;
        int calls = 0;
        auto good = PictureDecoder::decode(loop, png, [&results, &calls](auto bitmap) {
            ++calls;
            results.push_back(std::move(bitmap));
        });
        auto bad = PictureDecoder::decode(loop, { 1, 2, 3 }, [&results, &calls](auto bitmap) {
            ++calls;
            results.push_back(std::move(bitmap));
        });
        {
            auto dropped = PictureDecoder::decode(loop, png, [&calls](auto) { ++calls; });
        }
        EXPECT_EQ(calls, 0);
        loop.runUntilIdle();
        ASSERT_EQ(calls, 2);
        ASSERT_TRUE(results[0]);
        EXPECT_EQ(results[0]->width(), 6);
        EXPECT_FALSE(results[1]);
    }

    TEST(PictureDecoder, aJpegComesABandAFrameAndEqualsTheOneGoDecode)
    {
        struct Case {
            int width, height;
            PictureSize cover;
            int outputWidth, outputHeight;
        };
        // A list photo decoded at half size, a details photo at full size, a small picture.
        Case const cases[] = {
            { 800, 600, { 224, 168 }, 400, 300 },
            { 1024, 768, {}, 1024, 768 },
            { 40, 30, {}, 40, 30 },
        };
        for (auto const& c : cases) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
            VirtualEventLoop loop;
            auto const bytes = photoJpeg(c.width, c.height);
            auto const hooks = loop.frameHookCount();
            Decoding decoding(loop, bytes, c.cover);
            EXPECT_EQ(decoding.calls, 0) << "never inside decode";
            decoding.waitFrames(loop, 100);
            ASSERT_EQ(decoding.calls, 1);
            ASSERT_TRUE(decoding.picture);
            auto const oneGo = BitmapCodec::decode(bytes, BitmapCodec::s_bitmapLimits, c.cover);
            ASSERT_TRUE(oneGo);
            EXPECT_EQ(decoding.picture->width(), c.outputWidth);
            EXPECT_TRUE(samePixels(*decoding.picture, *oneGo));
            // The first band on the turn after the ask, then one band a frame, none in the
            // frame that turn stands for; as few bands as the budget allows, and no more than
            // the most.
            int const pixels = c.outputWidth * c.outputHeight;
            auto const bands = std::min<std::uint64_t>(PictureDecoder::s_mostJpegBands,
                (pixels + PictureDecoder::s_jpegPixelsPerFrame - 1) / PictureDecoder::s_jpegPixelsPerFrame);
            EXPECT_EQ(*decoding.arrivedOnFrame, bands == 1 ? 0 : bands);
            EXPECT_EQ(loop.frameHookCount(), hooks);
        }
    }

    // A band takes its frame's picture turn when it is free, so later picture work of that frame
    // (a scaled copy made ahead) waits; it never waits itself, so a decoding under way keeps its
    // pace while other pictures start.
    TEST(PictureDecoder, aJpegBandTakesAFreePictureTurnAndNeverWaitsForOne)
    {
        VirtualEventLoop loop;
        // Other picture work takes the turn of frame 2 before the bands.
        auto busy = loop.onFrame(FramePhase::FrameTicks, [&loop] {
            if (loop.frameCount() == 2) {
                EXPECT_TRUE(loop.takePictureTurn());
            }
        });
        Decoding decoding(loop, photoJpeg(800, 600), { 224, 168 });
        loop.runUntilIdle();
        std::vector<std::uint64_t> freeAfterTheBands;
        auto later = loop.onFrame(FramePhase::FrameTicks, [&] {
            if (loop.takePictureTurn())
                freeAfterTheBands.push_back(loop.frameCount());
        });
        decoding.waitFrames(loop, 100);
        ASSERT_TRUE(decoding.picture);
        // Three bands: on the first turn, then in frames 2 and 3, whoever had frame 2's turn.
        EXPECT_EQ(*decoding.arrivedOnFrame, 3u);
        loop.advanceTicks(1);
        EXPECT_EQ(freeAfterTheBands, (std::vector<std::uint64_t> { 1, 4 }))
            << "the frame between the first band and the others, and the first after the last";
    }

    TEST(PictureDecoder, aDroppedJpegRequestNeverCallsAndLeavesNothing)
    {
        auto const bytes = photoJpeg(1024, 768);
        // Dropped before its first turn, after it, and with a few bands decoded.
        for (int const turnsBeforeDrop : { 0, 1, 4 }) {
            SCOPED_TRACE(turnsBeforeDrop);
            VirtualEventLoop loop;
            auto const hooks = loop.frameHookCount();
            int calls = 0;
            auto request = PictureDecoder::decode(loop, bytes, [&calls](auto) { ++calls; });
            if (turnsBeforeDrop > 0) {
                loop.runUntilIdle();
                loop.advanceTicks(std::uint64_t(turnsBeforeDrop - 1));
            }
            ASSERT_EQ(calls, 0);
            request.cancel();
            loop.runUntilIdle();
            loop.advanceTicks(60);
            EXPECT_EQ(calls, 0);
            EXPECT_EQ(loop.frameHookCount(), hooks);
        }
    }

    TEST(PictureDecoder, brokenJpegBytesGiveNullAsTheOneGoDecodeDoes)
    {
        auto const whole = photoJpeg(1024, 768);
        std::vector<std::uint8_t> badHeader { 0xff, 0xd8, 0xff, 0xe0, 0x00, 0x02, 0x41, 0x42, 0x43 };
        // Cut in the middle of the picture data: the rows before the cut decode first.
        std::vector<std::uint8_t> cutMidScan(whole.begin(), whole.begin() + long(whole.size() * 6 / 10));
        for (auto const& bytes : { badHeader, cutMidScan }) {
            VirtualEventLoop loop;
            auto const hooks = loop.frameHookCount();
            EXPECT_FALSE(BitmapCodec::decode(bytes));
            Decoding decoding(loop, bytes);
            EXPECT_EQ(decoding.calls, 0);
            decoding.waitFrames(loop, 100);
            loop.advanceTicks(10);
            EXPECT_EQ(decoding.calls, 1);
            EXPECT_FALSE(decoding.picture);
            EXPECT_EQ(loop.frameHookCount(), hooks);
        }
    }

}
}
