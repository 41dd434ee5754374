#include "src/toolkit/Base64.h"

#include "platform/io/Base64.h"

#include <cstdint>
#include <vector>

namespace app {

namespace {

    // The length of the UTF-8 sequence led by the byte, or 0 when it cannot lead one.
    std::size_t sequenceLength(unsigned char lead)
    {
        if (lead < 0x80)
            return 1;
        if ((lead & 0xE0) == 0xC0)
            return 2;
        if ((lead & 0xF0) == 0xE0)
            return 3;
        if ((lead & 0xF8) == 0xF0)
            return 4;
        return 0;
    }

    // Low eight bits of each code point; a byte that starts no valid sequence stands for itself.
    std::vector<std::uint8_t> lowBytesOfCodePoints(std::string_view text)
    {
        std::vector<std::uint8_t> bytes;
        bytes.reserve(text.size());
        std::size_t at = 0;
        while (at < text.size()) {
            auto const lead = static_cast<unsigned char>(text[at]);
            std::size_t length = sequenceLength(lead);
            bool valid = length > 0 && at + length <= text.size();
            for (std::size_t i = 1; valid && i < length; ++i)
                valid = (static_cast<unsigned char>(text[at + i]) & 0xC0) == 0x80;
            if (!valid) {
                bytes.push_back(lead);
                ++at;
                continue;
            }
            std::uint32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
            for (std::size_t i = 1; i < length; ++i)
                codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
            bytes.push_back(static_cast<std::uint8_t>(codePoint & 0xFF));
            at += length;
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
        if (at > 0)
            wrapped += '\n';
        wrapped.append(plain, at, lineLength);
    }
    return wrapped;
}

}
