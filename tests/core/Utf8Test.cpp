/*
 * Pins the conversion between UTF-8 and code points, above all for malformed input. In these cases
 * a rejected byte becomes one U+FFFD of its own, so a broken sequence of three bytes gives three
 * of them. The counting test then holds countCodePoints to the same rule as decode.
 */
#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

using rt::Utf8;

TEST(Utf8, decodesMalformedBytesToReplacementCharacters)
{
    EXPECT_EQ(Utf8::decode("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), U"a\u00E9\u20AC\U0001F600");
    EXPECT_EQ(Utf8::decode("\xC3"), U"\uFFFD");
    // C0 AF is an overlong form of a slash; both bytes are refused and the letter after them
    // survives.
    EXPECT_EQ(Utf8::decode("\xC0\xAFx"), U"\uFFFD\uFFFDx");
    EXPECT_EQ(Utf8::decode("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(Utf8::decode("\xF4\x90\x80\x80"), U"\uFFFD\uFFFD\uFFFD\uFFFD") << "beyond U+10FFFF";
    EXPECT_EQ(Utf8::decode("\xE2\x82"), U"\uFFFD\uFFFD") << "cut short at the end";
    EXPECT_EQ(Utf8::decode("\xE2\x82x"), U"\uFFFD\uFFFDx") << "cut short before a letter";
    EXPECT_EQ(Utf8::encode(U"\u0633\U0001F600"), "\u0633\U0001F600");
}

TEST(Utf8, encodesCodePointsThatHaveNoUtf8FormAsReplacementCharacters)
{
    const std::u32string unencodable { 0xD800, 0xDFFF, 0x110000 };
    EXPECT_EQ(Utf8::encode(unencodable), "\uFFFD\uFFFD\uFFFD");
    // The pairs 7F/80, 7FF/800 and FFFF/10000 are where the encoded length grows from one byte to
    // two, three and four.
    EXPECT_EQ(Utf8::decode(Utf8::encode(U"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF")),
        U"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF")
        << "every boundary of the sequence lengths";
}

TEST(Utf8, countsTheCodePointsDecodingGives)
{
    struct Case {
        std::string_view text;
        std::size_t count;
    };
    const Case cases[] = {
        { "", 0 }, { "abc", 3 }, { "\u0633\u0644\u0627\u0645", 4 }, { "a\U0001F600", 2 }, { "\xC3", 1 },
        { "\x80\xBF", 2 }, { "\xC0\xAF", 2 }, // overlong
        { "\xED\xA0\x80", 3 }, // a surrogate
        { "\xE2\x82", 2 }, // cut short
        { "a\xF4\x90\x80\x80"
          "b",
            6 }, // past U+10FFFF
    };
    for (Case const& one : cases) {
        EXPECT_EQ(Utf8::countCodePoints(one.text), one.count) << one.text;
        EXPECT_EQ(Utf8::decode(one.text).size(), one.count) << "counting and decoding agree: " << one.text;
    }
}
