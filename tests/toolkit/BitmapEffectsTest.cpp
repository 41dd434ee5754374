/*
 * Runs the bitmap effects on small pictures made in memory and checks sizes and single pixels of
 * the results, so no picture file is needed. Plain pictures serve where geometry matters, since
 * the place of a colour then shows how the source was scaled, cropped or turned. A picture of
 * noise serves for the banded resize, which is compared pixel by pixel with the resize done in one
 * call. The encoders are checked by reading their output back.
 */
#include "src/toolkit/BitmapEffects.h"

#include "platform/io/Base64.h"
#include "platform/io/ImageCodec.h"
#include "platform/render/BitmapCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace app {
namespace {

    // The colour carries its alpha in the top byte. With transparent set to false the bitmap is
    // opaque, which the rotation tests use to choose between a white and a clear background.
    std::shared_ptr<rt::BitmapData> filled(int width, int height, std::uint32_t argb, bool transparent = true)
    {
        return rt::BitmapData::create(width, height, { .transparent = transparent, .fillColor = argb })
            .value();
    }

    // The shift selects the channel: 24 alpha, 16 red, 8 green, 0 blue. The right shift binds
    // tighter than the mask, so no inner parentheses are needed.
    int channel(std::uint32_t argb, int shift) { return static_cast<int>(argb >> shift & 0xFF); }

    TEST(BitmapEffects, greyIsTheLuminanceTimesEachChannelsPercentAndKeepsAlpha)
    {
        // One opaque and one half transparent pixel of the same red, so the second shows that
        // alpha passes through the grey conversion.
        auto bitmap = filled(2, 1, 0xFFFF0000);
        bitmap->setPixel32(1, 0, 0x80FF0000);
        BitmapEffects::setGrayScale(bitmap);
        std::uint32_t grey = bitmap->pixel32(0, 0);
        // Red alone contributes 0.2225 * 255 = 56.7, so the tolerance of 1 accepts 56 or 57,
        // whichever way the result is rounded.
        EXPECT_NEAR(channel(grey, 16), 0.2225 * 255, 1);
        EXPECT_EQ(channel(grey, 16), channel(grey, 8));
        EXPECT_EQ(channel(grey, 16), channel(grey, 0));
        EXPECT_EQ(channel(grey, 24), 255);
        EXPECT_NEAR(channel(bitmap->pixel32(1, 0), 24), 0x80, 1);

        auto noGreen = filled(1, 1, 0xFFFF0000);
        // The three factors scale the grey written to red, green and blue, not the weights of the
        // luminance. Red and blue therefore keep the full 56.7 while green drops to 0.
        BitmapEffects::setGrayScale(noGreen, 1, 0, 1);
        std::uint32_t pixel = noGreen->pixel32(0, 0);
        EXPECT_EQ(channel(pixel, 8), 0);
        EXPECT_NEAR(channel(pixel, 16), 0.2225 * 255, 1);
        EXPECT_EQ(channel(pixel, 16), channel(pixel, 0));
    }

    TEST(BitmapEffects, changeSizeFitsFillsOrStretchesAsAsked)
    {
        auto picture = filled(400, 300, 0xFF00FF00);
        struct Case {
            char const* what;
            ChangeSizeOptions options;
            int width;
            int height;
            // Pixels expected opaque (true) or transparent (false).
            std::vector<std::tuple<int, int, bool>> probes;
        };
        // The 400 by 300 picture meets a 200 by 200 frame. Fitted whole, it scales by 0.5 to 200
        // by 150 and leaves 25 clear rows above and below, so rows 10 and 190 are transparent and
        // 30 and 170 opaque. Without the canvas the result is just those 200 by 150 pixels.
        // Filling scales by 2/3 to about 267 by 200 and cuts the sides; stretching gives up the
        // proportions instead.
        const Case cases[] = {
            { "whole picture inside", { .keepAllImageInFrame = true }, 200, 200,
                { { 100, 10, false }, { 100, 30, true }, { 100, 170, true }, { 100, 190, false } } },
            { "frame filled", {}, 200, 200, { { 1, 1, true }, { 198, 198, true } } },
            { "no canvas", { .keepAllImageInFrame = true, .changePhotoDymention = false }, 200, 150,
                { { 1, 1, true }, { 198, 148, true } } },
            { "stretched", { .keepRatio = false }, 200, 200, { { 1, 1, true }, { 198, 198, true } } },
        };
        for (auto const& c : cases) {
            auto result = BitmapEffects::changeSize(*picture, 200, 200, c.options);
            ASSERT_TRUE(result) << c.what;
            EXPECT_EQ(result->width(), c.width) << c.what;
            EXPECT_EQ(result->height(), c.height) << c.what;
            for (auto [x, y, opaque] : c.probes)
                EXPECT_EQ(channel(result->pixel32(x, y), 24) == 255, opaque)
                    << c.what << " at " << x << "," << y;
        }
    }

