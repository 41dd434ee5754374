/*
 * Checks shaping letter by letter: plain Persian text goes in, and joined letter forms come out in
 * drawing order, left to right, with runs of Latin text and numbers kept readable. Tables of
 * worked examples drive many of the tests, and shaping failures are mostly printed as hex code
 * points. The exception list, the forced characters and the smart mode are settings shared by all
 * instances, so the tests that change them run in a fixture that puts them back. Separate tests
 * cover lam-alef pairs, digits, HTML correction and rarer letters.
 */
#include "src/persian/Unicode.h"
#include "src/persian/UnicodeLaCorrector.h"

#include <gtest/gtest.h>

#include <array>

using app::Unicode;
using app::UnicodeLaCorrector;

namespace {

// Restores the shared settings that a test changes.
class UnicodeShaping : public testing::Test {
protected:
    void TearDown() override
    {
        Unicode::estesna = Unicode::defaultEstesna;
        Unicode::forceToEnglish.clear();
        Unicode::smartTextAlign = false;
    }
};

// Joined forms of one letter look alike in a failure message, while their code points, such as
// FEB3 and FEB4, can be told apart.
std::string hex(std::u32string const& text)
{
    std::string out;
    for (char32_t character : text) {
        char buffer[12];
        std::snprintf(
            buffer, sizeof buffer, "%s%04X", out.empty() ? "" : " ", static_cast<unsigned>(character));
        out += buffer;
    }
    return out;
}

struct Example {
    char const* what;
    std::u32string text;
    // The index is the style passed to the shaper. Style 1 shapes the first letter as if another
    // joined it from before, style 2 the last as if one followed, and 3 does both. In seen, lam,
    // alef, meem, the seen goes from FEB3 to FEB4 in styles 1 and 3, and the meem from FEE1 to
    // FEE3 in 2 and 3.
    std::array<std::u32string, 4> byStyle;
};

// Expected strings are in drawing order. Seen, lam, alef, meem gives three characters: the meem,
// read last, comes first, lam and alef merge into the ligature FEFC, and the seen ends the string.
const Example examples[] = {
    { "empty text", U"", { U"", U"", U"", U"" } },
    { "seen lam alef meem", U"\u0633\u0644\u0627\u0645",
        { U"\uFEE1\uFEFC\uFEB3", U"\uFEE1\uFEFC\uFEB4", U"\uFEE3\uFEFC\uFEB3", U"\uFEE3\uFEFC\uFEB4" } },
    { "lam alef alone", U"\u0644\u0627", { U"\uFEFB", U"\uFEFC", U"\uFEFB", U"\uFEFC" } },
    { "shadda between lam and alef joins them without ligature", U"\u0644\u0651\u0627",
        { U"\uFE8E\u0651\uFEDF", U"\uFE8E\u0651\uFEE0", U"\uFE8E\u0651\uFEDF", U"\uFE8E\u0651\uFEE0" } },
    { "latin, digits and spaces unchanged", U"Flat 12 in Tehran",
        { U"Flat 12 in Tehran", U"Flat 12 in Tehran", U"Flat 12 in Tehran", U"Flat 12 in Tehran" } },
    { "number between two words takes the mirrored place", U"\u0645\u0646 12 \u062A\u0648",
        { U"\uFEEE\uFE97 12 \uFEE6\uFEE3", U"\uFEEE\uFE97 12 \uFEE6\uFEE4", U"\uFEEE\uFE97 12 \uFEE6\uFEE3",
            U"\uFEEE\uFE97 12 \uFEE6\uFEE4" } },
    { "lone persian digit becomes ascii", U"\u06F5", { U"5", U"5", U"5", U"5" } },
    { "lone arabic-indic digit becomes ascii", U"\u0663", { U"3", U"3", U"3", U"3" } },
    { "two persian digits stay", U"\u06F1\u06F2",
        { U"\u06F1\u06F2", U"\u06F1\u06F2", U"\u06F1\u06F2", U"\u06F1\u06F2" } },
    // A space at the end of a line stays right-to-left, so the digit is a run of its own.
    { "persian digit before a trailing space is alone", U"\u06F5 ", { U" 5", U" 5", U" 5", U" 5" } },
    { "lone arabic percent sign", U"\u066A", { U"%", U"%", U"%", U"%" } },
    { "comma becomes arabic comma", U",", { U"\u060C", U"\u060C", U"\u060C", U"\u060C" } },
    { "opening parenthesis faces the other way", U"(", { U")", U")", U")", U")" } },
    { "closing parenthesis faces the other way", U")", { U"(", U"(", U"(", U"(" } },
    { "guillemets and brackets mirror", U"\u00AB[x]\u00BB",
        { U"\u00AB[x]\u00BB", U"\u00AB[x]\u00BB", U"\u00AB[x]\u00BB", U"\u00AB[x]\u00BB" } },
    { "latin expression with parentheses keeps its order", U"f(x)", { U"f(x)", U"f(x)", U"f(x)", U"f(x)" } },
    { "zero-width non-joiner becomes a space", U"\u0645\u200C\u0628",
        { U"\uFE8F \uFEE1", U"\uFE8F \uFEE2", U"\uFE91 \uFEE1", U"\uFE91 \uFEE2" } },
    { "right-to-left mark and not sign become spaces", U"\u0628\u200F\u00AC",
        { U"  \uFE8F", U"  \uFE90", U"  \uFE8F", U"  \uFE90" } },
    { "alef and madda shape as alef with madda", U"\u0627\u0653",
        { U"\uFE81", U"\uFE82", U"\uFE81", U"\uFE82" } },
    { "dammatan goes to the font's private point", U"\u064C",
        { U"\uE824", U"\uE824", U"\uE824", U"\uE824" } },
    // The style's open end belongs to the last character, here the mark, so beh stays unjoined after.
    { "fatha after a letter stays a fatha", U"\u0628\u064E",
        { U"\u064E\uFE8F", U"\u064E\uFE90", U"\u064E\uFE8F", U"\u064E\uFE90" } },
    { "letter without entry stays right-to-left and stops joining", U"\u0628\u06BE\u0628",
        { U"\uFE8F\u06BE\uFE8F", U"\uFE8F\u06BE\uFE90", U"\uFE91\u06BE\uFE8F", U"\uFE91\u06BE\uFE90" } },
    { "farsi yeh and arabic yeh shape alike", U"\u0628\u06CC\u0628\u064A",
        { U"\uFBFD\uFE92\uFEF4\uFE91", U"\uFBFD\uFE92\uFEF4\uFE92", U"\uFEF4\uFE92\uFEF4\uFE91",
            U"\uFEF4\uFE92\uFEF4\uFE92" } },
    { "heh isolated is the letter itself, teh marbuta takes heh's inner forms", U"\u0647 \u0629\u0628",
        { U"\uFE90\uFEEB \u0647", U"\uFE90\uFEEB \uFEEA", U"\uFE92\uFEEB \u0647", U"\uFE92\uFEEB \uFEEA" } },
    { "arabic kaf draws as keheh", U"\u0643\u0643\u0643",
        { U"\uFB8F\uFB91\uFB90", U"\uFB8F\uFB91\uFB91", U"\uFB91\uFB91\uFB90", U"\uFB91\uFB91\uFB91" } },
    { "hamza forms of alef join lam", U"\u0644\u0623 \u0628\u0644\u0625 \u0628\u0644\u0622",
        { U"\uFEF6\uFE91 \uFEFA\uFE91 \uFEF7", U"\uFEF6\uFE91 \uFEFA\uFE91 \uFEF8",
            U"\uFEF6\uFE91 \uFEFA\uFE91 \uFEF7", U"\uFEF6\uFE91 \uFEFA\uFE91 \uFEF8" } },
    { "tatweel is the same in every position", U"\u0640\u0628\u0640",
        { U"\u0640\uFE92\u0640", U"\u0640\uFE92\u0640", U"\u0640\uFE92\u0640", U"\u0640\uFE92\u0640" } },
};

}

