/*
 * Checks loading and parsing of the application descriptor: the real file under the source root,
 * refused inputs, and the text handed back for several encodings. The result carries either a
 * descriptor or an error text, so the tests assert success before they touch the value. The text
 * is expected as UTF-8 that starts at the root element, whatever came before it in the file.
 */
#include "platform/device/ApplicationDescriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace rt {
namespace {

    std::string withoutWhiteSpace(std::string text)
    {
        // Taking the character as unsigned matters: std::isspace is undefined for negative values,
        // which bytes of non-ASCII text can be where char is signed.
        std::erase_if(text, [](unsigned char c) { return std::isspace(c); });
        return text;
    }

    TEST(ApplicationDescriptor, shippedDescriptorHoldsWhatTheAppReads)
    {
        auto descriptor
            = ApplicationDescriptor::load(std::string(ZORV_SOURCE_ROOT) + "/Data/application.xml");
        // Stops the test here on failure, with the loader's reason shown, because the lines below
        // need a value.
        ASSERT_TRUE(descriptor) << descriptor.error();
        auto const& shipped = descriptor.value();
        EXPECT_EQ(shipped.id(), "ir.zorvane.melk");
        EXPECT_EQ(shipped.name(), "Zorvane");
        EXPECT_EQ(shipped.versionNumber(), "6.3.0");
        EXPECT_TRUE(shipped.text().starts_with("<application"));
        EXPECT_EQ(shipped.text().find("<?xml"), std::string::npos);

        // Entries the start-up checks and the video pane search for, white space ignored.
        auto flat = withoutWhiteSpace(shipped.text());
        // These searches tie the test to the real descriptor, so an edit that drops one of the
        // entries fails here.
        EXPECT_NE(flat.find("NSAllowsArbitraryLoads"), std::string::npos);
        EXPECT_NE(
            flat.find("<requestedDisplayResolution>high</requestedDisplayResolution>"), std::string::npos);
        EXPECT_NE(flat.find("<android>"), std::string::npos);
        EXPECT_NE(shipped.text().find("android:hardwareAccelerated=\"true\""), std::string::npos);
        EXPECT_NE(flat.find("<aspectRatio>portrait</aspectRatio>"), std::string::npos);
    }

    TEST(ApplicationDescriptor, badDescriptorsAreRefusedWithTheReason)
    {
        struct Case {
            char const* xml;
            char const* reason;
        };
        // The first and last rows fail as XML, the middle two as descriptors: one has the wrong
        // root, the other lacks its id. Empty input counts as malformed, not as an empty
        // descriptor.
        const Case cases[] = {
            { "<application><id>a.b</id>", "not well-formed" },
            { "<app><id>a.b</id></app>", "root must be <application>" },
            { "<application><name>x</name></application>", "no <id>" },
            { "", "not well-formed" },
        };
        for (auto const& testCase : cases) {
            auto parsed = ApplicationDescriptor::parse(testCase.xml);
            ASSERT_FALSE(parsed) << testCase.xml;
            EXPECT_NE(parsed.error().find(testCase.reason), std::string::npos) << parsed.error();
        }
        auto missingFile = ApplicationDescriptor::load("/nonexistent/application.xml");
        ASSERT_FALSE(missingFile);
        // The error must name the path that was tried.
        EXPECT_NE(missingFile.error().find("/nonexistent/application.xml"), std::string::npos);
    }

    TEST(ApplicationDescriptor, textStartsAtTheRootAfterDeclarationAndComments)
    {
        auto parsed = ApplicationDescriptor::parse("<?xml version=\"1.0\"?>\n<!-- built --><application "
                                                   "xmlns=\"urn:x\"><id>a.b</id></application>\n");
        ASSERT_TRUE(parsed) << parsed.error();
        // The declaration, the comment and the newline after the root are all cut away, while the
        // root's own attributes stay as written.
        EXPECT_EQ(parsed.value().text(), "<application xmlns=\"urn:x\"><id>a.b</id></application>");
        // A missing publisher id reads as empty text and is no error, unlike a missing id.
        EXPECT_EQ(parsed.value().publisherId(), "");
    }

    // UTF-16 of ASCII or Latin text: each character in two bytes.
    std::string utf16(std::u16string_view text, bool isBigEndian)
    {
        std::string bytes;
        for (char16_t unit : text) {
            // The letter U+00E9 gives the bytes 00 E9 in big-endian order and E9 00 in
            // little-endian order.
            char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
            bytes += isBigEndian ? std::string { high, low } : std::string { low, high };
        }
        return bytes;
    }

    TEST(ApplicationDescriptor, otherEncodingsGiveTheTextOrAClearError)
    {
        const std::string expected = "<application><id>a.b</id><name>Caf\u00e9</name></application>";
        struct Case {
            std::string bytes;
            char const* reason; // nullptr when the text reads
        };
        // The accented letters in the comments before the root make offsets differ between
        // encodings. In the first row seven of them take one byte each in Latin-1 but two in
        // UTF-8, so a root position measured in one form and used in the other would be off by
        // seven. The UTF-16 rows cover little-endian with a byte-order mark and big-endian without
        // one. The last row is plain ASCII but is still refused, for the encoding it declares.
        const Case cases[] = {
            { "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- \xE9\xE9\xE9\xE9\xE9\xE9 caf\xE9 -->\n"
              "<application><id>a.b</id><name>Caf\xE9</name></application>",
                nullptr },
            { "\xEF\xBB\xBF<!-- \u00e9\u00e9 "
              "--><application><id>a.b</id><name>Caf\u00e9</name></application>",
                nullptr },
            { "\xFF\xFE"
                    + utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><!-- \u00e9\u00e9 -->"
                            u"<application><id>a.b</id><name>Caf\u00e9</name></application>",
                        false),
                nullptr },
            { utf16(u"<?xml version=\"1.0\" "
                    u"encoding=\"UTF-16\"?><application><id>a.b</id><name>Caf\u00e9</name>"
                    u"</application>",
                  true),
                nullptr },
            { "<?xml version=\"1.0\" encoding=\"windows-1256\"?><application><id>a.b</id></application>",
                "encoding \"windows-1256\" is not supported" },
        };
        for (auto const& testCase : cases) {
            auto parsed = ApplicationDescriptor::parse(testCase.bytes);
            if (testCase.reason) {
                ASSERT_FALSE(parsed);
                EXPECT_NE(parsed.error().find(testCase.reason), std::string::npos) << parsed.error();
                // A refused input has no value, so the checks below must be skipped.
                continue;
            }
            ASSERT_TRUE(parsed) << parsed.error();
            // All readable rows must give this same UTF-8 text, whatever their source encoding.
            EXPECT_EQ(parsed.value().text(), expected);
            EXPECT_EQ(parsed.value().name(), "Caf\u00e9");
        }
    }

}
}
