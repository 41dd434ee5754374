/*
 * Checks the HTML dialect of text fields from both sides: what parsing makes of tags, entities and
 * broken markup, and whether written markup parses back to the same text and formats. The parsing
 * tests feed literal strings and look at single characters by index. The round-trip tests start
 * from styled text, or from random scraps parsed once, and compare the second parse with the first
 * value. In the text a paragraph break is a carriage return, which the round trips rely on.
 */
#include "platform/display/HtmlText.h"

#include <gtest/gtest.h>

using rt::HtmlText;
using rt::StyledText;
using rt::TextFormat;

static std::string plain(StyledText const& text) { return text.utf8(); }

TEST(HtmlText, dialectTagsSetFormats)
{
    auto text = HtmlText::parse("<P ALIGN=\"center\"><FONT COLOR=\"#ff0000\" SIZE=\"20\" "
                                "FACE=\"Noto\">a<B>b</B><I>c</I><U>d</U></FONT>"
                                "<A HREF=\"http://x.ir\" TARGET=\"_blank\">e</A></P>",
        TextFormat::defaults());
    // Each letter is one character, so the indexes below are the letters in order: 0 is "a" under
    // the font alone, 1 to 3 are the bold, italic and underlined ones, 4 is the link.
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
    // The link stands after the closing font tag, so it is back to the default colour and not red.
    EXPECT_EQ(text.formatAt(4).color, 0u);
}