TEST_F(UnicodeShaping, workedExamplesInEveryStyle)
{
    Unicode shaper;
    for (Example const& example : examples) {
        for (int style = 0; style < 4; ++style) {
            EXPECT_EQ(hex(shaper.toUnicode(example.text, style)), hex(example.byStyle[style]))
                << example.what << ", style " << style;
        }
    }
}

TEST_F(UnicodeShaping, utf8InterfaceMatchesCodePoints)
{
    Unicode shaper;
    EXPECT_EQ(shaper.toUnicode(std::string("\u0633\u0644\u0627\u0645")), "\uFEE1\uFEFC\uFEB3");
    EXPECT_EQ(shaper.toUnicode(std::string("")), "");
}

TEST_F(UnicodeShaping, slashesBetweenDigitsJoinTheNumberWhateverTheExceptionList)
{
    // If the slashes counted as right-to-left, the three numbers would be separate runs and come
    // out as 12/05/98.
    EXPECT_EQ(Unicode().toUnicode(std::string("98/05/12")), "98/05/12");
    Unicode::estesna = Unicode::appEstesna;
    EXPECT_EQ(Unicode().toUnicode(std::string("98/05/12")), "98/05/12");
}

// A left-to-right letter in the exception list counts as right-to-left, only in new instances.
TEST_F(UnicodeShaping, directionsAreCachedPerInstance)
{
    Unicode earlier;
    EXPECT_EQ(earlier.toUnicode(std::string("xy")), "xy");
    // The earlier instance keeps x as left-to-right after the list changes. In a new one x is
    // right-to-left and y is not, so they form two runs, and the runs come out in reverse as yx.
    Unicode::estesna = Unicode::appEstesna + U"x";
    EXPECT_EQ(earlier.toUnicode(std::string("xy")), "xy");
    EXPECT_EQ(Unicode().toUnicode(std::string("xy")), "yx");
}

