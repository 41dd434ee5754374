/*
 * Tests the layout step directly, without a field: styled text, a set of options and a font set go
 * into TextLayout::compute, and the tests inspect the placed characters and lines that come back.
 * The styled() and fonts() helpers supply the text and one font set shared between the tests. Line
 * ranges are half-open and include the break or trailing space that ends the line, so joining them
 * gives back the source text. The FontSet test checks that the shared fonts have the glyphs for a
 * list of character ranges.
 */
#include "platform/display/TextLayout.h"
#include "platform/display/FontSet.h"
#include "platform/display/HtmlText.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

using rt::FontSet;
using rt::StyledText;
using rt::TextFormat;
using rt::TextLayout;

namespace {

StyledText styled(std::u32string_view text, TextFormat format = TextFormat::defaults())
{
    StyledText out;
    out.append(text, format);
    return out;
}

// Built on the first call and kept until the program ends, so the reference stays valid and the
// fonts are set up once for the tests that use them.
FontSet& fonts()
{
    static auto set = FontSet::standard();
    return *set;
}

}

TEST(TextLayout, charactersAdvanceLeftToRightInCodePointOrder)
{
    // "سلام" in presentation forms, already in the order a left-to-right field draws it.
    StyledText text = styled(U"\uFEE1\uFEFC\uFEB3 abc \u06F1\u06F2", TextFormat::defaults());
    auto layout = TextLayout::compute(text, { .width = 500 }, fonts());
    auto const& characters = layout.characters();
    ASSERT_EQ(characters.size(), text.size());
    EXPECT_DOUBLE_EQ(characters[0].x, TextLayout::s_gutter);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        EXPECT_GT(characters[i].advance, 0) << i;
        // s_noFace marks a character for which nothing is drawn, so this confirms that a font was
        // found for both the Arabic and the Latin characters.
        EXPECT_NE(characters[i].face, rt::PlacedCharacter::s_noFace) << i;
        if (i > 0) {
            EXPECT_FLOAT_EQ(characters[i].x, characters[i - 1].x + characters[i - 1].advance) << i;
        }
    }
}

TEST(TextLayout, twoLinesStackWithTheirOwnMetrics)
{
    TextFormat big = TextFormat::defaults();
    big.size = 24;
    big.leading = 4;
    StyledText text = styled(U"small\r", TextFormat::defaults());
    text.append(U"big", big);
    auto layout = TextLayout::compute(text, { .width = 300 }, fonts());
    ASSERT_EQ(layout.lines().size(), 2u);
    auto const& first = layout.lines()[0];
    auto const& second = layout.lines()[1];
    EXPECT_EQ(first.begin, 0u);
    // The five letters of "small" and its break make 6 positions, so the second line begins at 6
    // and position 7 falls in "big".
    EXPECT_EQ(first.end, 6u);
    EXPECT_EQ(second.begin, 6u);
    EXPECT_DOUBLE_EQ(first.y, TextLayout::s_gutter);
    EXPECT_DOUBLE_EQ(second.y, first.y + first.height());
    // Size 24 is twice the default 12, so ascent and descent double. This holds only while both
    // lines use the same font.
    EXPECT_NEAR(second.ascent, first.ascent * 2, 1e-9);
    EXPECT_NEAR(second.descent, first.descent * 2, 1e-9);
    EXPECT_DOUBLE_EQ(second.leading, 4);
    EXPECT_GT(first.ascent + first.descent, 12);
    // The leading of the last line is not part of the text height, so the 4 set on "big" must not
    // appear in this sum.
    EXPECT_NEAR(layout.textHeight(), first.height() + second.ascent + second.descent, 1e-9);
    EXPECT_EQ(layout.lineIndexOf(7), 1u);
}

TEST(TextLayout, wordWrapBreaksAfterSpacesWithinTheFieldWidth)
{
    double const width = 80;
    StyledText text = styled(U"one two three four five six seven");
    auto layout = TextLayout::compute(text, { .width = width, .wordWrap = true }, fonts());
    ASSERT_GT(layout.lines().size(), 2u);
    std::u32string joined;
    for (auto const& line : layout.lines()) {
        EXPECT_LE(line.width, width - 2 * TextLayout::s_gutter) << line.begin;
        std::u32string part = text.text().substr(line.begin, line.end - line.begin);
        // Each line after the first must start just after a space, which shows that the space
        // stays at the end of the line before it.
        EXPECT_TRUE(line.begin == 0 || text.at(line.begin - 1) == U' ') << line.begin;
        joined += part;
    }
    // Guards against characters lost or repeated at the line breaks.
    EXPECT_EQ(joined, text.text());

    auto unwrapped = TextLayout::compute(text, { .width = width }, fonts());
    EXPECT_EQ(unwrapped.lines().size(), 1u);
    EXPECT_GT(unwrapped.textWidth(), width);
}

TEST(TextLayout, aWordWiderThanTheFieldIsCutInside)
{
    StyledText text = styled(U"abcdefghijklmnopqrstuvwxyz");
    auto layout = TextLayout::compute(text, { .width = 60, .wordWrap = true }, fonts());
    ASSERT_GT(layout.lines().size(), 1u);
    for (auto const& line : layout.lines()) {
        // An empty line would mean that cutting the word made no progress. The limit of 56 is the
        // width of 60 less a margin of 2 on each side.
        EXPECT_GT(line.end, line.begin);
        EXPECT_LE(line.width, 56);
    }
}

