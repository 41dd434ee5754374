/*
 * Checks how shaped Persian text is laid out in a text field: the reversal of HTML pieces, the
 * breaking into lines that fit, their widening, and the older helpers that split and rewrite HTML.
 * Shaped text is stored in drawing order, left to right, so the words read first stand at the end
 * of the string. The line tests therefore fill a field, split its content at carriage returns, and
 * compare the lines, joined from last to first, with the same text shaped in one piece.
 */
#include "src/persian/Unicode.h"
#include "src/persian/support/RightToLeftLines.h"
#include "tests/support/GoldenImage.h"

#include "platform/core/Utf8.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <random>

using app::Unicode;

namespace {

// None of these words contains a lam, so shaping never merges two of their letters into a lam-alef
// ligature. The letter count in the older line breaker's test depends on this; a new word with lam
// before alef would break it.
char const* const words[] = { "خانه", "آپارتمان", "نوساز", "در", "طبقه", "سوم", "با", "پارکینگ", "و",
    "انباری", "متری", "فروشی", "تهران", "نزدیک", "مترو", "بسیار", "روشن", "آشپزخانه", "اپن", "کابینت" };

// A listing description of about `length` characters, words drawn from the list.
std::string description(size_t length, unsigned seed = 3)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> pick(0, std::size(words) - 1);
    std::u32string text;
    while (text.size() < length) {
        if (!text.empty())
            text += U' ';
        text += rt::Utf8::decode(words[pick(random)]);
    }
    // The loop stops at or past the wanted length, so this only shortens. It counts code points,
    // not bytes, and may cut a word or leave a space at the end.
    text.resize(length);
    return rt::Utf8::encode(text);
}

std::shared_ptr<rt::TextField> fieldOf(double width)
{
    auto field = std::make_shared<rt::TextField>();
    field->setFieldWidth(width);
    field->setFieldHeight(400);
    field->setMultiline(true);
    field->setDefaultTextFormat({ .size = 14, .color = 0x202020, .align = rt::TextAlign::Right });
    return field;
}

// The end of the text counts as a break too, so the last line is kept and an empty text gives one
// empty line. A trailing carriage return adds an empty line after it.
std::vector<std::u32string> linesOf(rt::TextField const& field)
{
    std::vector<std::u32string> lines;
    std::u32string text = field.content().text();
    size_t begin = 0;
    for (size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || text[at] == U'\r') {
            lines.push_back(text.substr(begin, at - begin));
            begin = at + 1;
        }
    }
    return lines;
}

std::u32string withoutSpaces(std::u32string text)
{
    std::erase(text, U' ');
    return text;
}

std::u32string shapedLine(std::string_view text)
{
    Unicode shaper;
    return rt::Utf8::decode(shaper.HTMLUnicode(text));
}

}

// The expected strings shape each piece on its own, so only the order and the tags are tested
// here. In the first case the five pieces come out last to first, with each tag pair still around
// its own text. An element left open gets an upper-case closing tag.
TEST(UnicodeHtml, piecesAndElementsComeOutReversedAtEveryLevel)
{
    Unicode shaper;
    auto shape = [&shaper](char const* text) { return shaper.toUnicode(std::string(text)); };
    struct Case {
        char const* what;
        char const* html;
        std::string expected;
    };
    const Case cases[] = {
        { "text, bold, text, link, text", "ب<b>پ</b>ت<A HREF=\"x\">ث</A>ج",
            shape("ج") + "<A HREF=\"x\">" + shape("ث") + "</A>" + shape("ت") + "<b>" + shape("پ") + "</b>"
                + shape("ب") },
        { "nested elements", "<b>ب<i>پ</i></b>", "<b><i>" + shape("پ") + "</i>" + shape("ب") + "</b>" },
        { "a stray closing tag is dropped", "ب</b>پ", shape("پ") + shape("ب") },
        { "a tag outside the dialect is dropped", "<img src=\"x\">ب<span>پ</span>",
            "<FONT>" + shape("پ") + "</FONT>" + shape("ب") },
        { "an element left open is closed at the end", "<b>ب", "<b>" + shape("ب") + "</B>" },
        { "entities are shaped as their characters", "ب &amp; x", "x &amp; " + shape("ب") },
    };
    for (Case const& one : cases)
        EXPECT_EQ(shaper.HTMLUnicode(one.html), one.expected) << one.what;
}

