/*
 * Converts between text and doubles, and wraps or rounds doubles. toNumber trims both ends,
 * chooses hexadecimal, Infinity or decimal by the text's form, and checks each digit string
 * against its own grammar before std::from_chars reads it, because the library also accepts forms
 * this rule refuses. toInt32 and toUint32 share one modulo step and differ in how they map its
 * result. numberToText takes the shortest digits from std::to_chars and then places the decimal
 * point itself.
 */
#include "platform/core/Number.h"

#include "platform/core/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace rt {

namespace {

    constexpr double twoTo32 = 4294967296.0;
    constexpr double twoTo31 = 2147483648.0;

    // Length of the blank UTF-8 sequence starting at `at`, or 0; a malformed or overlong
    // sequence is no blank.
    std::size_t spaceLengthAt(std::string_view text, std::size_t at)
    {
        auto decoded = Utf8::decodeAt(text, at);
        bool isBlank = isWhiteSpace(decoded.codePoint) && (decoded.codePoint != 0xFFFD);
        return isBlank ? decoded.length : 0;
    }

    // Length of the blank UTF-8 sequence that ends just before `end`, or 0.
    std::size_t spaceLengthBefore(std::string_view text, std::size_t end)
    {
        // Steps back over continuation bytes (10xxxxxx) to the lead byte, at most four bytes in
        // all, the longest UTF-8 sequence. For U+00A0 (C2 A0), length 1 meets A0 and goes on,
        // length 2 finds C2.
        for (std::size_t length = 1; length <= 4 && length <= end; ++length) {
            std::size_t start = end - length;
            if ((static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
                continue;
            // The lengths must agree: a blank followed by stray continuation bytes decodes shorter
            // than the distance to `end`, and is not trimmed.
            return spaceLengthAt(text, start) == length ? length : 0;
        }
        return 0;
    }

    bool isDigit(char c) { return c >= '0' && c <= '9'; }

    bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    // digits [. digits] [e [sign] digits], with at least one mantissa digit; no sign in front.
    bool isUnsignedDecimal(std::string_view text)
    {
        std::size_t i = 0;
        std::size_t mantissaDigits = 0;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++mantissaDigits;
        if (i < text.size() && text[i] == '.') {
            ++i;
            while (i < text.size() && isDigit(text[i]))
                ++i, ++mantissaDigits;
        }
        // "5." and ".5" pass, a lone "." or an empty text does not.
        if (mantissaDigits == 0)
            return false;
        if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
            ++i;
            if (i < text.size() && (text[i] == '+' || text[i] == '-'))
                ++i;
            std::size_t exponentDigits = 0;
            while (i < text.size() && isDigit(text[i]))
                ++i, ++exponentDigits;
            if (exponentDigits == 0)
                return false;
        }
        return i == text.size();
    }

    // Expects text that isUnsignedDecimal has accepted, so a failure of from_chars here means the
    // value is out of range.
    double readUnsignedDecimal(std::string_view text)
    {
        double value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size())
            return value;
        // Out of range: strtod gives the correctly rounded infinity, zero or subnormal.
        std::string copy(text);
        return std::strtod(copy.c_str(), nullptr);
    }

    double readHex(std::string_view digits)
    {
        if (digits.empty())
            return NaN;
        // Checked first because from_chars in hex format would also take a minus sign, a point or
        // a "p" exponent.
        for (char c : digits) {
            if (!isHexDigit(c))
                return NaN;
        }
        double value = 0;
        auto [end, error]
            = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::hex);
        // The text is a whole number here, so out of range can only mean too large.
        if (error == std::errc::result_out_of_range)
            return std::numeric_limits<double>::infinity();
        return end == digits.data() + digits.size() ? value : NaN;
    }

    double wrapModulo32(double value)
    {
        // fmod keeps the sign of its dividend, so a negative remainder is moved up into [0, 2^32):
        // -1.5 truncates to -1 and gives 4294967295.
        double wrapped = std::fmod(std::trunc(value), twoTo32);
        return wrapped < 0 ? wrapped + twoTo32 : wrapped;
    }

}

