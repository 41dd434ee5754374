/*
 * Converts between bytes and Base64 text. encode takes three bytes at a time as a 24-bit number
 * and writes it as four 6-bit digits, filling the last group with '='. decode looks each character
 * up in a table built at compile time, gathers six bits per character and emits a byte whenever
 * eight are there.
 */
#include "platform/io/Base64.h"

#include <array>

namespace rt {

namespace {

    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    constexpr int invalid = -1;
    constexpr int skipped = -2;

    constexpr std::array<int, 256> decodeTable()
    {
        std::array<int, 256> table {};
        table.fill(invalid);
        for (std::size_t i = 0; i < alphabet.size(); ++i)
            table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
        for (char space : { ' ', '\t', '\r', '\n' })
            table[static_cast<unsigned char>(space)] = skipped;
        return table;
    }

    constexpr auto s_decodeTable = decodeTable();

}

std::string Base64::encode(std::span<std::uint8_t const> bytes)
{
    std::string text;
    // Four characters for each started group of three: 4 bytes give (4 + 2) / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        std::uint32_t triple = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            text.push_back(alphabet[(triple >> shift) & 63]);
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: the single byte 0x4D gives digits 19 and 16, so
        // "TQ==".
        std::uint32_t triple = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
        text.push_back(alphabet[(triple >> 18) & 63]);
        text.push_back(alphabet[(triple >> 12) & 63]);
        text.push_back(rest == 2 ? alphabet[(triple >> 6) & 63] : '=');
        text.push_back('=');
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Base64::decode(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int bitCount = 0;
    std::size_t padding = 0;
    for (char c : text) {
        if (c == '=') {
            ++padding;
            continue;
        }
        int sextet = s_decodeTable[static_cast<unsigned char>(c)];
        if (sextet == skipped)
            continue;
        // After the first '=' only white space and more '=' may follow.
        if (sextet == invalid || padding > 0)
            return std::nullopt;
        bits = bits << 6 | static_cast<std::uint32_t>(sextet);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            // For "TQ" bits is 19 * 64 + 16 = 1232 with 12 bits held; shifting by the 4 left over
            // gives 77, or 0x4D.
            bytes.push_back(static_cast<std::uint8_t>(bits >> bitCount));
            bits &= (1u << bitCount) - 1;
        }
    }
    // A lone sextet cannot make a byte, and padding never exceeds two characters.
    if (bitCount >= 6 || padding > 2)
        return std::nullopt;
    return bytes;
}

}
