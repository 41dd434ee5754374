/*
 * Exercises TextField through its public calls: text goes in as plain text, HTML, styled ranges or
 * typing, and the tests read back text, formats, line data and character boxes. Character
 * positions are zero-based and ranges are half-open, so (1, 3) means characters 1 and 2, and a
 * line break takes one position. Expected coordinates include a margin of 2 on each side of the
 * field, which is where figures such as 56 for a width of 60 come from. The link test also needs a
 * Stage, since the stage holds the opener.
 */
#include "platform/display/TextField.h"
#include "platform/core/Trace.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

using rt::TextField;
using rt::TextFormat;

TEST(TextField, plainTextKeepsLineBreaksAsCarriageReturns)
{
    TextField field;
    field.setText("a\nb\r\nc\rd");
    EXPECT_EQ(field.text(), "a\rb\rc\rd");
    EXPECT_EQ(field.numLines(), 4u);
    EXPECT_EQ(field.lineText(1), "b\r");
    EXPECT_EQ(field.lineOffset(2), 4u);
    EXPECT_EQ(field.lineLength(3), 1u);
    // Position 1 is a line break and 99 lies past the end; both give an empty result rather than a
    // box.
    EXPECT_FALSE(field.charBoundaries(1));
    EXPECT_FALSE(field.charBoundaries(99));
}

TEST(TextField, characterBoxesRunLeftToRightOnTheirLines)
{
    TextField field;
    field.setFieldWidth(400);
    field.setMultiline(true);
    // Six characters come before the break at position 6, so the second line starts at 7.
    // Positions count characters, not the UTF-8 bytes of the literal.
    field.setText("\uFEE1\uFEFC\uFEB3 12\r\uFB90\uFEE4");
    auto first = field.charBoundaries(0);
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->x, 2);
    EXPECT_DOUBLE_EQ(first->y, 2);
    double right = first->x + first->width;
    for (std::size_t i = 1; i < 6; ++i) {
        auto box = field.charBoundaries(i);
        ASSERT_TRUE(box) << i;
        EXPECT_NEAR(box->x, right, 1e-4) << i;
        EXPECT_DOUBLE_EQ(box->y, first->y);
        right = box->x + box->width;
    }
    auto secondLine = field.charBoundaries(7);
    ASSERT_TRUE(secondLine);
    EXPECT_DOUBLE_EQ(secondLine->x, 2);
    auto metrics = field.lineMetrics(0);
    ASSERT_TRUE(metrics);
    EXPECT_DOUBLE_EQ(secondLine->y, 2 + metrics->height());
    // The last right edge includes the left margin of 2, which textWidth() leaves out.
    EXPECT_NEAR(field.textWidth(), right - 2, 1e-4);
}

TEST(TextField, wordWrapFollowsTheFieldWidth)
{
    TextField field;
    field.setMultiline(true);
    field.setWordWrap(true);
    field.setFieldWidth(60);
    field.setText("aaa bbb ccc ddd");
    // Kept before the field is widened, because the next width change lays the same text out again
    // on one line.
    std::size_t narrow = field.numLines();
    for (std::size_t line = 0; line < narrow; ++line)
        EXPECT_LE(field.lineMetrics(line)->width, 56);
    field.setFieldWidth(400);
    EXPECT_EQ(field.numLines(), 1u);
    EXPECT_GT(narrow, 1u);
}

