/*
 * Pins the exact results of the text helpers: script detection, link marking, shortening, JSON and
 * HTML clean-up, searching, Persian ordering, digit grouping and path correction. The helpers are
 * called statically with literal input, so the tests share no state and can run in any order.
 * Larger groups of cases sit in local tables run by one loop, where a new case is just a new row.
 * Several expected values record odd but relied-on output, so a change in them is a change of
 * behaviour.
 */
#include "src/persian/StringFunctions.h"
#include "src/persian/SplitNumberRange.h"
#include "src/persian/URLCorrector.h"

#include <gtest/gtest.h>

using app::SplitNumberRange;
using app::StringFunctions;

TEST(StringFunctions, isPersianLooksAtTheFirstCharacters)
{
    // The Persian letter stands at index 250, behind 250 Latin ones: the default limit stops
    // before it, while a limit of 300 reaches it.
    std::string late = std::string(250, 'a') + "\u0633";
    EXPECT_FALSE(StringFunctions::isPersian(late));
    EXPECT_TRUE(StringFunctions::isPersian(late, 300));
    EXPECT_TRUE(StringFunctions::isPersian("abc \u0633"));
    EXPECT_FALSE(StringFunctions::isPersian(""));
    // Code points above 1000 count, not bytes: é is two bytes but code 233.
    EXPECT_FALSE(StringFunctions::isPersian("caf\u00E9"));
    // U+03E9 is code 1001, just over the threshold, so a Greek-block letter counts as Persian
    // here.
    EXPECT_TRUE(StringFunctions::isPersian("\u03E9"));
    // With a limit of 2 just "ab" is looked at, and the letter at index 2 goes unseen.
    EXPECT_FALSE(StringFunctions::isPersian("ab\u0633", 2));
}

TEST(StringFunctions, generateLinksMarksPhonesAddressesAndMail)
{
    struct Case {
        char const* text;
        int linkColor;
        char const* expected;
    };
    const Case cases[] = {
        { "call 021-8888", -1, "call <a href=\"tel:021-8888\">021-8888</a>" },
        { "021-8888 is ours", -1, "021-8888 is ours" },
        { "call 12345", -1, "call 12345" },
        { "a,+98912345\nb", -1, "a,<a href=\"tel:+98912345\">+98912345</a>\nb" },
        { "see www.zorvane.com now", -1, "see <a href=\"http://www.zorvane.com\">www.zorvane.com</a> now" },
        { "see HTTP://zorvane.com", -1, "see <a href=\"http://zorvane.com\">HTTP://zorvane.com</a>" },
        { "mail info.x@zorvane.com", -1,
            "mail <a href=\"mailto:info.x@zorvane.com\">info.x@zorvane.com</a>" },
        { "a @ b", -1, "a <a href=\"mailto:@\">@</a> b" },
        { "tel 1234567", 255, "tel <font color=\"#ff\"><a href=\"tel:1234567\">1234567</a></font>" },
    };
    for (Case const& one : cases)
        EXPECT_EQ(StringFunctions::generateLinks(one.text, one.linkColor), one.expected) << one.text;
}

TEST(StringFunctions, shortTextCutsAtTheNextBlank)
{
    // The expected cuts fit a search for a blank that starts three characters before the limit.
    // With limit 10 it starts at index 7 and finds the blank at 9, which leaves "abcdefghi" before
    // the dots.
    std::string thirty = "abcdefghi jklmnopqrstuvwxyz123";
    EXPECT_EQ(StringFunctions::shortText(thirty, 10), "abcdefghi...");
    // From index 7 on there is no blank, so the cut falls at 7 itself and the blank at index 6 is
    // kept before the dots.
    std::string noBlank = "abcdef ghijklmnopqrstuvwxyz123"; // its only blank stands before position 7
    EXPECT_EQ(StringFunctions::shortText(noBlank, 10), "abcdef ...");
    EXPECT_EQ(StringFunctions::shortText("short", 10), "short");
    // Ten characters with a limit of 10 are not too long; shortening begins one character later.
    EXPECT_EQ(StringFunctions::shortText("exactly10!", 10), "exactly10!");
    EXPECT_EQ(StringFunctions::shortText(std::nullopt), "");
    EXPECT_EQ(StringFunctions::shortText("\u0633\u0644\u0627\u0645 \u062F\u0646\u06CC\u0627", 4),
        "\u0633\u0644\u0627\u0645...");
    // Three line feeds: the first pair becomes one, the third stays.
    EXPECT_EQ(StringFunctions::shortText("a\r\n\nb\nc", 50, " | "), "a |  | b | c");
    EXPECT_EQ(StringFunctions::shortText("ab", 2), "ab");
    // A limit below three leaves no room for text in front of the dots, so the dots stand alone
    // and the result is longer than the limit.
    EXPECT_EQ(StringFunctions::shortText("abc", 2), "...");
}