bool isWhiteSpace(char32_t c)
{
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

std::string_view trimNumberSpace(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t length = spaceLengthAt(text, begin);
        if (length == 0)
            break;
        begin += length;
    }
    std::size_t end = text.size();
    // For an all-blank text `begin` has already reached the end, so this loop is skipped and the
    // result is empty.
    while (end > begin) {
        std::size_t length = spaceLengthBefore(text, end);
        if (length == 0)
            break;
        end -= length;
    }
    return text.substr(begin, end - begin);
}

double toNumber(std::string_view text)
{
    std::string_view trimmed = trimNumberSpace(text);
    if (trimmed.empty())
        return 0;
    if (trimmed.size() >= 2 && trimmed[0] == '0' && (trimmed[1] == 'x' || trimmed[1] == 'X'))
        return readHex(trimmed.substr(2));
    double sign = 1;
    // Hexadecimal was tested before the sign is removed, so "-0x10" reaches the decimal check and
    // gives NaN. Multiplying by the sign turns "-0" into -0.
    if (trimmed[0] == '+' || trimmed[0] == '-') {
        sign = trimmed[0] == '-' ? -1 : 1;
        trimmed.remove_prefix(1);
    }
    if (trimmed == "Infinity")
        return sign * std::numeric_limits<double>::infinity();
    if (!isUnsignedDecimal(trimmed))
        return NaN;
    return sign * readUnsignedDecimal(trimmed);
}

std::int32_t toInt32(double value)
{
    if (!std::isfinite(value))
        return 0;
    double wrapped = wrapModulo32(value);
    // The upper half of the range stands for the negatives: 3000000000 gives -1294967296. The
    // value must be wrapped before the cast, since converting a double outside the target's range
    // is undefined.
    return static_cast<std::int32_t>(wrapped >= twoTo31 ? wrapped - twoTo32 : wrapped);
}

std::uint32_t toUint32(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<std::uint32_t>(wrapModulo32(value));
}

std::string numberToText(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (value == 0)
        return "0";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    if (value < 0) {
        std::string text = numberToText(-value);
        text.insert(text.begin(), '-');
        return text;
    }

    // 1. Shortest round-trip digits and their decimal exponent ("d.ddde+XX").
    char buffer[64];
    // The shortest scientific form of a double takes at most 24 characters, so the buffer always
    // suffices.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
    std::size_t ePosition = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, ePosition)) {
        if (c != '.')
            digits += c;
    }
    int exponent = 0;
    std::string_view exponentText = scientific.substr(ePosition + 1);
    // from_chars reads a leading '-' but refuses a '+'.
    if (exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    // 2. Lay them out: plain digits for 1e-6 <= value < 1e21, exponent form otherwise.
    int k = static_cast<int>(digits.size());
    // n is the place of the decimal point counted from the first digit, k the number of digits.
    // 1500 has digits "15", so k = 2 and n = 4, and two zeros are appended.
    int n = exponent + 1;
    if (k <= n && n <= 21)
        return digits + std::string(static_cast<std::size_t>(n - k), '0');
    // The point falls inside the digits: 1234.5 has n = 4 and splits into "1234" and "5".
    if (0 < n && n <= 21)
        return digits.substr(0, static_cast<std::size_t>(n)) + "."
            + digits.substr(static_cast<std::size_t>(n));
    // 0.00015 has n = -3, so three zeros follow the point. 1e-7 has n = -6 and takes the exponent
    // form.
    if (-6 < n && n <= 0)
        return "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
    std::string exponentPart = std::string("e") + (n - 1 < 0 ? "-" : "+") + std::to_string(std::abs(n - 1));
    if (k == 1)
        return digits + exponentPart;
    return digits.substr(0, 1) + "." + digits.substr(1) + exponentPart;
}

double roundHalfUp(double value)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    double floor = std::floor(value);
    // Compares the fraction instead of flooring value + 0.5, a sum that would itself round up to 1
    // for 0.49999999999999994.
    double rounded = value - floor >= 0.5 ? floor + 1 : floor;
    // Values in [-0.5, 0) round to -0.
    if (rounded == 0 && value < 0)
        return -0.0;
    return rounded;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}
