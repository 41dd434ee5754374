#include "src/persian/UnicodeLaCorrector.h"

#include "platform/core/Utf8.h"

#include <algorithm>

namespace app {

namespace {

    constexpr char32_t noBreakSpace = 0x00A0;

    struct Ligature {
        char32_t alef;
        char32_t lam;
        char32_t ligature;
    };

    // The replacements in their order: the first runs before no-break spaces are deleted, the
    // others after.
    constexpr Ligature firstPass[] = { { 0xFE8E, 0xFEDF, 0xFEFB } };
    constexpr Ligature laterPasses[] = {
        { 0xFE84, 0xFEE0, 0xFEF8 },
        { 0xFE88, 0xFEE0, 0xFEFA },
        { 0xFE82, 0xFEE0, 0xFEF6 },
        { 0xFE8E, 0xFEE0, 0xFEFC },
        { 0xFE84, 0xFEDF, 0xFEF7 },
        { 0xFE82, 0xFEDF, 0xFEF5 },
        { 0xFE88, 0xFEDF, 0xFEF9 },
    };
    constexpr Ligature allPasses[] = {
        firstPass[0],
        laterPasses[0],
        laterPasses[1],
        laterPasses[2],
        laterPasses[3],
        laterPasses[4],
        laterPasses[5],
        laterPasses[6],
    };

    bool isAlefForm(char32_t character) { return character >= 0xFE82 && character <= 0xFE8E; }

    // Every pair starts with an alef form and ends with a lam form and no ligature is either, so
    // pairs never overlap and one left-to-right scan applies several passes as if one after the other.
    template <size_t count> void replacePairs(std::u32string& text, const Ligature (&passes)[count])
    {
        size_t write = 0;
        for (size_t read = 0; read < text.size(); ++read) {
            char32_t character = text[read];
            if (isAlefForm(character) && read + 1 < text.size()) {
                Ligature const* match = std::find_if(
                    std::begin(passes), std::end(passes), [character, &text, read](Ligature const& pass) {
                        return pass.alef == character && pass.lam == text[read + 1];
                    });
                if (match != std::end(passes)) {
                    text[write++] = match->ligature;
                    ++read;
                    continue;
                }
            }
            text[write++] = character;
        }
        text.resize(write);
    }

}

void UnicodeLaCorrector::correctInPlace(std::u32string& text)
{
    // Deleting no-break spaces can bring a pair together after the first pass has run.
    if (text.find(noBreakSpace) == std::u32string::npos) {
        replacePairs(text, allPasses);
        return;
    }
    replacePairs(text, firstPass);
    std::erase(text, noBreakSpace);
    replacePairs(text, laterPasses);
}

std::u32string UnicodeLaCorrector::laCorrection(std::u32string_view text)
{
    std::u32string out(text);
    correctInPlace(out);
    return out;
}

std::string UnicodeLaCorrector::laCorrection(std::string_view text)
{
    return rt::Utf8::encode(laCorrection(rt::Utf8::decode(text)));
}

}
