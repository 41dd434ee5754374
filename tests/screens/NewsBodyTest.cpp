#include "src/screens/support/NewsBody.h"

#include "platform/io/Base64.h"

#include <gtest/gtest.h>

namespace app::test {

namespace {

    // A piece as text: its text, or "[picture of n bytes]".
    std::vector<std::string> described(std::string_view body)
    {
        std::vector<std::string> out;
        for (auto const& piece : NewsBody::read(body))
            out.push_back(piece.picture.empty()
                    ? piece.text
                    : "[picture of " + std::to_string(piece.picture.size()) + " bytes]");
        return out;
    }

    std::string const picture = rt::Base64::encode(std::vector<std::uint8_t> { 1, 2, 3, 4, 5 });

    TEST(NewsBody, givesTextsAndInlinePicturesInOrder)
    {
        struct Case {
            std::string body;
            std::vector<std::string> expected;
        };
        Case const cases[] = {
            { "متن ساده خبر", { "متن ساده خبر" } },
            { "  \n ", {} },
            { "", {} },
            { "<p>اول<img src='data:image/jpeg;base64," + picture + "'>دوم",
                { "اول", "[picture of 5 bytes]", "دوم" } },
            // The service's own markup: open paragraphs and a bold city name.
            { "<p>بند یک<p><b>تهران<img src=\"data:image/png;base64," + picture + "\"><p>بند دو\nادامه",
                { "بند یک", "تهران", "[picture of 5 bytes]", "بند دو\nادامه" } },
            // An ordinary web address and a data address without data add nothing.
            { "الف<img src='http://127.0.0.1/a.jpg'>ب<img src='data:image/jpeg;base64,'>ج<img src=''>",
                { "الف", "ب", "ج" } },
            { "الف<img src='data:image/jpeg;base64,***'>", { "الف" } },
            // Closing tags do not read after the rewrite: the text shows without its tags.
            { "<p>بند یک</p><p>بند دو</p>", { "بند یکبند دو" } },
            // Undeclared entities stay as they are written.
            { "الف&nbsp;ب", { "الف&nbsp;ب" } },
            { "1 &lt; 2", { "1 < 2" } },
        };
        for (auto const& [body, expected] : cases) {
            SCOPED_TRACE(body);
            EXPECT_EQ(described(body), expected);
        }
    }

    TEST(NewsBody, neverReadsADocumentTypeOrAnExternalEntity)
    {
        auto pieces
            = described("<!DOCTYPE text [<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>خبر &secret;");
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_NE(pieces[0].find("&secret;"), std::string::npos) << "not expanded: " << pieces[0];
    }

    TEST(NewsBody, theDataOfAnAddressIsWhatFollowsItsFirstComma)
    {
        EXPECT_EQ(NewsBody::dataOf("data:image/png;base64,QUJD"), "QUJD");
        EXPECT_EQ(NewsBody::dataOf("data:a,b,c"), "b,c");
        EXPECT_EQ(NewsBody::dataOf("http://host/a.jpg"), "");
    }

}

}
