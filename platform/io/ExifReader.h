#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace rt {

// Reads the orientation tag (1 to 8) from the EXIF block of a JPEG. Anything missing, out of
// range or malformed gives nullopt ("no orientation").
class ExifReader {
public:
    static std::optional<int> orientation(std::span<std::uint8_t const> jpeg);
    // Whether the bytes are a JPEG with an EXIF segment (whatever the segment holds).
    static bool hasExif(std::span<std::uint8_t const> jpeg);
};

}