TEST(UnicodeLines, lineFeedsPairUpIntoParagraphs)
{
    EXPECT_EQ(Unicode::entersCorrection("a\n\nb"), "a\nb");
    EXPECT_EQ(Unicode::entersCorrection("a\n\n\nb"), "a\n\nb");
    EXPECT_EQ(Unicode::entersCorrection("a\rb\r\n"), "a\nb\n");
}

TEST(UnicodeLines, aTextThatFitsIsOneLineAndAnEmptyTextLeavesTheFieldEmpty)
{
    Unicode shaper;
    auto field = fieldOf(300);
    shaper.HTMLfastUnicodeOnLines(*field, "خانه نوساز");
    EXPECT_EQ(field->content().text(), shapedLine("خانه نوساز"));
    EXPECT_FALSE(field->wordWrap());
    shaper.HTMLfastUnicodeOnLines(*field, "");
    EXPECT_EQ(field->length(), 0u);
    // Two line feeds count as one and three as two, which leaves three paragraphs with one empty
    // line between the last two: four lines in all.
    shaper.HTMLfastUnicodeOnLines(*field, "الف\n\nب\n\n\nپ");
    EXPECT_EQ(linesOf(*field).size(), 4u);
}

// Every character of the shaped text lands on one line, in order, and every line fits.
TEST(UnicodeLines, justifiedParagraphsOfEveryLengthFitEveryWidthAndLoseNothing)
{
    Unicode shaper;
    for (size_t length : { 1, 12, 150, 1000, 5000 }) {
        std::string text = description(length);
        std::u32string shaped = shapedLine(text);
        for (double width : { 60.0, 155.0, 320.0, 600.0 }) {
            SCOPED_TRACE(testing::Message() << length << " characters, width " << width);
            auto field = fieldOf(width);
            shaper.HTMLfastUnicodeOnLines(*field, text);
            std::vector<std::u32string> lines = linesOf(*field);
            // The first line holds the words read first, which stand at the end of the shaped
            // string, so the lines are joined from the last one up. Spaces are dropped from both
            // sides because widening adds some.
            std::u32string joined;
            for (auto line = lines.rbegin(); line != lines.rend(); ++line)
                joined += *line;
            EXPECT_EQ(withoutSpaces(joined), withoutSpaces(shaped));
            for (size_t index = 0; index < field->numLines(); ++index)
                EXPECT_LE(field->lineMetrics(index)->width, width - 4) << "line " << index;
            // Lines but the last are widened to within a space of the width, when they have a gap.
            for (size_t index = 0; index + 1 < field->numLines(); ++index) {
                // A line of a single word has nothing to widen and is held only to the upper
                // limit. Any other line before the last must be wider than the width less 16: in a
                // field of 320, above 304 and at most 316.
                bool hasGap = lines[index].find(U' ') != std::u32string::npos;
                EXPECT_TRUE(!hasGap || field->lineMetrics(index)->width > width - 4 - 12) << "line " << index;
            }
        }
    }
}

// The scan never goes back into a line it has cut: words longer than the field, and spaces
// that overflow a line, at every narrow width.
TEST(UnicodeLines, narrowFieldsCutLongWordsAndOverflowingSpacesWithoutLosingCharacters)
{
    // The first text is one unbroken word, so a narrow field can only cut inside it. The joined
    // lines must equal the text shaped as a whole, so a cut inside a word has to keep the letter
    // forms that the uncut word has.
    Unicode shaper;
    const std::string texts[] = {
        "آپارتمانفروشیتهراننزدیکمترو",
        "آپارتمانفروشیتهراننزدیکمترو بسیار روشن و آشپزخانهاپنکابینت",
        "ب پ ت ث ج چ ح خ د ذ ر ز",
    };
    for (std::string const& text : texts) {
        std::u32string shaped = shapedLine(text);
        for (double width = 14; width <= 90; width += 1) {
            SCOPED_TRACE(testing::Message() << text << ", width " << width);
            auto field = fieldOf(width);
            shaper.HTMLfastUnicodeOnLines(*field, text, false);
            std::vector<std::u32string> lines = linesOf(*field);
            std::u32string joined;
            for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
                EXPECT_FALSE(line->empty());
                joined += *line;
            }
            EXPECT_EQ(withoutSpaces(joined), withoutSpaces(shaped));
        }
    }
}