TEST(StringFunctions, clearDoubleQuartmarksOnJSONRepairsOnlyBrokenAnswers)
{
    struct Case {
        char const* text;
        char const* expected;
    };
    // A quote inside a value gets a backslash, and one that already has a backslash does not get a
    // second. In the fourth row the quote after 12 is followed by more text, so it belongs to the
    // value and does not end it. The last two rows come back unchanged: a value that opens with
    // two quotes in a row, and a text without its closing brace.
    const Case cases[] = {
        { R"({"a":"b","c":"d"})", R"({"a":"b","c":"d"})" },
        { R"({"a":"say "hi" now","c":"d"})", R"({"a":"say \"hi\" now","c":"d"})" },
        { R"([{"a":"x"y"}])", R"([{"a":"x\"y"}])" },
        { R"({"a":"12" flat","b":"5"})", R"({"a":"12\" flat","b":"5"})" },
        { R"({"a":"ok \"quoted\" "x""})", R"({"a":"ok \"quoted\" \"x\""})" },
        { R"({"a":"","b":"x"y"})", R"({"a":"","b":"x\"y"})" },
        { R"({"a":""x"})", R"({"a":""x"})" },
        { R"({"a":"x"y")", R"({"a":"x"y")" },
    };
    for (Case const& one : cases)
        EXPECT_EQ(StringFunctions::clearDoubleQuartmarksOnJSON(one.text), one.expected) << one.text;
}

TEST(StringFunctions, clearDoubleQuartmarksOnJSONCannotForgeFields)
{
    // Valid JSON whose text value carries a quote pattern: repairing it would split the value
    // into a new "price" field, so it must stay as it is.
    const std::string answer = R"({"title":"nice\",\"price\":\"1","price":"900"})";
    EXPECT_EQ(StringFunctions::clearDoubleQuartmarksOnJSON(answer), answer);
}

TEST(StringFunctions, smallTextConversions)
{
    EXPECT_EQ(StringFunctions::clearSpacesAndTabs(" a\tb\r\nc d "), "abcd");
    // The backslash in front of a code is not consumed, so it remains before the decoded letter.
    // Four hex digits are taken in either case, and uZZZZ stays because it holds none.
    EXPECT_EQ(StringFunctions::utfToUnicode("u0633u0644\\u0627m uZZZZ u06cc"),
        "\u0633\u0644\\\u0627m uZZZZ \u06CC");
    // A tag needs its closing bracket to be removed, not a matching end tag; a lone < is ordinary
    // text.
    EXPECT_EQ(StringFunctions::removeHTML("<b>bold</b> and <i>it"), "bold and it");
    EXPECT_EQ(StringFunctions::removeHTML("a < b"), "a < b");
    EXPECT_EQ(StringFunctions::removeHTML(std::nullopt), "");
    // Line feed and carriage return become a blank plus the two-character escape, while a tab gets
    // no blank.
    EXPECT_EQ(StringFunctions::jsonCorrector("a\nb\rc\td"), "a \\nb \\rc\\td");
    // Entities are decoded once, so &amp;amp; ends as &amp; and not as a bare ampersand. A quote
    // comes out with a backslash before it, and &nbsp; and &zwnj; both turn into a blank.
    EXPECT_EQ(StringFunctions::htmlCharacterEncoder("&lt;b&gt; &amp;amp; &quot;x&quot;&nbsp;&euro;&zwnj;"),
        "<b> &amp; \\\"x\\\" \u20AC ");
    EXPECT_EQ(StringFunctions::htmlCorrect("<strong>x</strong>"), "<FONT SIZE=\"25\">x</FONT>");
}

TEST(StringFunctions, isArabicCountsDiacritics)
{
    // Three marks on three letters make the text Arabic; in the next line one mark on seven
    // letters does not.
    EXPECT_TRUE(StringFunctions::isArabic("\u0628\u064E\u0633\u0652\u0645\u0650"));
    EXPECT_FALSE(StringFunctions::isArabic("\u0628\u0633\u0645 \u0627\u0644\u0644\u0647\u064E"));
    EXPECT_FALSE(StringFunctions::isArabic(""));
}

