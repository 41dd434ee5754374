#include "platform/display/HtmlText.h"

#include <gtest/gtest.h>

using rt::HtmlText;
using rt::StyledText;
using rt::TextFormat;

static std::string plain(const StyledText& text) { return text.utf8(); }

TEST(HtmlText, dialectTagsSetFormats)
{
    auto text = HtmlText::parse(
        "<P ALIGN=\"center\"><FONT COLOR=\"#ff0000\" SIZE=\"20\" FACE=\"Noto\">a<B>b</B><I>c</I><U>d</U></FONT>"
        "<A HREF=\"http://x.ir\" TARGET=\"_blank\">e</A></P>",
        TextFormat::defaults());
    ASSERT_EQ(plain(text), "abcde");
    EXPECT_EQ(text.formatAt(0).color, 0xFF0000u);
    EXPECT_EQ(text.formatAt(0).size, 20);
    EXPECT_EQ(text.formatAt(0).font, "Noto");
    EXPECT_EQ(text.formatAt(0).align, rt::TextAlign::Center);
    EXPECT_EQ(text.formatAt(1).bold, true);
    EXPECT_EQ(text.formatAt(2).bold, false);
    EXPECT_EQ(text.formatAt(2).italic, true);
    EXPECT_EQ(text.formatAt(3).underline, true);
    EXPECT_EQ(text.formatAt(4).url, "http://x.ir");
    EXPECT_EQ(text.formatAt(4).target, "_blank");
    EXPECT_EQ(text.formatAt(4).color, 0u);
}

TEST(HtmlText, breaksEntitiesAndBadMarkup)
{
    struct Case {
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        { "a<br>b<BR/>c", "a\rb\rc" },
        { "<p>a</p><p>b</p>", "a\rb" },
        { "<p>a</p><p></p><p>b</p>", "a\r\rb" },
        { "a\nb\r\nc", "a\rb\rc" },
        { "&lt;b&gt; &amp; &quot;x&quot; &#1587;&#x644;", "<b> & \"x\" \u0633\u0644" },
        { "&unknown; & &#xZZ;", "&unknown; & &#xZZ;" },
        { "<blink>hi</blink> <script>x</script>", "hi x" },
        { "<b>unclosed <i>tags", "unclosed tags" },
        { "a < b and c<d", "a < b and c<d" },
        { "</b></font>stray", "stray" },
        { "<font color=>x", "x" },
        { "x<!-- note -->y", "xy" },
        { "<", "<" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(plain(HtmlText::parse(c.html, TextFormat::defaults())), c.text) << c.html;
}

TEST(HtmlText, relativeSizesAndClosingRestoresTheOuterFormat)
{
    auto text = HtmlText::parse("<FONT SIZE=\"20\">a<FONT SIZE=\"+4\" COLOR=\"#00ff00\">b</FONT>c</FONT>d",
        TextFormat::defaults());
    ASSERT_EQ(text.size(), 4u);
    EXPECT_EQ(text.formatAt(1).size, 24);
    EXPECT_EQ(text.formatAt(1).color, 0x00FF00u);
    EXPECT_EQ(text.formatAt(2).size, 20);
    EXPECT_EQ(text.formatAt(2).color, 0u);
    EXPECT_EQ(text.formatAt(3).size, 12);
}

TEST(HtmlText, writingAndParsingKeepsEveryCharactersFormat)
{
    StyledText original;
    TextFormat base = TextFormat::defaults();
    TextFormat bold = base;
    bold.bold = true;
    bold.color = 0x123456;
    TextFormat link = base;
    link.url = "https://example.ir/?a=1&b=\"2\"";
    link.underline = true;
    link.size = 17.5;
    TextFormat right = base;
    right.align = rt::TextAlign::Right;
    right.leading = 3;
    right.italic = true;
    original.append(U"plain <&> ", base);
    original.append(U"\u0633\u0644\u0627\u0645", bold);
    original.append(U"link", link);
    original.append(U"\r", link);
    original.append(U"second", right);
    original.append(U"\r\r", right);

    std::string html = HtmlText::write(original);
    StyledText parsed = HtmlText::parse(html, TextFormat::defaults());
    ASSERT_EQ(parsed.text(), original.text()) << html;
    for (std::size_t i = 0; i < original.size(); ++i) {
        if (original.at(i) != U'\r') {
            EXPECT_EQ(parsed.formatAt(i), original.formatAt(i)) << "character " << i << " in " << html;
        }
    }

    std::string middle = HtmlText::write(original, 10, 18);
    StyledText part = HtmlText::parse(middle, TextFormat::defaults());
    EXPECT_EQ(part.text(), U"\u0633\u0644\u0627\u0645link");
    EXPECT_EQ(part.formatAt(0), bold);
    EXPECT_EQ(part.formatAt(4), link);
}