TEST(UnicodeLines, anElementSpanningAParagraphBreakKeepsItsFormatOnBothSides)
{
    Unicode shaper;
    auto field = fieldOf(300);
    shaper.HTMLfastUnicodeOnLines(*field, "الف <b>ب\nپ</b> ت");
    rt::StyledText const& content = field->content();
    std::u32string text = content.text();
    // Each piece sought stands alone between spaces, tags or breaks, so shaping it by itself gives
    // the form it has in the field.
    auto boldAt = [&content, &text](std::u32string_view shapedLetter) {
        return content.formatAt(text.find(shapedLetter)).bold.value_or(false);
    };
    Unicode letters;
    EXPECT_TRUE(boldAt(letters.toUnicode(U"ب")));
    EXPECT_TRUE(boldAt(letters.toUnicode(U"پ")));
    EXPECT_FALSE(boldAt(letters.toUnicode(U"ت")));
    EXPECT_FALSE(boldAt(letters.toUnicode(U"الف")));
    EXPECT_EQ(linesOf(*field).size(), 2u);
}

TEST(UnicodeLines, aStrayClosingTagLeavesTheParagraphShaped)
{
    Unicode shaper;
    auto field = fieldOf(300);
    shaper.HTMLfastUnicodeOnLines(*field, "خانه</b> نوساز");
    EXPECT_EQ(field->content().text(), shapedLine("خانه نوساز"));
}

TEST(UnicodeLines, aLineLimitEndsTheLastLineInAnEllipsis)
{
    Unicode shaper;
    auto field = fieldOf(120);
    // Lengthens a description by one character at a time until it fills exactly the wanted number
    // of lines. With the seed fixed, each text extends the one before. There is no upper bound:
    // the loop ends only when that line count turns up.
    auto textOfLines = [&shaper, &field](size_t count) {
        for (size_t length = 10;; ++length) {
            std::string text = description(length, 5);
            shaper.HTMLfastUnicodeOnLines(*field, text);
            if (linesOf(*field).size() == count)
                return text;
        }
    };
    std::string threeLines = textOfLines(3);
    shaper.HTMLfastUnicodeOnLines(*field, threeLines + "\n" + threeLines, true, 2);
    std::vector<std::u32string> lines = linesOf(*field);
    ASSERT_EQ(lines.size(), 2u);
    // The reading end of a right-to-left line is its left edge, the start of the stored string, so
    // the ellipsis is looked for there.
    EXPECT_TRUE(lines[1].starts_with(U"...")) << rt::Utf8::encode(lines[1]);
    EXPECT_EQ(lines[0].find(U"..."), std::u32string::npos);

    std::string twoLines = textOfLines(2);
    shaper.HTMLfastUnicodeOnLines(*field, twoLines, true, 2);
    lines = linesOf(*field);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].find(U"..."), std::u32string::npos);
}

TEST(UnicodeLines, widenedLinesSpreadTheirSpacesOverTheGaps)
{
    rt::StyledText line;
    line.append(U"a b c d ", rt::TextFormat {});
    line.append(U"e", rt::TextFormat { .bold = true });
    // Four more spaces go into four gaps, but not one each: the gaps become 2, 1, 2 and 3 wide,
    // and the text grows from 9 to 13 characters. The last gap lies where the two formats meet and
    // takes part like the others.
    rt::StyledText widened = app::support::widenedLine(line, 4);
    EXPECT_EQ(widened.text(), U"a  b c  d   e");
    EXPECT_EQ(app::support::widenedLine(line, 0).text(), line.text());
    rt::StyledText oneWord;
    oneWord.append(U"abc", rt::TextFormat {});
    EXPECT_EQ(app::support::widenedLine(oneWord, 3).text(), U"abc");
}

