#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// The number rules of the script runtime the app was written for (ECMAScript's), in one
// place: every text-to-number, whole-number and number-to-text conversion goes through here.
namespace rt {

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// White space at both ends is ignored; the empty text is 0; decimal with sign, fraction and
// exponent, "0x" hexadecimal (no sign) and "Infinity" with a sign are read; anything else is NaN.
double toNumber(std::string_view text);

// Truncates toward zero and wraps modulo 2^32; NaN and infinities give 0.
std::int32_t toInt32(double value);
std::uint32_t toUint32(double value);

// Shortest digits that read back as the same number; exponent form from 1e21 up and below
// 1e-6; "NaN", "Infinity", "-Infinity"; -0 gives "0".
std::string numberToText(double value);

// Rounds half up (toward positive infinity): -2.5 gives -2, 2.5 gives 3.
double roundHalfUp(double value);

// ECMAScript white space and line terminators: what trimming and the number rule skip.
bool isWhiteSpace(char32_t c);

// The value of one hexadecimal digit (either case), or -1.
int hexDigitValue(char c);

// Removes the white space the text-to-number rule ignores (ASCII and Unicode blanks).
std::string_view trimNumberSpace(std::string_view text);

}