TEST(TextField, htmlRoundTripKeepsFormats)
{
    TextField field;
    field.setMultiline(true);
    field.setHtmlText("<P ALIGN=\"RIGHT\"><FONT SIZE=\"18\" COLOR=\"#336699\">x<B>y</B></FONT></P>"
                      "<P><A HREF=\"event:go\"><U>z</U></A></P>");
    ASSERT_EQ(field.text(), "xy\rz");
    TextField copy;
    copy.setMultiline(true);
    copy.setHtmlText(field.htmlText());
    EXPECT_EQ(copy.text(), field.text());
    // Position 2 is the paragraph break between "xy" and "z", so it is left out of the format
    // comparison.
    for (std::size_t i : { 0u, 1u, 3u })
        EXPECT_EQ(copy.textFormat(i, i + 1), field.textFormat(i, i + 1)) << i;
    EXPECT_EQ(field.textFormat(1, 2).bold, true);
    // A range reports a property only where its characters agree: x is plain and y is bold, so
    // bold is empty, while both share size 18.
    EXPECT_EQ(field.textFormat(0, 2).bold, std::nullopt);
    EXPECT_EQ(field.textFormat(0, 2).size, 18);

    TextField lines;
    // Two ways of copying are joined here: "xy" travels as HTML, then the break and "z" as a
    // styled range. Reading length() again before each insertion makes it an append.
    lines.insertHtml(lines.length(), field.htmlText(0, 2));
    lines.insertStyled(lines.length(), field.styledRange(2, 4));
    EXPECT_EQ(lines.text(), "xy\rz");
    EXPECT_EQ(lines.textFormat(1, 2), field.textFormat(1, 2));
}

TEST(TextField, setTextFormatChangesOnlyWhatItSets)
{
    TextField field;
    field.setText("hello");
    // Only colour is set, so size must stay 12 on the same characters, and character 0 must keep
    // its old colour.
    field.setTextFormat(TextFormat { .color = 0xFF0000 }, 1, 3);
    EXPECT_EQ(field.textFormat(1, 3).color, 0xFF0000u);
    EXPECT_EQ(field.textFormat(1, 3).size, 12);
    EXPECT_EQ(field.textFormat(0, 1).color, 0u);
    // The new default applies to the "!" appended at position 5. It names no font, so the earlier
    // "_sans" has to remain.
    field.setDefaultTextFormat(TextFormat { .size = 30 });
    field.appendText("!");
    EXPECT_EQ(field.textFormat(5, 6).size, 30);
    EXPECT_EQ(field.textFormat(5, 6).font, "_sans");
}

TEST(TextField, typingStopsAtMaxChars)
{
    TextField field;
    field.setType(rt::TextFieldType::Input);
    field.setMaxChars(5);
    field.typeText("abc");
    field.typeText("defg");
    EXPECT_EQ(field.text(), "abcde");
    field.setSelection(1, 3);
    // Replacing "bc" leaves 3 characters and room for 2, so "XYZ" is cut to "XY". The caret then
    // stands at 3, which is why the deletion below removes Y.
    field.typeText("XYZ");
    EXPECT_EQ(field.text(), "aXYde");
    field.deleteBackward();
    EXPECT_EQ(field.text(), "aXde");
    // With 4 characters present there is room for one more, so just the first of the three typed
    // is taken and the caret moves from 2 to 3.
    field.typeText("\u0633\u0644\n");
    EXPECT_EQ(field.text(), "aX\u0633de");
    EXPECT_EQ(field.caretIndex(), 3u);
}

TEST(TextField, passwordDisplayHidesTheTextButKeepsIt)
{
    TextField field;
    field.setText("secret");
    // Measured before the password display is switched on, so that the last check can show the
    // layout really changed.
    double plainWidth = field.textWidth();
    field.setDisplayAsPassword(true);
    EXPECT_EQ(field.text(), "secret");
    auto const& characters = field.layout().characters();
    for (auto const& placed : characters)
        EXPECT_EQ(placed.glyph, characters[0].glyph);
    EXPECT_NE(field.textWidth(), plainWidth);
}

