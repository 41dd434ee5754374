/*
 * Checks ImageCodec by encoding small synthetic pictures and decoding them again, then by feeding
 * it damaged, oversized or many-scan data that it must refuse. The pictures come from a gradient
 * generator, apart from the progressive JPEGs, which are built with libjpeg directly to control
 * their scans. Limits are tested on both sides of their boundary, and failures are expected as
 * empty results.
 */
#include "platform/io/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace rt {
namespace {

    // Fills rows from the top with four bytes per pixel. Red follows x and green y: at width 64, x
    // = 63 gives 63 * 255 / 64 = 251. Alpha varies too, so a codec that drops it is noticed.
    RasterImage gradient(int width, int height)
    {
        RasterImage image { .width = width, .height = height, .rgba = {} };
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                image.rgba.push_back(static_cast<std::uint8_t>(x * 255 / width));
                image.rgba.push_back(static_cast<std::uint8_t>(y * 255 / height));
                image.rgba.push_back(128);
                image.rgba.push_back(static_cast<std::uint8_t>((x + y) % 256));
            }
        }
        return image;
    }

    TEST(ImageCodec, pngRoundTripKeepsEveryPixelAndAlpha)
    {
        auto image = gradient(37, 21);
        auto bytes = ImageCodec::encodePng(image);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(ImageCodec::sniff(*bytes), ImageFormat::Png);
        auto decoded = ImageCodec::decode(*bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, 37);
        EXPECT_EQ(decoded->height, 21);
        // PNG is lossless, so every byte must match. Alpha here runs only from 0 to 56, so colours
        // have to survive even in fully transparent pixels.
        EXPECT_EQ(decoded->rgba, image.rgba);
    }

    TEST(ImageCodec, jpegRoundTripIsCloseAndOpaque)
    {
        auto image = gradient(64, 48);
        auto bytes = ImageCodec::encodeJpeg(image, 95);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(ImageCodec::sniff(*bytes), ImageFormat::Jpeg);
        auto decoded = ImageCodec::decode(*bytes);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->width, 64);
        ASSERT_EQ(decoded->height, 48);
        // Steps pixel by pixel and compares the red byte with a tolerance, as JPEG is lossy. Alpha
        // must be 255 although the source starts at 0, because JPEG stores none.
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
            EXPECT_LE(std::abs(decoded->rgba[i] - image.rgba[i]), 12) << i;
            EXPECT_EQ(decoded->rgba[i + 3], 255);
        }
    }

    TEST(ImageCodec, lowerJpegQualityGivesFewerBytes)
    {
        auto image = gradient(128, 128);
        EXPECT_LT(ImageCodec::encodeJpeg(image, 10)->size(), ImageCodec::encodeJpeg(image, 90)->size());
    }

    TEST(ImageCodec, corruptOrTruncatedBytesFailCleanly)
    {
        auto png = *ImageCodec::encodePng(gradient(40, 40));
        auto jpeg = *ImageCodec::encodeJpeg(gradient(40, 40), 80);
        // Covers no bytes at all, a bare JPEG start, both formats cut in half, and bytes of
        // neither format. A half picture must be refused, not returned partly filled.
        std::vector<std::vector<std::uint8_t>> broken = {
            {},
            { 0xff, 0xd8, 0xff },
            { png.begin(), png.begin() + static_cast<long>(png.size() / 2) },
            { jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2) },
            std::vector<std::uint8_t>(500, 0x41),
        };
        auto flipped = png;
        flipped[40] ^= 0xff; // inside the first data chunk: the checksum no longer matches
        broken.push_back(flipped);
        for (std::size_t i = 0; i < broken.size(); ++i)
            EXPECT_FALSE(ImageCodec::decode(broken[i])) << "case " << i;
    }

    TEST(ImageCodec, pixelCapRefusesImagesThatAreTooLarge)
    {
        auto png = *ImageCodec::encodePng(gradient(100, 100));
        auto jpeg = *ImageCodec::encodeJpeg(gradient(100, 100), 80);
        // The picture has 100 x 100 = 10,000 pixels: a cap of 9999 refuses it and a cap of 10,000
        // accepts it, so the limit is inclusive.
        EXPECT_FALSE(ImageCodec::decode(png, { .maxPixels = 9999 }));
        EXPECT_FALSE(ImageCodec::decode(jpeg, { .maxPixels = 9999 }));
        EXPECT_TRUE(ImageCodec::decode(png, { .maxPixels = 10000 }));
        EXPECT_TRUE(ImageCodec::decode(jpeg, { .maxPixels = 10000 }));

        // A header that claims 60000 x 60000 pixels is refused before anything is allocated.
        png[16] = 0x00, png[17] = 0x00, png[18] = 0xea, png[19] = 0x60;
        // Width and height are four-byte big-endian numbers: 0xea60 is 234 * 256 + 96 = 60,000.
        // The decode below uses the default limits.
        png[20] = 0x00, png[21] = 0x00, png[22] = 0xea, png[23] = 0x60;
        EXPECT_FALSE(ImageCodec::decode(png));
    }

    // A 16 x 16 grey progressive JPEG whose scans send one coefficient band and one bit at a
    // time: `bits` levels of DC and of each of the 63 AC bands.
    std::vector<std::uint8_t> progressiveJpeg(int bits)
    {
        std::vector<jpeg_scan_info> scans;
        for (int level = bits - 1; level >= 0; --level) {
            // The first pass of a band has no earlier level and uses 0; each later pass refines by
            // one bit. For 3 bits the pairs are 0 and 2, 2 and 1, 1 and 0.
            int previous = level == bits - 1 ? 0 : level + 1;
            scans.push_back({ 1, { 0 }, 0, 0, previous, level });
            for (int band = 1; band < 64; ++band)
                scans.push_back({ 1, { 0 }, band, band, previous, level });
        }
        jpeg_compress_struct info {};
        jpeg_error_mgr errors {};
        // The error handler must be in place before the compressor is created, as creation may
        // already report through it. The standard handler ends the process on a fatal error.
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = 16;
        info.image_height = 16;
        info.input_components = 1;
        info.in_color_space = JCS_GRAYSCALE;
        jpeg_set_defaults(&info);
        // Set after jpeg_set_defaults, which clears the scan script. The library keeps only the
        // pointer, so the vector must live until compression finishes.
        info.scan_info = scans.data();
        info.num_scans = static_cast<int>(scans.size());
        jpeg_start_compress(&info, TRUE);
        std::vector<std::uint8_t> row(16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(x * 16 ^ y * 8);
            JSAMPROW rows[] = { row.data() };
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        // The memory destination leaves its malloc buffer to the caller, so it outlasts the
        // compressor and is freed here after the copy.
        std::vector<std::uint8_t> bytes(buffer, buffer + size);
        std::free(buffer);
        return bytes;
    }

    TEST(ImageCodec, progressiveJpegScansAreLimited)
    {
        auto fewScans = progressiveJpeg(1); // 64 scans
        auto manyScans = progressiveJpeg(3); // 192 scans
        // The default limit must lie between these two: 64 scans pass and 192 do not, until the
        // limit is raised to 200.
        EXPECT_TRUE(ImageCodec::decode(fewScans));
        EXPECT_FALSE(ImageCodec::decode(manyScans));
        EXPECT_TRUE(ImageCodec::decode(manyScans, { .maxJpegScans = 200 }));
    }

    TEST(ImageCodec, refusesToEncodeAnInconsistentImage)
    {
        // A 4 x 4 picture needs 64 bytes but has only 10, so an encoder that relied on the
        // dimensions would read past the end.
        RasterImage image { .width = 4, .height = 4, .rgba = std::vector<std::uint8_t>(10) };
        EXPECT_FALSE(ImageCodec::encodePng(image));
        EXPECT_FALSE(ImageCodec::encodeJpeg(image, 50));
    }

    TEST(ImageCodec, headerSizesAndJpegDecodesReducedToCoverAGivenSize)
    {
        auto jpeg = *ImageCodec::encodeJpeg(gradient(400, 300), 90);
        auto png = *ImageCodec::encodePng(gradient(37, 21));
        EXPECT_EQ(ImageCodec::size(jpeg)->width, 400);
        EXPECT_EQ(ImageCodec::size(jpeg)->height, 300);
        EXPECT_EQ(ImageCodec::size(png)->width, 37);
        EXPECT_EQ(ImageCodec::size(png)->height, 21);
        EXPECT_FALSE(ImageCodec::size(std::vector<std::uint8_t> { 'G', 'I', 'F', '8' }));
        // Twenty bytes stop after the width field, before the height, so no size can be given.
        EXPECT_FALSE(ImageCodec::size(std::vector<std::uint8_t>(png.begin(), png.begin() + 20)));

        struct Case {
            PictureSize cover;
            int width;
            int height;
        };
        // The expected sizes are the full picture, a half, a quarter or an eighth, still covering
        // both sides asked for. For 10 x 200 a half would be only 150 high, so it stays full; an
        // eighth of 300 is 37.5, rounded up to 38.
        const Case cases[] = {
            { {}, 400, 300 },
            { { 400, 300 }, 400, 300 },
            { { 199, 150 }, 200, 150 },
            { { 100, 75 }, 100, 75 },
            { { 99, 10 }, 100, 75 },
            { { 40, 30 }, 50, 38 },
            { { 10, 200 }, 400, 300 },
        };
        for (auto const& c : cases) {
            auto decoded = ImageCodec::decode(jpeg, {}, c.cover);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->width, c.width) << c.cover.width << "x" << c.cover.height;
            EXPECT_EQ(decoded->height, c.height) << c.cover.width << "x" << c.cover.height;
        }
        // The limits hold for the whole picture, however small it decodes.
        EXPECT_FALSE(ImageCodec::decode(jpeg, { .maxPixels = 400 * 300 - 1 }, { 40, 30 }));
        // The cover size reduces only JPEG decoding; a PNG keeps its full width.
        EXPECT_EQ(ImageCodec::decode(png, {}, { 5, 5 })->width, 37);
    }

}
}
