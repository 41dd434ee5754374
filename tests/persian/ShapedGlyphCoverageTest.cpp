/*
 * Checks that the code points the shaper puts out for its table characters have a glyph in both
 * the regular and the bold font. Short runs of those characters go through one shaper, the results
 * are gathered in a set, and the font set is then asked for each member. A character missing from
 * the table string is not covered.
 */
#include "src/persian/Unicode.h"

#include "platform/display/FontSet.h"

#include <gtest/gtest.h>

#include <set>

using app::Unicode;

namespace {

// Every character that has an entry in the shaper's letter table.
const std::u32string tableCharacters
    = U"\u0628\u067E\u062A\u062B\u062C\u0686\u062D\u062E\u0633\u0634\u0635\u0636"
      U"\u0637\u0638\u0639\u063A\u0641\u0642\u06A9\u06AF\u0644\u0645\u0646"
      U"\u0627\u0622\u0623\u0625\u0624\u062F\u0630\u0631\u0632\u0698\u0648\u06C0"
      U"\u0647\u06CC\u064A\u0649\u06CE\u0643\u06B5\u0626\u0629\u0695\u06C6\u0640"
      U"\u064B\u064C\u064D\u064E\u064F\u0650\u0651\u0652"
      U"\u00AB\u00BB[]()\u066A\u061F,"
      U"\u06F0\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F8\u06F9"
      U"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669";

std::set<char32_t> emittedCodePoints()
{
    constexpr char32_t tatweel = 0x0640;
    Unicode shaper;
    std::set<char32_t> emitted;
    auto collect = [&emitted, &shaper](std::u32string text) {
        for (char32_t character : shaper.toUnicode(text))
            emitted.insert(character);
    };
    // Tatweel joins on both sides, so the first four strings ask for a letter's isolated, final,
    // initial and medial form in turn.
    for (char32_t character : tableCharacters) {
        collect({ character });
        collect({ tatweel, character });
        collect({ character, tatweel });
        collect({ tatweel, character, tatweel });
        // Digits and the percent sign keep their own form in longer runs.
        collect({ character, character });
    }
    // Lam and alef merge into one ligature: isolated when alone, final after beh, which joins to
    // the letter that follows it.
    for (char32_t alef : { 0x0627, 0x0622, 0x0623, 0x0625 }) {
        collect({ 0x0644, alef });
        collect({ 0x0628, 0x0644, alef });
    }
    emitted.erase(U' ');
    return emitted;
}

}

TEST(ShapedGlyphCoverage, everyEmittedCodePointHasARegularAndABoldGlyph)
{
    auto fonts = rt::FontSet::standard();
    ASSERT_TRUE(fonts->missingFiles().empty());
    std::set<char32_t> emitted = emittedCodePoints();
    // Guards the loop below, which would pass without checking a single glyph if the set were
    // empty.
    ASSERT_GT(emitted.size(), 150u);
    // Dammatan comes out at the private-use point U+E824, which the font set must carry too.
    ASSERT_TRUE(emitted.contains(0xE824));
    for (char32_t codePoint : emitted) {
        EXPECT_TRUE(fonts->hasGlyph(codePoint, rt::FontStyle::Regular))
            << std::hex << "U+" << uint32_t(codePoint);
        EXPECT_TRUE(fonts->hasGlyph(codePoint, rt::FontStyle::Bold))
            << std::hex << "U+" << uint32_t(codePoint);
    }
}
