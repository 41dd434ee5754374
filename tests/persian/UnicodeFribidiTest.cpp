#include "src/persian/Unicode.h"
#include "tests/persian/support/FribidiReference.h"
#include "tests/persian/support/PersianWordList.h"

#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using app::Unicode;

namespace {

// Forms where our letter table deliberately differs from the Unicode joining data that
// FriBidi follows: FriBidi's form, ours, and why.
struct KnownDifference {
    char32_t fribidiForm;
    char32_t ourForm;
    const char* reason;
};

const KnownDifference knownDifferences[] = {
    { 0xFEE9, 0x0647, "isolated heh is drawn with the letter itself, which the app's font carries" },
    { 0xFBFF, 0xFEF4, "medial Farsi yeh uses the Arabic yeh's medial form; the two are drawn alike" },
};

std::u32string withOurForms(std::u32string text)
{
    for (char32_t& character : text) {
        for (const KnownDifference& difference : knownDifferences) {
            if (character == difference.fribidiForm)
                character = difference.ourForm;
        }
    }
    return text;
}

}

TEST(UnicodeAgainstFribidi, everyPersianWordOfTheWordListShapesAlike)
{
    ASSERT_TRUE(std::filesystem::exists(PersianWordList::path)) << "install myspell-fa";
    std::vector<std::u32string> words = PersianWordList::persianLetterWords();
    ASSERT_GT(words.size(), 100000u);

    Unicode shaper;
    FribidiReference fribidi;
    std::map<std::u32string, std::u32string> mismatches;
    std::map<char32_t, size_t> differencesSeen;
    for (const std::u32string& word : words) {
        std::u32string ours = shaper.toUnicode(word);
        std::u32string reference = fribidi.shape(word);
        for (const KnownDifference& difference : knownDifferences)
            differencesSeen[difference.fribidiForm]
                += std::count(reference.begin(), reference.end(), difference.fribidiForm);
        if (ours != withOurForms(reference) && mismatches.size() < 20)
            mismatches.emplace(word, ours);
    }
    for (const auto& [word, ours] : mismatches) {
        ADD_FAILURE() << rt::Utf8::encode(word) << ": ours " << rt::Utf8::encode(ours) << ", FriBidi "
                      << rt::Utf8::encode(fribidi.shape(word));
    }
    // Every listed difference really occurs in the word list, so none is listed for nothing.
    for (const KnownDifference& difference : knownDifferences)
        EXPECT_GT(differencesSeen[difference.fribidiForm], 0u) << difference.reason;
}
