/*
 * Sends small pictures through the codec and back and checks that the pixels survive. The tests
 * share a builder for a picture with opaque, half clear and fully clear pixels, and a comparison
 * that allows every channel, alpha included, a small difference. Raster and PNG copies must come
 * back within 1 a channel, a JPEG within 6. The last test feeds in data that has to be refused.
 */
#include "platform/render/BitmapCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace rt {
namespace {

    std::shared_ptr<BitmapData> sample()
    {
        auto bitmap = BitmapData::create(6, 4).value();
        // Red follows x (0 to 200) and green follows y (0 to 180), so swapped axes or flipped rows
        // show up as wrong colours.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                bitmap->setPixel32(
                    x, y, 0xFF000000u | std::uint32_t(x * 40) << 16 | std::uint32_t(y * 60) << 8 | 90);
        bitmap->setPixel32(0, 0, 0x80FF0000);
        bitmap->setPixel32(1, 0, 0x00000000);
        return bitmap;
    }

    bool close(std::uint32_t a, std::uint32_t b, int tolerance)
    {
        for (int shift : { 0, 8, 16, 24 }) {
            // The bytes become int before the subtraction; as unsigned values, 1 - 2 would wrap
            // round instead of giving -1.
            if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance)
                return false;
        }
        return true;
    }

    TEST(BitmapCodec, rasterAndBitmapConvertBothWaysWithStraightAlpha)
    {
        auto bitmap = sample();
        RasterImage raster = BitmapCodec::toRaster(*bitmap);
        ASSERT_EQ(raster.width, 6);
        ASSERT_EQ(raster.height, 4);
        // Straight alpha keeps the half clear red at 255; a premultiplied one would read 128.
        EXPECT_EQ(raster.rgba[0], 255);
        EXPECT_EQ(raster.rgba[3], 0x80);
        auto back = BitmapCodec::fromRaster(raster);
        ASSERT_TRUE(back);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_TRUE(close(back.value()->pixel32(x, y), bitmap->pixel32(x, y), 1)) << x << "," << y;
    }

    TEST(BitmapCodec, pngOfABitmapDecodesToTheSamePixels)
    {
        auto bitmap = sample();
        auto png = BitmapCodec::encodePng(*bitmap);
        ASSERT_TRUE(png);
        EXPECT_EQ(ImageCodec::sniff(*png), ImageFormat::Png);
        auto decoded = BitmapCodec::decode(*png);
        ASSERT_TRUE(decoded);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_TRUE(close(decoded->pixel32(x, y), bitmap->pixel32(x, y), 1)) << x << "," << y;
    }

    TEST(BitmapCodec, jpegOfABitmapIsOpaqueAndClose)
    {
        // One flat colour has no edges for JPEG to blur, so a tolerance of 6 is enough.
        auto bitmap = BitmapData::create(32, 16, { .transparent = false, .fillColor = 0xFF3366CC }).value();
        auto jpeg = BitmapCodec::encodeJpeg(*bitmap, 95);
        ASSERT_TRUE(jpeg);
        EXPECT_EQ(ImageCodec::sniff(*jpeg), ImageFormat::Jpeg);
        auto decoded = BitmapCodec::decode(*jpeg);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width(), 32);
        EXPECT_TRUE(close(decoded->pixel32(10, 10), 0xFF3366CC, 6));
    }

    TEST(BitmapCodec, anythingButAPictureItCanHoldDecodesToNull)
    {
        auto png = BitmapCodec::encodePng(*sample()).value();
        auto jpeg = BitmapCodec::encodeJpeg(*sample(), 80).value();
        std::vector<std::uint8_t> text { '<', 's', 'v', 'g', '>' };
        // Half a file still begins with its signature, so telling the format is not enough to
        // refuse it.
        std::vector<std::uint8_t> truncatedJpeg(
            jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
        std::vector<std::uint8_t> truncatedPng(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
        EXPECT_FALSE(BitmapCodec::decode(text));
        EXPECT_FALSE(BitmapCodec::decode({}));
        EXPECT_FALSE(BitmapCodec::decode(truncatedJpeg));
        EXPECT_FALSE(BitmapCodec::decode(truncatedPng));
        // Pictures past the buffer's limits: the pixel count, then one side.
        RasterImage big {
            .width = 4097, .height = 4096, .rgba = std::vector<std::uint8_t>(4097u * 4096u * 4u)
        };
        // These are 16,781,312 pixels with both sides below 8191, so the side limit cannot be what
        // refuses them.
        EXPECT_FALSE(BitmapCodec::decode(ImageCodec::encodePng(big).value()));
        RasterImage wide { .width = 8192, .height = 1, .rgba = std::vector<std::uint8_t>(8192u * 4u) };
        EXPECT_FALSE(BitmapCodec::decode(ImageCodec::encodePng(wide).value()));
        // The sample has 6 x 4 = 24 pixels, over the caller's own limit of 10.
        EXPECT_FALSE(BitmapCodec::decode(png, { .maxPixels = 10 }));
    }

}
}