TEST_F(UnicodeShaping, forcedParenthesisKeepsItsFaceOnlyBesideLeftToRight)
{
    Unicode::forceToEnglish = U"()";
    Unicode shaper;
    EXPECT_EQ(shaper.toUnicode(std::string("a(b)")), "a(b)");
    // Spaces beside it are right-to-left, so the parenthesis is a lone run, which its
    // one-character entry mirrors once more when it is flushed.
    EXPECT_EQ(shaper.toUnicode(std::string(" ( ")), " ( ");
    // Next to beh the forced parenthesis comes out as an opening one on the left, with or without
    // a space after it. In the table above, where nothing is forced, a lone opening parenthesis
    // turns into a closing one.
    EXPECT_EQ(shaper.toUnicode(std::u32string(U"\u0628( ")), U" (\uFE8F");
    EXPECT_EQ(shaper.toUnicode(std::u32string(U"\u0628(")), U"(\uFE8F");
}

TEST_F(UnicodeShaping, withoutDigitEntriesPersianDigitsStayAlone)
{
    Unicode shaper(false);
    // With the default constructor the same lone digit comes out as an ASCII 5.
    EXPECT_EQ(shaper.toUnicode(std::u32string(U"\u06F5")), U"\u06F5");
    EXPECT_EQ(shaper.toUnicode(std::u32string(U"\u0660")), U"\u0660");
}

TEST_F(UnicodeShaping, smartModeLetsSpacesFollowTheTextAfterThem)
{
    const std::u32string salam = U"\uFEE1\uFEFC\uFEB3";
    struct Case {
        std::u32string text;
        std::u32string plain;
        std::u32string smart;
    };
    // In the third case the trailing space moves to the left of abc in plain mode but stays after
    // it in smart mode. In the last, smart mode joins the spaces and the hyphen to the c, so they
    // form one left-to-right run that is placed whole to the left of beh.
    const Case cases[] = {
        { U"abc \u0633\u0644\u0627\u0645", salam + U" abc", salam + U" abc" },
        { U"\u0633\u0644\u0627\u0645 12", U"12 " + salam, U"12 " + salam },
        { U"abc ", U" abc", U"abc " },
        { U"a-\u0628", U"\uFE8F-a", U"\uFE8F-a" },
        { U"\u0628 - c", U"c - \uFE8F", U" - c\uFE8F" },
    };
    for (Case const& one : cases) {
        Unicode::smartTextAlign = false;
        EXPECT_EQ(hex(Unicode().toUnicode(one.text)), hex(one.plain));
        Unicode::smartTextAlign = true;
        EXPECT_EQ(hex(Unicode().toUnicode(one.text)), hex(one.smart));
    }
    EXPECT_TRUE(Unicode::lastRtlStatus);
}