TEST(StringFunctions, searchFindsWordsPlainAndLoose)
{
    using Finds = std::vector<std::pair<size_t, size_t>>;
    // A find is a start and an end just past the match. Matches may overlap: "aa" is found at 0
    // and again at 1.
    EXPECT_EQ(StringFunctions::search("aaa", "aa"), (Finds { { 0, 2 }, { 1, 3 } }));
    EXPECT_EQ(StringFunctions::search("aaa", "aa", { .findAll = false }), (Finds { { 0, 2 } }));
    EXPECT_EQ(StringFunctions::search("", "a"), Finds {});
    EXPECT_EQ(StringFunctions::search("a b", " "), Finds {});
    // Arabic kaf and yeh match the Persian letters, and harakat may stand between letters.
    std::string text = "\u0645\u0643\u064E\u064A \u06A9\u06CC";
    // Positions count code points, not bytes. The first word has its kaf at 1, fatha at 2 and yeh
    // at 3, so the loose match below runs from 1 to 4, one longer than the word searched for.
    EXPECT_EQ(StringFunctions::search(text, "\u06A9\u06CC"), (Finds { { 5, 7 } }));
    EXPECT_EQ(
        StringFunctions::search(text, "\u06A9\u06CC", { .arabic = true }), (Finds { { 1, 4 }, { 5, 7 } }));
    EXPECT_EQ(
        StringFunctions::search("\u06F1\u06F2 12", "12", { .arabic = true }), (Finds { { 0, 2 }, { 3, 5 } }));
    // With the second switch waw, alef, lam and yeh may be passed over as well.
    EXPECT_EQ(StringFunctions::search("\u0628\u0627\u062A", "\u0628\u062A", { .arabic = true }), Finds {});
    EXPECT_EQ(
        StringFunctions::search("\u0628\u0627\u062A", "\u0628\u062A", { .arabic = true, .arabic2 = true }),
        (Finds { { 0, 3 } }));
}

TEST(StringFunctions, compairFarsiStringUsesThePersianAlphabet)
{
    struct Case {
        std::optional<std::string_view> a;
        std::optional<std::string_view> b;
        int expected;
    };
    // Null counts as the empty string, which sorts before alef, and Latin letters sort before
    // Persian ones.
    const Case cases[] = {
        { "\u067E", "\u062A", -1 }, // peh before teh, though its code is higher
        { "\u06AF", "\u0644", -1 },
        { "\u0643", "\u06A9", 0 }, // Arabic kaf counts as keheh
        { "\u064A", "\u0647", 1 },
        { "", "\u0627", -1 },
        { std::nullopt, "", 0 },
        { "\u0627", std::nullopt, 1 },
        { "b", "a", 1 },
        { "a", "\u0627", -1 },
    };
    for (Case const& one : cases)
        EXPECT_EQ(StringFunctions::compairFarsiString(one.a, one.b), one.expected);
}

TEST(SplitNumberRange, groupsCharactersFromEitherEnd)
{
    struct Case {
        char const* text;
        char const* direction;
        bool reverse;
        char const* expected;
    };
    // Groups are cut by character, with no regard to sign or decimal point. From the right, "-123"
    // splits into "123" and a lone "-", and "1234.5" into "4.5" and "123". The reverse option
    // keeps the groups but lists them in the opposite order, so 1,234,567 becomes 567,234,1. A
    // direction other than RIGHT or LEFT leaves the text as it is.
    const Case cases[] = {
        { "500", "RIGHT", false, "500" },
        { "1000000", "RIGHT", false, "1,000,000" },
        { "1234567", "RIGHT", false, "1,234,567" },
        { "-1234", "RIGHT", false, "-1,234" },
        { "-123", "RIGHT", false, "-,123" },
        { "1234.5", "RIGHT", false, "123,4.5" },
        { "1234567", "LEFT", false, "123,456,7" },
        { "1234567", "RIGHT", true, "567,234,1" },
        { "1234567", "LEFT", true, "7,456,123" },
        { "", "RIGHT", false, "" },
        { "\u06F1\u06F2\u06F3\u06F4", "RIGHT", false, "\u06F1,\u06F2\u06F3\u06F4" },
        { "1234", "UP", false, "1234" },
    };
    for (Case const& one : cases)
        EXPECT_EQ(SplitNumberRange::split(one.text, 3, ",", one.direction, { .reverse = one.reverse }),
            one.expected)
            << one.text << " " << one.direction;
    // A group size of zero means no grouping.
    EXPECT_EQ(SplitNumberRange::split("1234", 0, ",", SplitNumberRange::RIGHT), "1234");
    // Numbers are grouped by their text.
    EXPECT_EQ(SplitNumberRange::split(1000000, 3, ",", SplitNumberRange::RIGHT), "1,000,000");
    EXPECT_EQ(SplitNumberRange::split(-1234.5, 3, ",", SplitNumberRange::RIGHT), "-,123,4.5");
    // The number is first written as 1e+21, and the last three characters of that, "+21", form a
    // group.
    EXPECT_EQ(SplitNumberRange::split(1e21, 3, ",", SplitNumberRange::RIGHT), "1e,+21");
}

TEST(URLCorrector, trimsBlanksAndTurnsBackslashes)
{
    EXPECT_EQ(app::URLCorrector::correct("  Data\\sounds\\Sunrise.mp3 "), "Data/sounds/Sunrise.mp3");
    // Only blanks are trimmed; a tab or line feed at either end stays.
    EXPECT_EQ(app::URLCorrector::correct("\ta.mp3\n"), "\ta.mp3\n");
    EXPECT_EQ(app::URLCorrector::correct("   "), "");
}
