/*
 * Checks Base64 both ways: known pairs, a round trip over all byte values, and which irregular
 * texts the decoder accepts. A refused text gives an empty optional, which differs from the empty
 * byte list that "" decodes to.
 */
#include "platform/io/Base64.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

    std::vector<std::uint8_t> bytesOf(std::string_view text) { return { text.begin(), text.end() }; }

    TEST(Base64, encodesAndDecodesTheStandardVectors)
    {
        struct Case {
            std::string_view plain;
            std::string_view encoded;
        };
        for (auto [plain, encoded] :
            { Case { "", "" }, Case { "f", "Zg==" }, Case { "fo", "Zm8=" }, Case { "foo", "Zm9v" },
                Case { "foob", "Zm9vYg==" }, Case { "fooba", "Zm9vYmE=" }, Case { "foobar", "Zm9vYmFy" } }) {
            EXPECT_EQ(Base64::encode(bytesOf(plain)), encoded);
            EXPECT_EQ(Base64::decode(encoded), bytesOf(plain)) << encoded;
        }
    }

    TEST(Base64, roundTripsEveryByteValue)
    {
        std::vector<std::uint8_t> all;
        for (int i = 0; i < 256; ++i)
            all.push_back(static_cast<std::uint8_t>(255 - i));
        EXPECT_EQ(Base64::decode(Base64::encode(all)), all);
        // The bits of fb ff split into 62, 63 and 60, so this covers both non-alphanumeric
        // characters of the alphabet, + and /.
        EXPECT_EQ(Base64::encode(bytesOf("\xfb\xff")), "+/8=");
    }

    TEST(Base64, acceptsLineBreaksAndMissingPaddingButRefusesForeignCharacters)
    {
        EXPECT_EQ(Base64::decode("Zm9v\r\nYmFy"), bytesOf("foobar"));
        EXPECT_EQ(Base64::decode("Zm8"), bytesOf("fo"));
        // In turn: a foreign character, data after padding, a lone character with only 6 bits, too
        // much padding, and the URL-safe alphabet.
        for (std::string_view bad : { "Zm9v!", "Zg=a", "Z", "Zg===", "Zm9v-_" })
            EXPECT_FALSE(Base64::decode(bad).has_value()) << bad;
    }

}
}