TEST(UnicodeLaCorrector, replacesPairsInOrder)
{
    struct Case {
        std::u32string text;
        std::u32string expected;
    };
    // The input is in drawing order, so the alef stands before its lam; the reverse order in the
    // last case stays as it is. A lam in initial form, FEDF, gives the isolated ligature, and one
    // in medial form, FEE0, the final one. The two pairs split by a no-break space differ: the
    // first is not looked for again once the space is gone, while the second, with hamza, is still
    // found.
    const Case cases[] = {
        { U"\uFE8E\uFEDF", U"\uFEFB" },
        { U"\uFE84\uFEE0\uFE88\uFEE0\uFE82\uFEE0\uFE8E\uFEE0", U"\uFEF8\uFEFA\uFEF6\uFEFC" },
        { U"\uFE84\uFEDF\uFE82\uFEDF\uFE88\uFEDF", U"\uFEF7\uFEF5\uFEF9" },
        { U"a\u00A0b", U"ab" },
        // No-break spaces go after the first pass, so this pair stays apart.
        { U"\uFE8E\u00A0\uFEDF", U"\uFE8E\uFEDF" },
        { U"\uFE84\u00A0\uFEE0", U"\uFEF8" },
        { U"\uFEDF\uFE8E", U"\uFEDF\uFE8E" },
    };
    for (Case const& one : cases)
        EXPECT_EQ(hex(UnicodeLaCorrector::laCorrection(one.text)), hex(one.expected));
    EXPECT_EQ(UnicodeLaCorrector::laCorrection(std::string("\uFE8E\uFEDF")), "\uFEFB");
}

TEST(UnicodeDigits, convertBetweenPersianAndAscii)
{
    // Persian and Arabic-Indic digits both become ASCII, and digits that are ASCII already pass
    // through.
    EXPECT_EQ(Unicode::numCorrection(std::string("\u06F1\u06F3\u06F9\u06F6-\u0660\u0669-42")), "1396-09-42");
    EXPECT_EQ(Unicode::NumberChange("Tel 0912"), "Tel \u06F0\u06F9\u06F1\u06F2");
    EXPECT_EQ(Unicode::NumberChange("12", "x"), "\u06F1\u06F2");
}

TEST(UnicodeHtml, correctsServiceHtmlIntoTheFieldDialect)
{
    struct Case {
        char const* html;
        int linkColor;
        bool replacePwithEnter;
        char const* expected;
    };
    // A link colour of -1 adds no colour; 255 wraps the link in a FONT tag with the bare hex
    // digits ff, not padded to six. Paragraph tags vanish unless they are to become line breaks,
    // when each closing tag turns into a line feed and the opening one stays. A tag with no
    // closing bracket is left as it is.
    const Case cases[] = {
        { "<strong>x</strong>", -1, false, "<FONT SIZE=\"25\">x</FONT>" },
        { "<span style=\"color:#ff0000;\">x</span>", -1, false, "<FONT COLOR=\"#ff0000\">x</FONT>" },
        { "<p>a</p><P class=\"q\">b</P>", -1, false, "ab" },
        { "<p>a</p><p>b</p>", -1, true, "<p>a\n<p>b\n" },
        { "a<br/>b<BR>c</br>", -1, false, "a\nb\nc\n" },
        { "<div id=\"x\">a</DIV>", -1, false, "a" },
        { "<a href=\"u\">x</a>", 255, false, "<FONT COLOR=\"#ff\"><A href=\"u\">x</A></FONT>" },
        { "<a href=\"u\">x</a>", -1, false, "<A href=\"u\">x</A>" },
        { "<span style=\"font-size:xx-small\">a</span><span style=\"font-size:x-large;\">b</span>", -1, false,
            "<FONT SIZE=\"10\">a</FONT><FONT SIZE=\"25\">b</FONT>" },
        { "<span style=\"font-size:medium\">a</span>", -1, false, "<FONT>a</FONT>" },
        { "<span style=\"font-size:small\">a</span><span style=\"font-size:large\">b</span>", -1, false,
            "<FONT SIZE=\"18\">a</FONT><FONT SIZE=\"22\">b</FONT>" },
        { "<div unterminated", -1, false, "<div unterminated" },
    };
    for (Case const& one : cases)
        EXPECT_EQ(Unicode::htmlCorrect(one.html, one.linkColor, one.replacePwithEnter), one.expected)
            << one.html;
    // The fourth argument changes the sizes that named ones are given: xx-small is 10 by default
    // and 1 here.
    EXPECT_EQ(Unicode::htmlCorrect("<span style=\"font-size:xx-small\">a</span>", -1, false, 5),
        "<FONT SIZE=\"1\">a</FONT>");
}

