/*
 * Checks that ExifReader finds the orientation in a JPEG and answers nothing when the data is
 * damaged. The test data is built in layers: tiffWith writes the tag directory, exifPayload puts
 * the EXIF header before it, and jpegWithApp1 wraps that in a segment inside a freshly encoded
 * picture. The malformed cases change single bytes of a good block, so the offsets they use depend
 * on the exact layout written by tiffWith.
 */
#include "platform/io/ExifReader.h"
#include "platform/io/ImageCodec.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rt {
namespace {

    enum class ByteOrder { Little, Big };

    void put16(std::vector<std::uint8_t>& out, std::uint16_t value, ByteOrder order)
    {
        auto high = static_cast<std::uint8_t>(value >> 8);
        auto low = static_cast<std::uint8_t>(value);
        out.push_back(order == ByteOrder::Big ? high : low);
        out.push_back(order == ByteOrder::Big ? low : high);
    }

    void put32(std::vector<std::uint8_t>& out, std::uint32_t value, ByteOrder order)
    {
        // The order of the two halves must follow the byte order as well: 8 becomes 08 00 00 00 in
        // little endian and 00 00 00 08 in big endian.
        put16(out, static_cast<std::uint16_t>(order == ByteOrder::Big ? value >> 16 : value), order);
        put16(out, static_cast<std::uint16_t>(order == ByteOrder::Big ? value : value >> 16), order);
    }

    struct Tag {
        std::uint16_t id;
        std::uint16_t type;
        std::uint32_t count;
        std::uint16_t value;
    };

    // The TIFF block of an EXIF segment with one directory holding the given tags.
    std::vector<std::uint8_t> tiffWith(std::vector<Tag> const& tags, ByteOrder order)
    {
        std::vector<std::uint8_t> tiff;
        tiff.push_back(order == ByteOrder::Big ? 'M' : 'I');
        tiff.push_back(order == ByteOrder::Big ? 'M' : 'I');
        put16(tiff, 42, order);
        // The directory starts at offset 8, straight after this header of 2 + 2 + 4 bytes.
        put32(tiff, 8, order);
        put16(tiff, static_cast<std::uint16_t>(tags.size()), order);
        for (auto const& tag : tags) {
            put16(tiff, tag.id, order);
            put16(tiff, tag.type, order);
            put32(tiff, tag.count, order);
            // The value field is four bytes wide and a 16-bit value fills its first two in either
            // byte order, so the zero padding comes after it. Each entry is thus 2 + 2 + 4 + 2 + 2
            // = 12 bytes.
            put16(tiff, tag.value, order);
            put16(tiff, 0, order);
        }
        // A next-directory offset of 0 ends the chain.
        put32(tiff, 0, order);
        return tiff;
    }

    // A real JPEG with an APP1 segment holding payload inserted after its start marker.
    std::vector<std::uint8_t> jpegWithApp1(std::vector<std::uint8_t> const& payload)
    {
        RasterImage image { .width = 8, .height = 8, .rgba = std::vector<std::uint8_t>(8 * 8 * 4, 200) };
        auto jpeg = *ImageCodec::encodeJpeg(image, 80);
        std::vector<std::uint8_t> segment = { 0xff, 0xe1 };
        // The segment length counts its own two bytes, and JPEG stores it in big endian whatever
        // order the TIFF block uses.
        put16(segment, static_cast<std::uint16_t>(payload.size() + 2), ByteOrder::Big);
        segment.insert(segment.end(), payload.begin(), payload.end());
        jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
        return jpeg;
    }

    std::vector<std::uint8_t> exifPayload(std::vector<std::uint8_t> const& tiff)
    {
        std::vector<std::uint8_t> payload(tiff.size() + 6);
        // The literal's own terminator supplies the sixth byte, the second of the two zeros after
        // "Exif".
        std::copy_n("Exif\0", 6, payload.begin());
        std::copy(tiff.begin(), tiff.end(), payload.begin() + 6);
        return payload;
    }