TEST(TextField, scrollingAndAutoSize)
{
    TextField field;
    field.setMultiline(true);
    field.setFieldHeight(40);
    field.setText("1\r2\r3\r4\r5\r6");
    EXPECT_EQ(field.scrollV(), 1u);
    EXPECT_GT(field.maxScrollV(), 1u);
    EXPECT_LT(field.bottomScrollV(), 6u);
    // Scroll positions count lines from 1. A value past the end is clamped to maxScrollV(), at
    // which point the sixth and last line is visible.
    field.setScrollV(99);
    EXPECT_EQ(field.scrollV(), field.maxScrollV());
    EXPECT_EQ(field.bottomScrollV(), 6u);

    field.setAutoSize(rt::TextFieldAutoSize::Right);
    EXPECT_EQ(field.maxScrollV(), 1u);
    EXPECT_NEAR(field.fieldHeight(), field.textHeight() + 4, 1e-9);
    EXPECT_NEAR(field.fieldWidth(), field.textWidth() + 4, 1e-9);
    // Right auto-sizing holds the right edge at 100: a field that shrinks to a width of 20 would
    // get an offset of 80.
    EXPECT_NEAR(field.autoSizeOffset(), 100 - field.fieldWidth(), 1e-9);
}

TEST(TextField, clickingALinkAsksTheOpenerOfItsStage)
{
    rt::VirtualEventLoop loop;
    auto stage = std::make_shared<rt::Stage>(loop, rt::Size { 400, 100 }, rt::Size { 400, 100 });
    std::vector<std::string> opened;
    stage->setLinkOpener([&opened](std::string const& url) { opened.push_back(url); });
    auto field = std::make_shared<TextField>();
    field->setFieldWidth(300);
    field->setHtmlText("go <A HREF=\"https://zorvane.ir\">here</A> now");
    // In "go here now" position 4 is the first "e" of the link and position 0 is plain text. One
    // unit is added to each corner below so that the click lands inside the box.
    auto box = field->charBoundaries(4);
    auto plain = field->charBoundaries(0);
    ASSERT_TRUE(box && plain);

    EXPECT_TRUE(field->clickAt(box->x + 1, box->y + 1)) << "off the stage a link still takes the click";
    EXPECT_TRUE(opened.empty()) << "but has no stage to open it";

    stage->addChild(field);
    EXPECT_TRUE(field->clickAt(box->x + 1, box->y + 1));
    EXPECT_FALSE(field->clickAt(plain->x + 1, plain->y + 1));
    EXPECT_EQ(opened, std::vector<std::string> { "https://zorvane.ir" });

    // The capture has to exist before the click, since the trace line is what shows that a link
    // without an opener was reported. The click still counts as handled.
    rt::TraceCapture traces;
    stage->setLinkOpener({});
    EXPECT_TRUE(field->clickAt(box->x + 1, box->y + 1));
    EXPECT_EQ(traces.lines(),
        std::vector<std::string> { "No link opener on the stage; not opened: https://zorvane.ir" });
}

TEST(TextField, alignmentAndLeadingApplyToWholeParagraphs)
{
    TextField field;
    field.setMultiline(true);
    field.setWordWrap(true);
    field.setFieldWidth(80);
    field.setText("first\rsecond paragraph wraps here\rthird");
    // Characters 10 and 11 lie inside the second paragraph, which with its break covers 6 to 33.
    // Alignment and leading must spread to that whole range and stop at 34, where "third" begins.
    field.setTextFormat(TextFormat { .align = rt::TextAlign::Right, .leading = 5 }, 10, 12);
    EXPECT_EQ(field.textFormat(6, 34).align, rt::TextAlign::Right);
    EXPECT_EQ(field.textFormat(0, 5).align, rt::TextAlign::Left);
    EXPECT_EQ(field.textFormat(34, 39).align, rt::TextAlign::Left);
    ASSERT_GT(field.numLines(), 3u);
    // Skips the first and last lines, which belong to the other paragraphs. Right-aligned lines
    // end at 80 - 2 = 78.
    for (std::size_t line = 1; line + 1 < field.numLines(); ++line) {
        auto metrics = field.lineMetrics(line).value();
        EXPECT_NEAR(metrics.x + metrics.width, 78, 1e-6) << line;
        EXPECT_DOUBLE_EQ(metrics.leading, 5) << line;
    }
    EXPECT_DOUBLE_EQ(field.lineMetrics(0)->leading, 0);
}
