#include "src/persian/Unicode.h"
#include "tests/persian/support/FribidiReference.h"
#include "tests/persian/support/MoCatalog.h"

#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

#include <filesystem>

using app::Unicode;

namespace {

// Persian translations of Debian packages (tools/debian-packages.txt installs them).
char const* const catalogues[] = {
    "/usr/share/locale/fa/LC_MESSAGES/glib20.mo",
    "/usr/share/locale/fa/LC_MESSAGES/gtk20.mo",
    "/usr/share/locale/fa/LC_MESSAGES/gtk20-properties.mo",
    "/usr/share/locale/fa/LC_MESSAGES/gdk-pixbuf.mo",
    "/usr/share/locale/fa/LC_MESSAGES/iso_639-2.mo",
    "/usr/share/locale/fa/LC_MESSAGES/iso_639-3.mo",
    "/usr/share/locale/fa/LC_MESSAGES/iso_3166-1.mo",
};

bool hasArabicLetter(std::u32string const& line)
{
    return std::any_of(line.begin(), line.end(), [](char32_t c) { return c >= 0x0621 && c <= 0x06FF; });
}

std::vector<std::u32string> corpus()
{
    std::vector<std::u32string> lines;
    for (char const* path : catalogues) {
        for (std::u32string& line : MoCatalog::translatedLines(path)) {
            if (hasArabicLetter(line))
                lines.push_back(std::move(line));
        }
    }
    return lines;
}

bool isEmbeddingControl(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

// Where our shaper deliberately differs from FriBidi, each as the change of FriBidi's input text
// or character types that makes FriBidi decide the same.
struct DirectionChoice {
    char const* reason;
    FribidiReference::TypeChange change;
    std::function<void(std::u32string&)> changeText {};
};

const DirectionChoice directionChoices[] = {
    { "the zero-width joiner is dropped, so the letter before it takes the form it has without it", {},
        [](std::u32string& text) { std::erase(text, char32_t { 0x200D }); } },
    { "numbers stay European numbers after Arabic letters, so a number keeps its separators and signs "
      "(the Arabic decimal and thousands separators included)",
        [](std::u32string const& text, std::vector<FriBidiCharType>& types) {
            for (size_t index = 0; index < text.size(); ++index) {
                if (text[index] == 0x066B || text[index] == 0x066C)
                    types[index] = FRIBIDI_TYPE_CS;
                else if (types[index] == FRIBIDI_TYPE_AN)
                    types[index] = FRIBIDI_TYPE_EN;
                else if (types[index] == FRIBIDI_TYPE_AL)
                    types[index] = FRIBIDI_TYPE_RTL;
            }
        } },
    { "explicit embeddings and isolates are not processed: their controls are dropped",
        [](std::u32string const& text, std::vector<FriBidiCharType>& types) {
            for (size_t index = 0; index < text.size(); ++index) {
                if (isEmbeddingControl(text[index]))
                    types[index] = FRIBIDI_TYPE_BN;
            }
        } },
};

// Forms and characters our shaper draws differently on purpose, folded alike on both sides.
std::u32string foldedForms(std::u32string const& text)
{
    std::u32string out;
    for (char32_t c : text) {
        if (c == 0x200D || c == 0x200E || c == 0x061C || isEmbeddingControl(c) || c == 0x00A0)
            continue; // dropped format characters; no-break spaces are deleted
        if (c >= 0x06F0 && c <= 0x06F9)
            c = U'0' + (c - 0x06F0); // a lone Persian digit is drawn as the ASCII digit
        else if (c == 0x060C)
            c = U','; // a comma drawn right-to-left is the Arabic comma
        else if (c == 0xFEE9)
            c = 0x0647; // isolated heh is the letter itself
        else if (c == 0xFBFF)
            c = 0xFEF4; // medial Farsi yeh is the Arabic yeh's medial form
        out.push_back(c);
    }
    return out;
}

// ZWNJ, RLM and the not sign are drawn as spaces: FriBidi gets them as spaces too.
std::u32string spacesForJoinerControls(std::u32string text)
{
    for (char32_t& c : text) {
        if (c == 0x200C || c == 0x200F || c == 0x00AC)
            c = U' ';
    }
    return text;
}

// FriBidi with every listed choice but the one left out.
std::u32string fribidiWith(FribidiReference& fribidi, std::u32string text, size_t leftOut)
{
    for (size_t index = 0; index < std::size(directionChoices); ++index) {
        if (index != leftOut && directionChoices[index].changeText)
            directionChoices[index].changeText(text);
    }
    return fribidi.shape(text, [leftOut](std::u32string const& logical, std::vector<FriBidiCharType>& types) {
        for (size_t index = 0; index < std::size(directionChoices); ++index) {
            if (index != leftOut && directionChoices[index].change)
                directionChoices[index].change(logical, types);
        }
    });
}

}

TEST(UnicodeAgainstFribidi, sentencesOfPersianTranslationsDifferOnlyByTheListedChoices)
{
    for (char const* path : catalogues)
        ASSERT_TRUE(std::filesystem::exists(path))
            << path << ": install the packages of tools/debian-packages.txt";
    std::vector<std::u32string> lines = corpus();
    ASSERT_GT(lines.size(), 1000u);

    Unicode::estesna = Unicode::appEstesna;
    Unicode shaper;
    FribidiReference fribidi;
    size_t mismatches = 0;
    std::vector<size_t> linesChangedByChoice(std::size(directionChoices));
    for (std::u32string const& line : lines) {
        std::u32string normalised = spacesForJoinerControls(line);
        std::u32string ours = foldedForms(shaper.toUnicode(line));
        std::u32string reference = foldedForms(fribidiWith(fribidi, normalised, std::size(directionChoices)));
        if (ours != reference && ++mismatches <= 20) {
            ADD_FAILURE() << rt::Utf8::encode(line) << "\n ours    " << rt::Utf8::encode(ours)
                          << "\n FriBidi " << rt::Utf8::encode(reference);
        }
        for (size_t index = 0; index < std::size(directionChoices); ++index) {
            if (foldedForms(fribidiWith(fribidi, normalised, index)) != reference)
                ++linesChangedByChoice[index];
        }
    }
    EXPECT_EQ(mismatches, 0u) << "of " << lines.size() << " lines";
    // Every listed choice really decides some line of the corpus, so none is listed for nothing.
    for (size_t index = 0; index < std::size(directionChoices); ++index)
        EXPECT_GT(linesChangedByChoice[index], 0u) << directionChoices[index].reason;
    Unicode::estesna = Unicode::defaultEstesna;
}