    TEST(ExifReader, readsTheOrientationInEitherByteOrder)
    {
        for (auto order : { ByteOrder::Little, ByteOrder::Big }) {
            for (std::uint16_t value = 1; value <= 8; ++value) {
                // The orientation comes second, so the reader has to step over another entry to
                // reach it.
                auto jpeg = jpegWithApp1(
                    exifPayload(tiffWith({ { 0x010f, 2, 4, 0 }, { 0x0112, 3, 1, value } }, order)));
                EXPECT_EQ(ExifReader::orientation(jpeg), value);
                EXPECT_TRUE(ImageCodec::decode(jpeg)) << "the segment keeps the picture readable";
            }
        }
    }

    TEST(ExifReader, malformedOrMissingExifGivesNoOrientation)
    {
        auto good = tiffWith({ { 0x0112, 3, 1, 6 } }, ByteOrder::Little);
        auto truncated = exifPayload(good);
        // Cuts the 4-byte next offset, the 2 padding bytes and the 2 value bytes, so the data ends
        // just where the orientation should start.
        truncated.resize(truncated.size() - 8);
        auto badMagic = good;
        badMagic[2] = 43;
        auto farDirectory = good;
        // Makes the offset 0xfffffff0, so close to the 32-bit limit that adding 16 to it in 32
        // bits would wrap to 0.
        farDirectory[4] = 0xf0, farDirectory[5] = 0xff, farDirectory[6] = 0xff, farDirectory[7] = 0xff;
        auto manyEntries = good;
        // Claims 65535 entries. The first is still a valid orientation of 6, yet the reader must
        // refuse the directory as a whole.
        manyEntries[8] = 0xff, manyEntries[9] = 0xff;

        struct Case {
            char const* name;
            std::vector<std::uint8_t> jpeg;
        };
        std::vector<Case> cases = {
            { "no exif", jpegWithApp1({ 'h', 't', 't', 'p' }) },
            { "orientation 0",
                jpegWithApp1(exifPayload(tiffWith({ { 0x0112, 3, 1, 0 } }, ByteOrder::Little))) },
            { "orientation 9", jpegWithApp1(exifPayload(tiffWith({ { 0x0112, 3, 1, 9 } }, ByteOrder::Big))) },
            { "wrong type", jpegWithApp1(exifPayload(tiffWith({ { 0x0112, 4, 1, 6 } }, ByteOrder::Little))) },
            { "no tag", jpegWithApp1(exifPayload(tiffWith({ { 0x0110, 2, 4, 0 } }, ByteOrder::Little))) },
            { "truncated", jpegWithApp1(truncated) },
            { "bad magic", jpegWithApp1(exifPayload(badMagic)) },
            { "directory past the end", jpegWithApp1(exifPayload(farDirectory)) },
            { "entry count past the end", jpegWithApp1(exifPayload(manyEntries)) },
            { "not a jpeg", { 0x89, 'P', 'N', 'G' } },
            { "empty", {} },
        };
        auto lengthPastEnd = jpegWithApp1(exifPayload(good));
        // Index 4 is the high byte of the segment length, after two 2-byte markers: 34 becomes
        // 0xff22. Forty bytes still hold the whole 38-byte start, so the false length is the only
        // damage to the EXIF data.
        lengthPastEnd[4] = 0xff;
        lengthPastEnd.resize(40);
        cases.push_back({ "segment length past the end", lengthPastEnd });
        for (auto const& [name, jpeg] : cases)
            EXPECT_EQ(ExifReader::orientation(jpeg), std::nullopt) << name;
    }

    TEST(ExifReader, tellsAJpegWithAnExifSegmentFromOneWithout)
    {
        // hasExif looks for the segment, not for an orientation: a block without that tag counts,
        // and so does a bare header with no TIFF data.
        EXPECT_TRUE(ExifReader::hasExif(
            jpegWithApp1(exifPayload(tiffWith({ { 0x0110, 2, 4, 0 } }, ByteOrder::Little)))));
        EXPECT_TRUE(ExifReader::hasExif(jpegWithApp1({ 'E', 'x', 'i', 'f', 0, 0 })));
        EXPECT_FALSE(ExifReader::hasExif(jpegWithApp1({ 'h', 't', 't', 'p' })));
        EXPECT_FALSE(ExifReader::hasExif(std::vector<std::uint8_t> { 0x89, 'P', 'N', 'G' }));
        EXPECT_FALSE(ExifReader::hasExif({}));
    }

}
}