// The letters whose forms no outside reference checks: each in its four positions, set up by
// tatweel neighbours (which join on both sides).
TEST(UnicodeLetterTable, lettersOutsideThePersianAlphabetTakeTheirTableForms)
{
    struct Forms {
        char32_t letter;
        char32_t isolated;
        char32_t final;
        char32_t medial;
        char32_t initial;
    };
    // For letters that join only to the one before, the medial form repeats the final and the
    // initial repeats the isolated, as for 0695. The values are the ones this shaper draws with,
    // not always those of the Unicode charts: yeh with hamza standing alone, for example, gives
    // 0621, the bare hamza.
    const Forms table[] = {
        { 0x0649, 0xFBFC, 0xFBFD, 0xFEF4, 0xFBFE }, // alef maksura
        { 0x06CE, 0x06CE, 0xFBFD, 0xFEF4, 0xFBFE }, // yeh with small v
        { 0x06B5, 0x06B5, 0xFEDE, 0xFEE0, 0xFEDF }, // lam with small v
        { 0x0626, 0x0621, 0xFE8A, 0xFE8C, 0xFE8B }, // yeh with hamza above
        { 0x0629, 0xFE93, 0xFE94, 0xFEEC, 0xFEEB }, // teh marbuta
        { 0x0695, 0x0695, 0xFEAE, 0xFEAE, 0x0695 }, // reh with small v below joins only before
        { 0x06C6, 0x06C6, 0xFEEE, 0xFEEE, 0x06C6 }, // oe joins only before
        { 0x06C0, 0xFBA4, 0xFBA5, 0xFBA5, 0xFBA4 }, // heh with yeh above joins only before
        { 0x0643, 0xFB8E, 0xFB8F, 0xFB91, 0xFB90 }, // kaf draws as keheh
        { 0x064A, 0xFBFC, 0xFBFD, 0xFEF4, 0xFBFE }, // yeh draws as Farsi yeh
        { 0x0647, 0x0647, 0xFEEA, 0xFEEC, 0xFEEB }, // heh
    };
    constexpr char32_t tatweel = 0x0640;
    Unicode shaper;
    for (Forms const& forms : table) {
        SCOPED_TRACE(hex({ forms.letter }));
        EXPECT_EQ(shaper.toUnicode(std::u32string { forms.letter }), std::u32string { forms.isolated });
        // The output is reversed, so a letter with a tatweel before it in the text is found at the
        // front, and one with a tatweel after it at the back. Between two tatweels it is the
        // middle character, index 1, either way.
        EXPECT_EQ(shaper.toUnicode(std::u32string { tatweel, forms.letter }).front(), forms.final);
        EXPECT_EQ(shaper.toUnicode(std::u32string { tatweel, forms.letter, tatweel })[1], forms.medial);
        EXPECT_EQ(shaper.toUnicode(std::u32string { forms.letter, tatweel }).back(), forms.initial);
    }
}