    TEST(BitmapEffects, changeSizeCropsTheOverflowCentred)
    {
        // Left half red, right half blue: filling a square frame keeps the middle of both.
        auto picture = filled(400, 200, 0xFFFF0000);
        // Filling 100 by 100 scales by 0.5 to 200 by 100 and cuts 50 columns from each side.
        // Source columns 100 to 300 remain, so the colour border lands at x = 50, and x = 10 and x
        // = 90 lie well inside red and blue. A crop from one edge would show a single colour.
        picture->fillRect({ 200, 0, 200, 200 }, 0xFF0000FF);
        auto result = BitmapEffects::changeSize(*picture, 100, 100);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->pixel(10, 50), 0xFF0000u);
        EXPECT_EQ(result->pixel(90, 50), 0x0000FFu);
    }

    // Every pixel different, so a band that samples a row off shows.
    std::shared_ptr<rt::BitmapData> noise(int width, int height)
    {
        auto picture = filled(width, height, 0);
        std::uint32_t seed = 12345;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // A linear congruential step; unsigned overflow wraps, so the fixed seed gives the
                // same picture in each run. The lowest byte is dropped below because the low bits
                // of such a generator repeat after few steps, and the other 24 bits fill red,
                // green and blue.
                seed = seed * 1664525u + 1013904223u;
                picture->setPixel32(x, y, 0xFF000000u | (seed >> 8));
            }
        }
        return picture;
    }

    TEST(BitmapEffects, aChangeSizeDrawnInBandsIsTheWholeOneWithinARoundingStep)
    {
        auto picture = noise(1024, 768);
        struct Case {
            char const* what;
            double width;
            double height;
            ChangeSizeOptions options;
            // Source pixels a band may cover.
            std::int64_t band;
        };
        // The cases cover cropping, fitting, stretching and enlarging, with budgets that don't
        // divide evenly into rows of 1024. A budget of 1 is less than a single source row, so that
        // case ends only if drawNext still advances on each call.
        const Case cases[] = {
            { "halved, filled and cropped", 528, 396, {}, 250'000 },
            { "fitted whole, odd bands", 300, 300, { .keepAllImageInFrame = true }, 77'777 },
            { "stretched", 640, 200, { .keepRatio = false }, 100'000 },
            { "enlarged", 1500, 1100, {}, 300'000 },
            { "one row a band", 90, 60, {}, 1 },
        };
        for (auto const& c : cases) {
            auto whole = BitmapEffects::changeSize(*picture, c.width, c.height, c.options);
            ASSERT_TRUE(whole) << c.what;
            BitmapEffects::BandedChangeSize banded(picture, c.width, c.height, c.options);
            ASSERT_TRUE(banded.isValid()) << c.what;
            int bands = 0;
            // The object keeps its place between calls; the caller only repeats drawNext until it
            // reports that it is done.
            while (!banded.isDone()) {
                banded.drawNext(c.band);
                ++bands;
            }
            // Guards the comparison below: with a single band it would prove nothing about the
            // joins. The source has 786,432 pixels, more than twice the largest budget of 300,000.
            EXPECT_GT(bands, 1) << c.what;
            auto const& result = *banded.result();
            ASSERT_EQ(result.width(), whole->width()) << c.what;
            ASSERT_EQ(result.height(), whole->height()) << c.what;
            // The largest difference in a single channel, alpha included, so one wrong row
            // anywhere is enough to fail the case.
            int farthest = 0;
            for (int y = 0; y < result.height(); ++y) {
                for (int x = 0; x < result.width(); ++x) {
                    for (int shift : { 0, 8, 16, 24 })
                        farthest = std::max(farthest,
                            std::abs(
                                channel(result.pixel32(x, y), shift) - channel(whole->pixel32(x, y), shift)));
                }
            }
            // Rounding of the band's sampling grid on noise; a band one source row off would
            // be about a hundred steps away.
            EXPECT_LE(farthest, 3) << c.what;
        }
    }

    TEST(BitmapEffects, aBandedChangeSizeShowsOnlyTheRowsDrawnSoFar)
    {
        BitmapEffects::BandedChangeSize banded(filled(400, 300, 0xFF00FF00), 200, 150);
        // A budget of 100 source rows of 400 pixels, at half scale, reaches about canvas row 50.
        // Row 10 is therefore drawn and row 140 still clear, while the canvas already has its full
        // size.
        banded.drawNext(400 * 100);
        ASSERT_FALSE(banded.isDone());
        auto const& canvas = *banded.result();
        EXPECT_EQ(channel(canvas.pixel32(100, 10), 24), 255);
        EXPECT_EQ(channel(canvas.pixel32(100, 140), 24), 0);
        // A target of less than half a pixel each way makes the object invalid, so callers test
        // isValid before they draw.
        EXPECT_FALSE(BitmapEffects::BandedChangeSize(filled(400, 300, 0), 0.2, 0.2).isValid());
    }

    TEST(BitmapEffects, quarterTurnsMoveTheTopLeftCornerExactly)
    {
        auto picture = filled(400, 300, 0xFFFFFFFF, false);
        // One marked corner pixel on white: a turn that is off by a pixel, or that blends
        // neighbours, loses the exact red.
        picture->setPixel(0, 0, 0xFF0000);
        struct Case {
            double degrees;
            int width;
            int height;
            int cornerX;
            int cornerY;
        };
        // Positive angles turn clockwise: at 90 degrees the top left corner goes to the top right,
        // (299, 0), and the sides swap. Angles outside one turn wrap, so 270 and -450 give the
        // same result as -90.
        const Case cases[] = {
            { 90, 300, 400, 299, 0 },
            { -90, 300, 400, 0, 399 },
            { 180, 400, 300, 399, 299 },
            { 270, 300, 400, 0, 399 },
            { 360, 400, 300, 0, 0 },
            { -450, 300, 400, 0, 399 },
        };
        for (auto const& c : cases) {
            auto turned = BitmapEffects::rotateBitmapData(*picture, c.degrees);
            ASSERT_TRUE(turned) << c.degrees;
            EXPECT_EQ(turned->width(), c.width) << c.degrees;
            EXPECT_EQ(turned->height(), c.height) << c.degrees;
            EXPECT_EQ(turned->pixel(c.cornerX, c.cornerY), 0xFF0000u) << c.degrees;
            EXPECT_FALSE(turned->isTransparent());
        }
    }

    TEST(BitmapEffects, anOddAngleGivesTheTurnedBoundsFilledWhiteOrTransparent)
    {
        auto opaque = BitmapEffects::rotateBitmapData(*filled(400, 300, 0xFF000000, false), 45);
        ASSERT_TRUE(opaque);
        // The turned bounds measure (400 + 300) * 0.7071 = 494.97 each way, and the fraction is
        // dropped. Pixel (2, 2) lies in a corner the turned picture doesn't reach, so it shows the
        // background; (247, 247) is the centre.
        EXPECT_EQ(opaque->width(), 494);
        EXPECT_EQ(opaque->height(), 494);
        EXPECT_EQ(opaque->pixel32(2, 2), 0xFFFFFFFFu);
        EXPECT_EQ(opaque->pixel32(247, 247), 0xFF000000u);

        auto transparent = BitmapEffects::rotateBitmapData(*filled(400, 300, 0xFF000000), 45);
        ASSERT_TRUE(transparent);
        EXPECT_EQ(transparent->pixel32(2, 2), 0u);
        EXPECT_EQ(transparent->pixel32(247, 247), 0xFF000000u);
    }

    TEST(BitmapEffects, encodingsCoverTheWholeBitmapAndBase64IsOneLine)
    {
        auto picture = filled(90, 70, 0xFF3366CC, false);
        auto jpeg = BitmapEffects::createJPG(*picture, 90);
        auto png = BitmapEffects::createPNG(*picture);
        EXPECT_EQ(rt::ImageCodec::sniff(jpeg), rt::ImageFormat::Jpeg);
        EXPECT_EQ(rt::ImageCodec::sniff(png), rt::ImageFormat::Png);
        auto decoded = rt::BitmapCodec::decode(png);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width(), 90);
        // PNG is lossless, so the colour must match exactly. The JPEG is checked by its format
        // alone.
        EXPECT_EQ(decoded->pixel32(45, 35), 0xFF3366CCu);

        std::string text = BitmapEffects::createBase64(*picture, 90);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        EXPECT_EQ(text.find('\r'), std::string::npos);
        EXPECT_EQ(text.size() % 4, 0u);
        // The quality is the same 90 as for the JPEG above, so the decoded text must equal those
        // bytes; this needs an encoder that gives equal output for equal input.
        EXPECT_EQ(rt::Base64::decode(text).value(), jpeg);
    }

}
}
