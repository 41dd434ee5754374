/*
 * Pins down the pixel buffer's contract: which sizes it accepts, how colours read back after being
 * written, and how copies and fills are clipped at its edges. Creation gives either a buffer or an
 * error, so the tests unwrap the result before use. Colours go in and out as unmultiplied ARGB,
 * whatever their alpha. A last test runs a colour matrix over a single half clear pixel.
 */
#include "platform/display/BitmapData.h"
#include "platform/display/ColorMatrixFilter.h"

#include <gtest/gtest.h>

using rt::BitmapData;
using rt::BitmapError;

TEST(BitmapData, sizesOutsideTheLimitsFailWithAReason)
{
    struct Case {
        double width;
        double height;
        BitmapError error;
    };
    // A side of 0.5 counts as zero because fractions are cut off, and NaN fails the same way. 1e12
    // does not fit an int, so it has to be caught while still a double. 8191 x 8191 has permitted
    // sides but 67,092,481 pixels.
    const Case cases[] = {
        { 0, 10, BitmapError::ZeroSize },
        { 10, 0.5, BitmapError::ZeroSize },
        { -3, 10, BitmapError::ZeroSize },
        { 0.0 / 0.0, 10, BitmapError::ZeroSize },
        { 8192, 1, BitmapError::TooLarge },
        { 1, 1e12, BitmapError::TooLarge },
        { 8191, 8191, BitmapError::TooLarge },
    };
    for (auto const& c : cases) {
        auto created = BitmapData::create(c.width, c.height);
        EXPECT_FALSE(created) << c.width << " x " << c.height;
        EXPECT_EQ(created.error(), c.error) << c.width << " x " << c.height;
        EXPECT_FALSE(BitmapData::describe(created.error()).empty());
    }
}

TEST(BitmapData, sizesAtTheLimitsAndFractionsAreAccepted)
{
    // The longest side together with 16,775,168 pixels still passes both limits.
    auto largest = BitmapData::create(8191, 2048);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest.value()->width(), 8191);
    // Cut off, not rounded: 10.9 would round to 11.
    auto fractional = BitmapData::create(10.9, 3.2);
    ASSERT_TRUE(fractional);
    EXPECT_EQ(fractional.value()->width(), 10);
    EXPECT_EQ(fractional.value()->height(), 3);
}

TEST(BitmapData, pixelsKeepTheirUnmultipliedValue)
{
    auto bitmap = BitmapData::create(4, 4, { .transparent = true, .fillColor = 0 }).value();
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixel32(1, 1), 0u);
    bitmap->setPixel32(1, 1, 0x80FF0000);
    EXPECT_EQ(bitmap->pixel32(1, 1), 0x80FF0000);
    bitmap->setPixel32(2, 2, 0xFF123456);
    // The short form leaves out the alpha; writing through it below leaves this opaque pixel at
    // alpha 0xFF.
    EXPECT_EQ(bitmap->pixel(2, 2), 0x123456u);
    bitmap->setPixel(2, 2, 0xABCDEF);
    EXPECT_EQ(bitmap->pixel32(2, 2), 0xFFABCDEF);
    EXPECT_EQ(bitmap->pixel32(9, 9), 0u);
    bitmap->setPixel32(-1, 0, 0xFFFFFFFF);
}

TEST(BitmapData, anOpaqueBufferIgnoresAlpha)
{
    auto bitmap = BitmapData::create(2, 2, { .transparent = false, .fillColor = 0x00336699 }).value();
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixel32(0, 0), 0xFF336699);
    // The alpha of 0x10 is dropped without darkening the colour: red stays 0xFF.
    bitmap->setPixel32(1, 1, 0x10FF0000);
    EXPECT_EQ(bitmap->pixel32(1, 1), 0xFFFF0000);
}

TEST(BitmapData, isOpaqueOnlyWithoutAnyPartlyClearPixel)
{
    auto photo = BitmapData::create(3, 2, { .transparent = true, .fillColor = 0xFF336699 }).value();
    EXPECT_TRUE(photo->isOpaque()) << "a transparent buffer filled opaque";
    // Alpha 0xFE in the very last pixel catches a scan that stops early or tests only for fully
    // clear pixels.
    photo->setPixel32(2, 1, 0xFEFF0000);
    EXPECT_FALSE(photo->isOpaque()) << "its last pixel a step below opaque";
    photo->setPixel32(2, 1, 0xFFFF0000);
    EXPECT_TRUE(photo->isOpaque());
    EXPECT_FALSE(BitmapData::create(2, 2, { .fillColor = 0 }).value()->isOpaque());
    EXPECT_TRUE(BitmapData::create(2, 2, { .transparent = false, .fillColor = 0 }).value()->isOpaque());
}

TEST(BitmapData, copyAndFillAreClippedAndCloneIsIndependent)
{
    auto source = BitmapData::create(4, 4, { .fillColor = 0xFF00FF00 }).value();
    auto target = BitmapData::create(4, 4, { .fillColor = 0 }).value();
    // Only source pixels (0, 0) to (1, 1) exist in this rectangle. The two columns and rows cut
    // off still count in the target, so they land at (2, 2) to (3, 3) and not at the corner.
    target->copyPixels(*source, { -2, -2, 4, 4 }, 0, 0);
    EXPECT_EQ(target->pixel32(2, 2), 0xFF00FF00);
    EXPECT_EQ(target->pixel32(3, 3), 0xFF00FF00);
    EXPECT_EQ(target->pixel32(1, 1), 0u);
    // Covers x from -5 up to 0, so a single pixel remains after clipping.
    target->fillRect({ -5, 0, 6, 1 }, 0xFFFF0000);
    EXPECT_EQ(target->pixel32(0, 0), 0xFFFF0000);
    EXPECT_EQ(target->pixel32(1, 0), 0u);
    auto copy = target->clone();
    copy->setPixel32(0, 0, 0);
    EXPECT_EQ(target->pixel32(0, 0), 0xFFFF0000);
    EXPECT_GT(target->revision(), 0u);
}

TEST(ColorMatrixFilter, greyMatrixGivesEqualChannelsAndKeepsAlpha)
{
    double const r = 0.2225, g = 0.7169, b = 0.0606;
    rt::ColorMatrixFilter grey({ r, g, b, 0, 0, r, g, b, 0, 0, r, g, b, 0, 0, 0, 0, 0, 1, 0 });
    auto bitmap = BitmapData::create(1, 1, { .fillColor = 0x80FF0000 }).value();
    bitmap->applyFilter(grey);
    std::uint32_t pixel = bitmap->pixel32(0, 0);
    EXPECT_EQ(pixel >> 24, 0x80u);
    std::uint32_t red = (pixel >> 16) & 0xFF;
    // 255 x 0.2225 is 56.7. At alpha 0x80 a premultiplied 57 is stored as 29, which reads back as
    // about 58, hence the tolerance of 1.
    EXPECT_NEAR(red, 57, 1);
    EXPECT_EQ(red, (pixel >> 8) & 0xFF);
    EXPECT_EQ(red, pixel & 0xFF);
    EXPECT_TRUE(rt::ColorMatrixFilter().isIdentity());
}