TEST(UnicodeLines, justifiedDescriptionsLookRightAtPhoneAndDesktopWidths)
{
    // Set before the shaper is made, because an instance keeps the directions it has worked out.
    // The setting is shared, so the end of the test puts the default back.
    Unicode::estesna = Unicode::appEstesna;
    Unicode shaper;
    std::string text = "آپارتمان 120 متری، طبقه 3 از 5، نوساز و روشن. قیمت 25,000,000 تومان.\n"
                       "دارای <b>پارکینگ</b> و انباری، آشپزخانه اپن با کابینت نو؛ تلفن: 021-88776655";
    for (auto [name, width] : { std::pair { "persian-paragraph-phone", 240.0 },
             std::pair { "persian-paragraph-desktop", 420.0 } }) {
        auto root = std::make_shared<rt::Sprite>();
        auto field = fieldOf(width);
        field->setBackground(true);
        field->setBackgroundColor(0xFFFFFF);
        shaper.HTMLfastUnicodeOnLines(*field, text);
        field->setFieldHeight(field->textHeight() + 8);
        root->addChild(field);
        rt::Renderer renderer;
        renderer.renderFrame(
            *root, static_cast<int>(width), static_cast<int>(field->fieldHeight()), rt::Matrix());
        EXPECT_TRUE(matchesGolden(*renderer.frame(), name));
    }
    Unicode::estesna = Unicode::defaultEstesna;
}

TEST(UnicodeOlderLineBreaker, helpersSplitMeasureAndRewriteHtml)
{
    EXPECT_EQ(Unicode::TagName("<FONT COLOR=\"#ff\">"), "FONT");
    EXPECT_EQ(Unicode::TagName("</b>"), "b");
    EXPECT_EQ(Unicode::getChars("a b c"), (std::vector<size_t> { 1, 3 }));
    EXPECT_EQ(Unicode::getChars(" ab"), std::vector<size_t> {});
    EXPECT_EQ(Unicode::getLastSplit("ab,cd ef"), 5u);
    EXPECT_EQ(Unicode::getLastSplit("<FONT SIZE=\"1\">abc"), 0u);
    // The opening tag takes 15 characters, so position 17 falls after ab. The first part gets a
    // closing tag added, but the second does not get the opening tag back. In the next call
    // position 4 is inside the b tag, so the split moves to the tag's start.
    EXPECT_EQ(Unicode::htmlSplit("<FONT SIZE=\"2\">abcd</FONT>", 17),
        (std::pair<std::string, std::string> { "<FONT SIZE=\"2\">ab</FONT>", "cd</FONT>" }));
    EXPECT_EQ(Unicode::htmlSplit("ab<b>cd", 4), (std::pair<std::string, std::string> { "ab", "<b>cd" }));
    std::string html = "<P ALIGN=\"CENTER\">a</P><FONT COLOR=\"#ff\" SIZE=\"3\">b</FONT>";
    EXPECT_EQ(Unicode::getPorp(html, false, true, false, false), "3");
    EXPECT_EQ(Unicode::getPorp(html, false, false, true, false), "CENTER");
    EXPECT_EQ(Unicode::setPorp(html, "RIGHT", false, false, true, false),
        "<P ALIGN=\"RIGHT\">a</P><FONT COLOR=\"#ff\" SIZE=\"3\">b</FONT>");
}

TEST(UnicodeOlderLineBreaker, growsLinesThatFitAndJustifiesWithTatweel)
{
    Unicode shaper;
    auto field = fieldOf(150);
    field->setWordWrap(true);
    std::string text = description(80, 9);
    shaper.UnicodeSet(*field, text, true, false);
    EXPECT_GT(field->numLines(), 1u);
    // Every line is a centred paragraph of its own, widened with tatweel; no letter is lost.
    std::u32string shown = withoutSpaces(field->content().text());
    EXPECT_NE(shown.find(U'\u0640'), std::u32string::npos);
    std::erase(shown, U'\u0640');
    std::erase(shown, U'\r');
    // Only the number of letters is compared: the field holds joined forms in drawing order, the
    // source plain letters in reading order.
    EXPECT_EQ(shown.size(), withoutSpaces(rt::Utf8::decode(text)).size());
    for (size_t index = 0; index < field->numLines(); ++index)
        EXPECT_LE(field->lineMetrics(index)->width, 150 - 4);

    std::string once = shaper.putJUnicode("بب");
    EXPECT_EQ(rt::Utf8::decode(once), U"\u0628\u0640\u0628");
    EXPECT_EQ(shaper.putJUnicode("ab"), "ab");
    Unicode::justHTML(*field, "<B>x</B>", false);
    EXPECT_EQ(field->text(), "x");
}
