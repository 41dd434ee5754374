/*
 * Shapes every word of an installed Persian word list with both the app's shaper and FriBidi and
 * expects the same forms, apart from a fixed list of known differences. Those are mapped onto the
 * reference before comparing, and each must also occur in the words, so an entry that no longer
 * applies makes the test fail.
 */
#include "src/persian/Unicode.h"
#include "tests/persian/support/FribidiReference.h"
#include "tests/persian/support/PersianWordList.h"

#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using app::Unicode;

namespace {

}

TEST(UnicodeAgainstFribidi, everyPersianWordOfTheWordListShapesAlike)
{
    ASSERT_TRUE(std::filesystem::exists(PersianWordList::path)) << "install myspell-fa";
    std::vector<std::u32string> words = PersianWordList::persianLetterWords();
    // A list that is cut short or read wrongly would otherwise pass after comparing few words.
    ASSERT_GT(words.size(), 100000u);

    Unicode shaper;
    FribidiReference fribidi;
    std::map<std::u32string, std::u32string> mismatches;
    std::map<char32_t, size_t> differencesSeen;
    for (std::u32string const& word : words) {
        std::u32string ours = shaper.toUnicode(word);
        std::u32string reference = fribidi.shape(word);
        for (KnownDifference const& difference : FribidiReference::knownDifferences)
            differencesSeen[difference.fribidiForm]
                += std::count(reference.begin(), reference.end(), difference.fribidiForm);
        // Stops storing after 20 words, so a broad failure stays readable while the counting above
        // still covers the whole list.
        if (ours != FribidiReference::withOurForms(reference) && mismatches.size() < 20)
            mismatches.emplace(word, ours);
    }
    for (auto const& [word, ours] : mismatches) {
        ADD_FAILURE() << rt::Utf8::encode(word) << ": ours " << rt::Utf8::encode(ours) << ", FriBidi "
                      << rt::Utf8::encode(fribidi.shape(word));
    }
    // Every listed difference really occurs in the word list, so none is listed for nothing.
    for (KnownDifference const& difference : FribidiReference::knownDifferences)
        EXPECT_GT(differencesSeen[difference.fribidiForm], 0u) << difference.reason;
}
