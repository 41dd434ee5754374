/*
 * Decodes a JPEG in bands of rows and compares the outcome with decoding the same bytes in one go.
 * A reader is started first, which yields the picture size, and is then asked for rows again and
 * again while it fills one buffer owned by the caller. The second test feeds it empty, cut and
 * over-limit data and follows where the failure shows: at the start, or partway through the rows.
 */
#include "platform/io/JpegRowReader.h"

#include <gtest/gtest.h>

#include <random>

namespace rt {
namespace {

    // The fixed seed gives the same picture on every run. Red is noise and green follows the
    // column, so a row or column landing in the wrong place changes the pixels.
    std::vector<std::uint8_t> grainyJpeg(int width, int height)
    {
        RasterImage image { .width = width, .height = height, .rgba = {} };
        std::mt19937 random(5);
        for (int i = 0; i < width * height; ++i) {
            auto const value = static_cast<std::uint8_t>(random());
            image.rgba.insert(image.rgba.end(), { value, static_cast<std::uint8_t>(i % width), 90, 255 });
        }
        return ImageCodec::encodeJpeg(image, 85).value();
    }

    TEST(JpegRowReader, bandsOfAnySizeMakeTheSamePictureAsOneGo)
    {
        // 4:2:0 data decodes 16 rows (8 at half size) per step: bands across and within those.
        auto const bytes = grainyJpeg(120, 90);
        for (PictureSize const cover : { PictureSize {}, PictureSize { 60, 45 } }) {
            auto const oneGo = ImageCodec::decodeJpeg(bytes, {}, cover).value();
            // With 16 rows per decoding step, 1 and 7 stop inside a step, 16 matches it, 17
            // crosses into the next one, and 1000 asks for more rows than the picture has.
            for (int const rows : { 1, 7, 16, 17, 1000 }) {
                SCOPED_TRACE(std::to_string(cover.width) + " cover, rows " + std::to_string(rows));
                JpegRowReader reader(bytes, {}, cover, JpegRowReader::Layout::Rgba);
                auto const size = reader.start();
                ASSERT_TRUE(size);
                ASSERT_EQ(size->width, oneGo.width);
                ASSERT_EQ(size->height, oneGo.height);
                std::vector<std::uint8_t> pixels(oneGo.rgba.size());
                int bands = 0;
                JpegRowReader::Progress progress;
                do {
                    progress = reader.readRows(pixels.data(), rows);
                    ++bands;
                    if (progress == JpegRowReader::Progress::Reading) {
                        // Holds only while Reading, since the last band may be short: 90 rows in
                        // bands of 7 give 12 full bands (84 rows), then the 6 left over with Done.
                        EXPECT_EQ(reader.rowsRead(), bands * rows);
                    }
                } while (progress == JpegRowReader::Progress::Reading && bands < 1000);
                EXPECT_EQ(progress, JpegRowReader::Progress::Done);
                // Rounds up: 90 rows by 7 is 96 / 7 = 13 bands. Done must therefore come with the
                // last rows, not from an extra empty call.
                EXPECT_EQ(bands, (size->height + rows - 1) / rows);
                EXPECT_EQ(pixels, oneGo.rgba);
                EXPECT_EQ(reader.readRows(pixels.data(), rows), JpegRowReader::Progress::Done);
            }
        }
    }

    TEST(JpegRowReader, refusesBadInputAtStartAndFailsAsSoonAsTheDataEnds)
    {
        auto const whole = grainyJpeg(160, 160);
        std::vector<std::uint8_t> pixels(160u * 160u * 4u);
        for (auto const& refused :
            { std::vector<std::uint8_t> {}, std::vector<std::uint8_t> { 0xff, 0xd8, 0xff },
                std::vector<std::uint8_t>(whole.begin(), whole.begin() + 200) }) {
            JpegRowReader reader(refused, {}, {}, JpegRowReader::Layout::Rgba);
            EXPECT_FALSE(reader.start());
            EXPECT_EQ(reader.readRows(pixels.data(), 16), JpegRowReader::Progress::Failed);
        }
        // The picture has 25600 pixels and the limit is 25440, one row less.
        JpegRowReader tooLarge(whole, { .maxPixels = 160 * 159 }, {}, JpegRowReader::Layout::Rgba);
        EXPECT_FALSE(tooLarge.start());

        // Half the data still holds the headers, so start() succeeds and the failure appears only
        // once rows are read.
        std::vector<std::uint8_t> half(whole.begin(), whole.begin() + long(whole.size() / 2));
        JpegRowReader reader(half, {}, {}, JpegRowReader::Layout::Rgba);
        ASSERT_TRUE(reader.start());
        JpegRowReader::Progress progress;
        do
            progress = reader.readRows(pixels.data(), 16);
        while (progress == JpegRowReader::Progress::Reading);
        EXPECT_EQ(progress, JpegRowReader::Progress::Failed);
        EXPECT_LT(reader.rowsRead(), 160);
        // A failure is final: asking again neither resumes nor reports Done.
        EXPECT_EQ(reader.readRows(pixels.data(), 16), JpegRowReader::Progress::Failed);
    }

}
}
