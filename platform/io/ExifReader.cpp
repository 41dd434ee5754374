/*
 * Finds the orientation value of a JPEG in two steps. exifBlock walks the segments after the start
 * marker until one begins with the EXIF signature, and returns the TIFF data behind it.
 * orientationInTiff then takes the byte order from the header and scans the first directory for
 * the tag. Both work on views into the caller's bytes, and lengths and offsets found in the data
 * are checked against its size before they are followed.
 */
#include "platform/io/ExifReader.h"

#include <cstring>

namespace rt {

namespace {

    constexpr std::uint16_t orientationTag = 0x0112;
    constexpr std::uint16_t shortType = 3;

    class TiffView {
    public:
        TiffView(std::span<std::uint8_t const> bytes, bool isBigEndian)
            : m_bytes(bytes)
            , m_isBigEndian(isBigEndian)
        {
        }

        std::optional<std::uint16_t> u16(std::size_t offset) const
        {
            // Subtracting after the first test cannot wrap, whereas offset + 2 could.
            if (offset > m_bytes.size() || m_bytes.size() - offset < 2)
                return std::nullopt;
            std::uint8_t a = m_bytes[offset], b = m_bytes[offset + 1];
            return static_cast<std::uint16_t>(m_isBigEndian ? a << 8 | b : b << 8 | a);
        }

        std::optional<std::uint32_t> u32(std::size_t offset) const
        {
            // Little-endian data has the low half first: 08 00 00 00 gives high 0 and low 8.
            auto high = u16(m_isBigEndian ? offset : offset + 2);
            auto low = u16(m_isBigEndian ? offset + 2 : offset);
            if (!high || !low)
                return std::nullopt;
            return static_cast<std::uint32_t>(*high) << 16 | *low;
        }

    private:
        std::span<std::uint8_t const> m_bytes;
        bool m_isBigEndian;
    };

    std::optional<int> orientationInTiff(std::span<std::uint8_t const> tiff)
    {
        if (tiff.size() < 8)
            return std::nullopt;
        bool isBigEndian;
        if (tiff[0] == 'M' && tiff[1] == 'M')
            isBigEndian = true;
        else if (tiff[0] == 'I' && tiff[1] == 'I')
            isBigEndian = false;
        else
            return std::nullopt;
        // Offsets inside TIFF data count from its first byte, the byte order mark, so the view
        // must start exactly there.
        TiffView view(tiff, isBigEndian);
        auto magic = view.u16(2);
        auto ifd = view.u32(4);
        if (!magic || *magic != 42 || !ifd)
            return std::nullopt;
        // A directory is a two-byte count followed by 12-byte entries: 2 entries at offset 8 need
        // 8 + 2 + 24 = 34 bytes.
        auto count = view.u16(*ifd);
        // A directory that claims more entries than the block holds is corrupt as a whole.
        if (!count || tiff.size() < static_cast<std::size_t>(*ifd) + 2 + std::size_t { *count } * 12)
            return std::nullopt;
        for (std::size_t i = 0; i < *count; ++i) {
            std::size_t entry = *ifd + 2 + i * 12;
            auto tag = view.u16(entry);
            auto type = view.u16(entry + 2);
            auto valueCount = view.u32(entry + 4);
            // The value field is four bytes long, and a single short fills its first two in either
            // byte order.
            auto value = view.u16(entry + 8);
            if (!tag || !type || !valueCount || !value)
                return std::nullopt;
            if (*tag != orientationTag)
                continue;
            // The first orientation entry decides; when it is malformed, no later one is tried.
            if (*type != shortType || *valueCount != 1 || *value < 1 || *value > 8)
                return std::nullopt;
            return *value;
        }
        return std::nullopt;
    }

    // These markers stand alone with no length after them, so reading one would misplace every
    // following segment.
    bool isStandaloneMarker(std::uint8_t marker)
    {
        return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7);
    }

    // The TIFF block of the JPEG's EXIF segment, when it has one.
    std::optional<std::span<std::uint8_t const>> exifBlock(std::span<std::uint8_t const> jpeg)
    {
        if (jpeg.size() < 4 || jpeg[0] != 0xff || jpeg[1] != 0xd8)
            return std::nullopt;
        std::size_t offset = 2;
        while (offset + 4 <= jpeg.size()) {
            if (jpeg[offset] != 0xff)
                return std::nullopt;
            std::uint8_t marker = jpeg[offset + 1];
            if (marker == 0xff) {
                // Several 0xff bytes may precede a marker; moving one byte on makes the last of
                // them its lead byte.
                ++offset; // fill byte
                continue;
            }
            if (isStandaloneMarker(marker)) {
                offset += 2;
                continue;
            }
            // The image data starts (or ends) here; EXIF comes before it.
            if (marker == 0xda || marker == 0xd9)
                return std::nullopt;
            // The length is big-endian and counts its own two bytes but not the marker: 00 10
            // means 14 bytes of content.
            std::size_t length = static_cast<std::size_t>(jpeg[offset + 2]) << 8 | jpeg[offset + 3];
            if (length < 2 || jpeg.size() - offset - 2 < length)
                return std::nullopt;
            auto segment = jpeg.subspan(offset + 4, length - 2);
            // Other kinds of data use the 0xe1 marker too, so the signature decides and a segment
            // without it is passed over.
            if (marker == 0xe1 && segment.size() >= 6 && std::memcmp(segment.data(), "Exif\0\0", 6) == 0)
                return segment.subspan(6);
            offset += 2 + length;
        }
        return std::nullopt;
    }

}

std::optional<int> ExifReader::orientation(std::span<std::uint8_t const> jpeg)
{
    auto block = exifBlock(jpeg);
    return block ? orientationInTiff(*block) : std::nullopt;
}

bool ExifReader::hasExif(std::span<std::uint8_t const> jpeg) { return exifBlock(jpeg).has_value(); }

}
