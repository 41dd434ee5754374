/*
 * Compares number and text conversions, integer wrapping, rounding and the set of blank characters
 * with known results. The large comparisons read tab-separated fixture tables, in which doubles
 * are written as hex bit patterns so that no decimal parsing can blur them. The smaller tests list
 * their cases in place.
 */
#include "platform/core/Number.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits each line at tabs and skips empty lines and those starting with #. An empty last column
// is lost, because getline yields nothing after a final tab. A missing file fails the test and
// gives no rows.
std::vector<std::vector<std::string>> readTable(std::string const& name)
{
    std::ifstream file(std::string(ZORV_FIXTURES) + "/numbers/" + name);
    EXPECT_TRUE(file) << "missing fixture " << name;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> columns;
        std::stringstream stream(line);
        std::string column;
        while (std::getline(stream, column, '\t'))
            columns.push_back(column);
        rows.push_back(columns);
    }
    return rows;
}

double fromBits(std::string const& hex)
{
    // Reads the text as 64 raw bits, not as a value: "3ff0000000000000" becomes 1.0.
    return std::bit_cast<double>(static_cast<std::uint64_t>(std::stoull(hex, nullptr, 16)));
}

// Stricter than == for zeros and looser for NaN, where one NaN matches another whatever its bits.
bool sameNumber(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); // tells -0 from 0
}

TEST(Number, numberRulesMatchTheNodeTableOfNumbers)
{
    auto rows = readTable("doubles.tsv");
    // Stops a missing or cut table from passing because there was little to compare.
    ASSERT_GT(rows.size(), 3000u);
    int failures = 0;
    for (auto const& row : rows) {
        ASSERT_EQ(row.size(), 5u);
        double x = fromBits(row[0]);
        bool ok = rt::numberToText(x) == row[1] && std::to_string(rt::toInt32(x)) == row[2]
            && std::to_string(rt::toUint32(x)) == row[3] && sameNumber(rt::roundHalfUp(x), fromBits(row[4]));
        // Counts each failing row but prints only the first ten; the final check reports the
        // total.
        if (!ok && ++failures <= 10) {
            ADD_FAILURE() << row[0] << ": text " << rt::numberToText(x) << " (want " << row[1] << "), int32 "
                          << rt::toInt32(x) << " (want " << row[2] << "), uint32 " << rt::toUint32(x)
                          << " (want " << row[3] << "), round " << rt::roundHalfUp(x) << " (want "
                          << fromBits(row[4]) << ")";
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(Number, textToNumberMatchesTheNodeTableOfTexts)
{
    auto rows = readTable("texts.tsv");
    ASSERT_GT(rows.size(), 2000u);
    int failures = 0;
    for (auto const& row : rows) {
        ASSERT_EQ(row.size(), 2u);
        // The text is stored as a JSON string, so tabs and line breaks in it can be escaped
        // without breaking the table's columns.
        std::string text = nlohmann::json::parse(row[0]).get<std::string>();
        double got = rt::toNumber(text);
        if (!sameNumber(got, fromBits(row[1])) && ++failures <= 10)
            ADD_FAILURE() << row[0] << " gave " << rt::numberToText(got) << ", want "
                          << rt::numberToText(fromBits(row[1]));
    }
    EXPECT_EQ(failures, 0);
}

TEST(Number, binaryAndOctalPrefixesAreNotNumbers)
{
    for (char const* text : { "0b101", "0B1", "0o17", "0O7" })
        EXPECT_TRUE(std::isnan(rt::toNumber(text))) << text;
}

}

TEST(Number, whiteSpaceIsTheScriptsBlanksAndLineBreaks)
{
    for (char32_t blank : { 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028, 0x2029,
             0x202F, 0x205F, 0x3000, 0xFEFF })
        EXPECT_TRUE(rt::isWhiteSpace(blank)) << std::hex << static_cast<std::uint32_t>(blank);
    // Several of these sit right beside a blank, such as 0x08 and 0x0E around the run 0x09 to
    // 0x0D, or 0x200B after 0x200A, so a range that is one too wide is caught.
    for (char32_t letter : { 0x00, 0x08, 0x0E, 0x1F, 0x21, 0x85, 0x180E, 0x1FFF, 0x200B, 0x200C, 0x2027,
             0x202A, 0x2060, 0xFFFD })
        EXPECT_FALSE(rt::isWhiteSpace(letter)) << std::hex << static_cast<std::uint32_t>(letter);
}

// An overlong form must not be trimmed as a blank. In C0 A0 the payload bits alone would give
// 0x20, a space, and the text would wrongly read as 12.
TEST(Number, malformedOrOverlongUtf8IsNoBlank)
{
    struct Case {
        char const* text;
        double expected; // NaN when the text is not a number
    };
    // Some literals are split in two because a hex escape takes in all hex digits that follow:
    // "\xA012" would not be the byte A0 and then "12".
    const Case cases[] = {
        { "\xC2\xA0 12 \xE3\x80\x80", 12 }, // no-break space and ideographic space
        { "\xC0\xA0"
          "12",
            rt::NaN }, // an overlong space
        { "12\xC0\xA0", rt::NaN },
        { "\xE0\x80\xA0"
          "12",
            rt::NaN }, // an overlong space in three bytes
        { "12\xF0\x80\x80\xA0", rt::NaN },
        { "\xA0"
          "12",
            rt::NaN }, // a lone continuation byte
        { "12\xE2\x80", rt::NaN }, // a cut sequence
        { "\xE2\x80\xA8"
          "7\xE2\x80\xA9",
            7 }, // line and paragraph separators
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        double value = rt::toNumber(c.text);
        // NaN is unequal to itself, so it needs a check of its own.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(value)) << value;
        else
            EXPECT_EQ(value, c.expected);
    }
}
