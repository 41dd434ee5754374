/*
 * Checks the encoder's output text: a character of the UTF-8 input counts as one byte, its low
 * eight bits, and a newline follows 76 output characters only when more text comes after it.
 */
#include "src/toolkit/Base64.h"

#include <gtest/gtest.h>

namespace app {
namespace {

    TEST(Base64, encodesOneBytePerCharacter)
    {
        EXPECT_EQ(Base64::Encode("Man"), "TWFu");
        EXPECT_EQ(Base64::Encode("Ma"), "TWE=");
        EXPECT_EQ(Base64::Encode("M"), "TQ==");
        // U+00E9 is one byte 0xE9; U+0633 keeps its low eight bits 0x33 ("3").
        EXPECT_EQ(Base64::Encode("\xC3\xA9"), "6Q==");
        EXPECT_EQ(Base64::Encode("\xD8\xB3"), "Mw==");
        EXPECT_EQ(Base64::Encode(""), "");
        EXPECT_EQ(Base64::Encode(std::nullopt), "");
    }

    TEST(Base64, breaksLinesAfterEvery76Characters)
    {
        std::string const text(120, 'a'); // 160 output characters
        auto const encoded = Base64::Encode(text);
        // The breaks fall after output characters 76 and 152; the first newline shifts the second
        // to index 153.
        ASSERT_EQ(encoded.size(), 160u + 2);
        EXPECT_EQ(encoded.find('\n'), 76u);
        EXPECT_EQ(encoded.find('\n', 77), 153u);
        EXPECT_NE(encoded.back(), '\n');

        std::string const exact(57, 'a'); // exactly one line of 76
        EXPECT_EQ(Base64::Encode(exact).find('\n'), std::string::npos);
    }

}
}
