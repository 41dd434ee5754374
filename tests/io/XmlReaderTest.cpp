/*
 * Pins down the tree that XmlReader::parse builds from a text, and the inputs it refuses. A parse
 * gives either the root element or an error with a message, so the tests look at isOk() before
 * they use the value. An element offers its children and trimmed text separately, and also a
 * content list that keeps texts and children in the order they were written.
 */
#include "platform/io/XmlReader.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

    TEST(XmlReader, readsElementsAttributesTrimmedTextsAndChildrenInOrder)
    {
        auto parsed = XmlReader::parse(
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<app>\n  <!-- comment -->\n"
            "  <page id=\"home\" w=\"10\"><title>  خانه \n</title><type><![CDATA[ a<b ]]></type></page>\n"
            "  <page id=\"2\"/>\n  <debug/>\n</app>");
        ASSERT_TRUE(parsed.isOk()) << parsed.error().message;
        auto const& app = parsed.value();
        EXPECT_EQ(app.name, "app");
        // The comment and the whitespace between the tags add no child: two pages and debug
        // remain.
        ASSERT_EQ(app.children.size(), 3u);
        EXPECT_EQ(app.children[0].name, "page");
        EXPECT_EQ(app.children[2].name, "debug");
        auto const& home = app.children[0];
        EXPECT_EQ(home.attribute("id"), "home");
        EXPECT_EQ(home.attribute("missing"), std::nullopt);
        ASSERT_EQ(home.attributes.size(), 2u);
        EXPECT_EQ(home.attributes[1].first, "w");
        ASSERT_TRUE(home.child("title"));
        EXPECT_EQ(home.child("title")->text, "خانه");
        // CDATA is trimmed like other text, and the < inside it starts no tag.
        EXPECT_EQ(home.child("type")->text, "a<b");
        EXPECT_EQ(home.child("none"), nullptr);
        EXPECT_EQ(app.childrenNamed("page").size(), 2u);
        // Only whitespace stands between the root's children, and it trims to nothing.
        EXPECT_EQ(app.text, "");
    }

    TEST(XmlReader, decodesEntitiesInTextsAndAttributes)
    {
        auto parsed = XmlReader::parse("<a t=\"x &amp; &quot;y&quot;\">1 &lt; 2</a>");
        ASSERT_TRUE(parsed.isOk());
        EXPECT_EQ(parsed.value().attribute("t"), "x & \"y\"");
        EXPECT_EQ(parsed.value().text, "1 < 2");
    }

    TEST(XmlReader, keepsMixedContentInDocumentOrder)
    {
        auto parsed = XmlReader::parse("<text> one <br/>\n <img src='x'/>two<b>bold</b> three </text>");
        ASSERT_TRUE(parsed.isOk());
        auto const& root = parsed.value();
        // The entries are one, br, img, two, b, three; the line break between br and img makes
        // none. For an element the entry holds its index in children, so b is child 2.
        ASSERT_EQ(root.content.size(), 6u);
        EXPECT_EQ(root.content[0].text, "one");
        EXPECT_EQ(root.content[1].child, 0u);
        EXPECT_EQ(root.content[2].child, 1u);
        EXPECT_EQ(root.content[3].text, "two");
        EXPECT_EQ(root.content[4].child, 2u);
        EXPECT_EQ(root.content[5].text, "three");
        EXPECT_EQ(root.children[2].content.size(), 1u);
        EXPECT_EQ(root.children[2].content[0].text, "bold");
    }

    TEST(XmlReader, neverExpandsDeclaredEntities)
    {
        // Neither an external entity (a local file) nor an internal one is ever read or expanded.
        auto parsed = XmlReader::parse("<!DOCTYPE a [<!ENTITY file SYSTEM \"file:///etc/hostname\">"
                                       "<!ENTITY word \"expanded\">]><a>&file;|&word;</a>");
        // Declaring entities is no error; the references simply stay in the text as they were
        // written.
        ASSERT_TRUE(parsed.isOk());
        EXPECT_EQ(parsed.value().text, "&file;|&word;");
    }

    TEST(XmlReader, reportsParseErrors)
    {
        // In turn: empty input, an element left open, an unquoted attribute value, text without a
        // root, and two roots.
        for (std::string_view bad : { "", "<a><b></a>", "<a x=1/>", "just text", "<a></a><b></b>" }) {
            auto parsed = XmlReader::parse(bad);
            ASSERT_FALSE(parsed.isOk()) << bad;
            EXPECT_FALSE(parsed.error().message.empty());
        }
    }

    TEST(XmlReader, refusesNestingBeyondTheLimit)
    {
        // A depth of 2 gives <a><a></a></a>.
        auto nested = [](std::size_t depth) {
            std::string text;
            for (std::size_t i = 0; i < depth; ++i)
                text += "<a>";
            for (std::size_t i = 0; i < depth; ++i)
                text += "</a>";
            return text;
        };
        // The limit counts the levels below the root, so maxDepth + 1 nested elements still parse
        // and one more is refused.
        EXPECT_TRUE(XmlReader::parse(nested(XmlReader::maxDepth + 1)).isOk());
        EXPECT_FALSE(XmlReader::parse(nested(XmlReader::maxDepth + 2)).isOk());
        // Extreme depth must also end in an ordinary error, not in an exhausted stack.
        EXPECT_FALSE(XmlReader::parse(nested(100000)).isOk());
    }

}
}
