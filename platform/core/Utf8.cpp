/*
 * Translates between UTF-8 bytes and code points. decodeAt() holds the rules for reading, and
 * decode() and countCodePoints() both step through the text by the length it returns, so their
 * counts agree. That length is at least 1, which guarantees that the loops end. In the other
 * direction encode() passes each code point to append().
 */
#include "platform/core/Utf8.h"

namespace rt {

namespace {

    constexpr char32_t replacementCharacter = 0xFFFD;

    bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}

Utf8::Decoded Utf8::decodeAt(std::string_view text, std::size_t at)
{
    // Made unsigned first, as char may be signed and bytes from 0x80 up would then be negative.
    auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return { lead, 1 };
    size_t length = 0;
    char32_t codePoint = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        // minimum is the smallest value that needs this many bytes: C0 80 yields 0, below 0x80,
        // and is refused as overlong.
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    }
    bool valid = length != 0 && at + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
        auto byte = static_cast<unsigned char>(text[at + k]);
        valid = isContinuation(byte);
        // Each continuation byte adds six bits: E2 82 AC grows from 2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    valid = valid && codePoint >= minimum && codePoint <= 0x10FFFF
        && !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
    // Only one byte is skipped, so a valid sequence right after a bad lead is still read; E2 82 at
    // the end of the text gives two replacement characters.
    if (!valid)
        return { replacementCharacter, 1 };
    return { codePoint, length };
}

std::u32string Utf8::decode(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto decoded = decodeAt(text, i);
        out.push_back(decoded.codePoint);
        i += decoded.length;
    }
    return out;
}

void Utf8::append(std::string& out, char32_t codePoint)
{
    // Values UTF-8 cannot carry are written as EF BF BD, the bytes of U+FFFD.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        codePoint = replacementCharacter;
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::string Utf8::encode(std::u32string_view codePoints)
{
    std::string out;
    out.reserve(codePoints.size() * 2);
    for (char32_t codePoint : codePoints)
        append(out, codePoint);
    return out;
}

std::size_t Utf8::countCodePoints(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count)
        at += decodeAt(text, at).length;
    return count;
}

}