TEST(TextLayout, alignmentPlacesLinesInTheField)
{
    for (auto align : { rt::TextAlign::Left, rt::TextAlign::Right, rt::TextAlign::Center }) {
        TextFormat format = TextFormat::defaults();
        format.align = align;
        auto layout = TextLayout::compute(styled(U"word", format), { .width = 200 }, fonts());
        auto const& line = layout.lines()[0];
        // left and right are the free space beside the word inside the margins. For a word 30
        // wide, 200 - 4 - 30 = 166 is free, so left should be 0 for Left, 166 for Right and 83 for
        // Center.
        double left = line.x - 2;
        double right = 198 - (line.x + line.width);
        double expected = align == rt::TextAlign::Left ? 0
            : align == rt::TextAlign::Right            ? right + left
                                                       : (left + right) / 2;
        EXPECT_NEAR(left, expected, 1e-9) << rt::textAlignName(align);
        // Without enough free space the three alignments would give nearly the same position and
        // the check above would prove little.
        EXPECT_GT(left + right, 100);
    }
    TextFormat justified = TextFormat::defaults();
    justified.align = rt::TextAlign::Justify;
    auto layout = TextLayout::compute(
        styled(U"aa bb cc dd ee ff gg hh", justified), { .width = 70, .wordWrap = true }, fonts());
    ASSERT_GT(layout.lines().size(), 1u);
    // Justified lines are stretched to 70 - 4 = 66, but the last line of the paragraph keeps its
    // natural width.
    EXPECT_NEAR(layout.lines()[0].width, 66, 1e-6);
    EXPECT_LT(layout.lines().back().width, 66);
}

TEST(TextLayout, passwordShowsStarsOfEqualWidth)
{
    // A narrow letter, a wide letter and an Arabic one would normally differ in advance; as
    // password characters they must come out identical.
    auto layout
        = TextLayout::compute(styled(U"iW\u0633"), { .width = 100, .displayAsPassword = true }, fonts());
    auto const& characters = layout.characters();
    EXPECT_FLOAT_EQ(characters[0].advance, characters[1].advance);
    EXPECT_FLOAT_EQ(characters[1].advance, characters[2].advance);
    EXPECT_EQ(characters[0].glyph, characters[2].glyph);
}

TEST(FontSet, coversThePersianTextTheAppShows)
{
    // Pairs of first and last code point, both included; a single character repeats the same
    // value. U+FE75 is skipped because Unicode assigns no character there.
    std::vector<std::pair<char32_t, char32_t>> ranges = {
        { 0x0621, 0x063A },
        { 0x0641, 0x064A },
        { 0x064B, 0x0652 },
        { 0x067E, 0x067E },
        { 0x0686, 0x0686 },
        { 0x0698, 0x0698 },
        { 0x06A9, 0x06A9 },
        { 0x06AF, 0x06AF },
        { 0x06CC, 0x06CC },
        { 0x06C0, 0x06C0 },
        { 0x06F0, 0x06F9 },
        { 0x0660, 0x0669 },
        { 0x060C, 0x060C },
        { 0x061F, 0x061F },
        { 0x066A, 0x066A },
        { 0xFB50, 0xFBB1 },
        { 0xFBD3, 0xFD3D },
        { 0xFE70, 0xFE74 },
        { 0xFE76, 0xFEFC },
        { 0xE824, 0xE824 },
        { 0x0020, 0x007E },
        { 0x00AB, 0x00AB },
        { 0x00BB, 0x00BB },
    };
    for (auto style : { rt::FontStyle::Regular, rt::FontStyle::Bold }) {
        for (auto [first, last] : ranges) {
            for (char32_t c = first; c <= last; ++c)
                EXPECT_TRUE(fonts().hasGlyph(c, style)) << std::hex << "U+" << static_cast<unsigned>(c);
        }
    }
    // Glyph checks alone could pass through another font in the set, so font files that were not
    // found are checked separately.
    EXPECT_TRUE(fonts().missingFiles().empty());
}

TEST(TextLayout, formatCharactersTakeNoRoomAndDrawNothing)
{
    std::u32string formats;
    // Collects the format characters from ICU's own data, over the whole Unicode range, so the
    // list follows the ICU version in use.
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        if (u_charType(c) == U_FORMAT_CHAR)
            formats.push_back(static_cast<char32_t>(c));
    }
    // A short or empty list would let the loop below pass while checking hardly anything.
    ASSERT_GT(formats.size(), 150u);
    std::u32string text = U"a" + formats + U"b";
    TextLayout layout = TextLayout::compute(styled(text), { .width = 400 }, fonts());
    // Starts at 1 and stops before the last position to leave out the "a" and "b" around the
    // format characters.
    for (size_t index = 1; index + 1 < text.size(); ++index) {
        rt::PlacedCharacter const& placed = layout.characters()[index];
        EXPECT_EQ(placed.advance, 0.0f) << std::hex << "U+" << uint32_t(text[index]);
        EXPECT_EQ(placed.face, rt::PlacedCharacter::s_noFace) << std::hex << "U+" << uint32_t(text[index]);
    }
    TextLayout plain = TextLayout::compute(styled(U"ab"), { .width = 400 }, fonts());
    // The format characters must not widen the line, so the width equals that of "ab" exactly,
    // with no tolerance.
    EXPECT_EQ(layout.textWidth(), plain.textWidth());
}