TEST(HtmlText, breaksEntitiesAndBadMarkup)
{
    struct Case {
        char const* html;
        char const* text;
    };
    // Breaks separate paragraphs, so the last closing tag adds none, while an empty paragraph
    // still yields its own. A raw newline, alone or after a carriage return, becomes one "\r", but
    // the numeric entity for 10 stays "\n". Surrogate and zero entities turn into U+FFFD; a number
    // above 0x10FFFF or an unknown entity is left as typed.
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
        { "&#xD800;&#xdfff;&#55296;&#0;", "\uFFFD\uFFFD\uFFFD\uFFFD" },
        { "a&#10;b&#xA;c", "a\nb\nc" },
        { "&#x1F600;&#x10FFFF;&#x110000;", "\U0001F600\U0010FFFF&#x110000;" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(plain(HtmlText::parse(c.html, TextFormat::defaults())), c.text) << c.html;
}

TEST(HtmlText, relativeSizesAndClosingRestoresTheOuterFormat)
{
    auto text = HtmlText::parse(
        "<FONT SIZE=\"20\">a<FONT SIZE=\"+4\" COLOR=\"#00ff00\">b</FONT>c</FONT>d", TextFormat::defaults());
    ASSERT_EQ(text.size(), 4u);
    // A signed size is added to the enclosing one: 20 + 4 = 24. Closing the inner tag brings back
    // 20 and the default colour, and closing the outer one brings back the default 12.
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
    // The ampersand and quotes would end or alter the attribute if written raw, so they show that
    // values are escaped. The size of 17.5 likewise shows that fractions are kept.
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
    // Two breaks at the end leave empty paragraphs with no characters to carry them, which must
    // still come back.
    original.append(U"\r\r", right);

    std::string html = HtmlText::write(original);
    StyledText parsed = HtmlText::parse(html, TextFormat::defaults());
    ASSERT_EQ(parsed.text(), original.text()) << html;
    for (std::size_t i = 0; i < original.size(); ++i) {
        // Formats are not compared on the breaks themselves, just on the characters between them.
        if (original.at(i) != U'\r') {
            EXPECT_EQ(parsed.formatAt(i), original.formatAt(i)) << "character " << i << " in " << html;
        }
    }

    // The range excludes its end. "plain <&> " fills 0 to 9, the four Arabic letters 10 to 13 and
    // "link" 14 to 17, so 10 to 18 cuts exactly at format borders, and index 4 of the part is the
    // first letter of the link.
    std::string middle = HtmlText::write(original, 10, 18);
    StyledText part = HtmlText::parse(middle, TextFormat::defaults());
    EXPECT_EQ(part.text(), U"\u0633\u0644\u0627\u0645link");
    EXPECT_EQ(part.formatAt(0), bold);
    EXPECT_EQ(part.formatAt(4), link);
}

TEST(HtmlText, tagsNestedTooDeeplyAreDroppedWithTheirTextKept)
{
    std::string html;
    for (std::size_t i = 0; i < HtmlText::maxNesting; ++i)
        html += "<I>";
    // The italic tags already fill the allowed depth, so this bold tag is the first one beyond it.
    html += "<B>deep</B>";
    for (std::size_t i = 0; i < HtmlText::maxNesting; ++i)
        html += "</I>";
    html += "after";
    auto text = HtmlText::parse(html, TextFormat::defaults());
    ASSERT_EQ(plain(text), "deepafter");
    EXPECT_EQ(text.formatAt(0).italic, true);
    EXPECT_EQ(text.formatAt(0).bold, false) << "the tag past the limit is dropped";
    // Index 4 is the "a" of "after"; it is plain because the closing tags match the italic tags
    // that were accepted.
    EXPECT_EQ(text.formatAt(4).italic, false);
}

TEST(HtmlText, lineFeedsInTheTextComeBackAsLineFeeds)
{
    StyledText original;
    original.append(U"one\ntwo\rthree\n", TextFormat::defaults());
    std::string html = HtmlText::write(original);
    // A raw line feed would be read back as a carriage return, so the writer must emit it in
    // another form.
    EXPECT_EQ(html.find('\n'), std::string::npos) << html;
    EXPECT_EQ(HtmlText::parse(html, TextFormat::defaults()).text(), original.text()) << html;
    auto read = HtmlText::parse("a&#10;b", TextFormat::defaults());
    EXPECT_EQ(HtmlText::parse(HtmlText::write(read), TextFormat::defaults()).text(), U"a\nb");
}

TEST(HtmlText, arbitraryMarkupParsesAndItsTextRoundTrips)
{
    // Deterministic scraps of the dialect, broken markup and multi-byte text glued at random.
    const std::string pieces[] = { "<", ">", "</", "<P ALIGN=\"right\">", "</P>", "<B>", "</B>",
        "<FONT SIZE=\"", "\">", "<FONT COLOR='#12'>", "</FONT>", "<A HREF=\"x&amp;y\">", "</A>", "<BR>", "&",
        "&#", "&#x633;", "&lt;", ";", "\"", "=", " ", "\r", "\n", "\u0633", "\uFEFC", "a", "\xFF", "<!--",
        "-->", "<TEXTFORMAT LEADING=\"2\">", "</TEXTFORMAT>", "&#10;", "&#xD800;", "&#13;" };
    // A fixed seed makes each run build the same strings, so a failure can be repeated. Unsigned
    // overflow wraps by definition. The low eight bits are dropped because in such a generator
    // they repeat after short cycles, which would show in the remainders below.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 500; ++round) {
        std::string html;
        // Between 0 and 23 pieces are glued, so empty input is covered too.
        for (std::uint32_t count = next() % 24; count > 0; --count)
            html += pieces[next() % std::size(pieces)];
        // The markup may be malformed, so the reference is what the first parse made of it, not
        // the string itself.
        StyledText parsed = HtmlText::parse(html, TextFormat::defaults());
        StyledText again = HtmlText::parse(HtmlText::write(parsed), TextFormat::defaults());
        // Equal texts also mean equal lengths, so the index below is valid in both.
        ASSERT_EQ(again.text(), parsed.text()) << html;
        // Alignment and leading are the paragraph's, written from its first character.
        auto characterFormat = [](TextFormat format) {
            format.align.reset();
            format.leading.reset();
            return format;
        };
        for (std::size_t i = 0; i < parsed.size(); ++i) {
            if (parsed.at(i) != U'\r') {
                ASSERT_EQ(characterFormat(again.formatAt(i)), characterFormat(parsed.formatAt(i)))
                    << html << " at " << i;
            }
        }
    }
}
