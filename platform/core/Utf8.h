#pragma once

#include <string>
#include <string_view>

namespace rt {

// Conversion between UTF-8 text at interfaces and the code points that character-level work uses.
// Malformed input bytes decode to U+FFFD, one per byte that cannot start or continue a sequence.
class Utf8 {
public:
    struct Decoded {
        char32_t codePoint; // U+FFFD for a malformed byte
        std::size_t length; // bytes read, 1 for a malformed byte
    };

    static std::u32string decode(std::string_view text);
    // The code point starting at text[at] (at < size).
    static Decoded decodeAt(std::string_view text, std::size_t at);
    static std::string encode(std::u32string_view codePoints);
    static void append(std::string& out, char32_t codePoint);
    // The number of code points decode() gives (a malformed byte counts as one), without
    // building them.
    static std::size_t countCodePoints(std::string_view text);
};

}
