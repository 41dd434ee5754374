/*
 * Encodes text as Base64 after reducing each code point to one byte, then breaks the result into
 * lines of lineLength characters. Missing or empty text gives the empty text.
 */
#include "src/toolkit/Base64.h"

#include "platform/core/Utf8.h"
#include "platform/io/Base64.h"

#include <cstdint>
#include <vector>

namespace app {

namespace {

    // Low eight bits of each code point (read by rt::Utf8); a byte that starts no valid
    // sequence stands for itself.
    std::vector<std::uint8_t> lowBytesOfCodePoints(std::string_view text)
    {
        std::vector<std::uint8_t> bytes;
        bytes.reserve(text.size());
        for (std::size_t at = 0; at < text.size();) {
            auto const lead = static_cast<unsigned char>(text[at]);
            auto const decoded = rt::Utf8::decodeAt(text, at);
            // Valid sequences from 0x80 up take at least two bytes, so a length of 1 here marks a
            // stray byte.
            bool const isMalformed = lead >= 0x80 && decoded.length == 1;
            // U+00E9 gives E9, but U+0633 gives 33, the same byte as the digit 3, so higher code
            // points cannot be recovered.
            bytes.push_back(isMalformed ? lead : static_cast<std::uint8_t>(decoded.codePoint & 0xFF));
            at += decoded.length;
        }
        return bytes;
    }

}

std::string Base64::Encode(std::optional<std::string_view> text)
{
    if (!text || text->empty())
        return {};
    std::string const plain = rt::Base64::encode(lowBytesOfCodePoints(*text));
    std::string wrapped;
    wrapped.reserve(plain.size() + plain.size() / lineLength);
    for (std::size_t at = 0; at < plain.size(); at += lineLength) {
        // The break goes before each line but the first, so the result never ends in one.
        if (at > 0)
            wrapped += '\n';
        wrapped.append(plain, at, lineLength);
    }
    return wrapped;
}

}
