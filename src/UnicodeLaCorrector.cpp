/*
 * Joins an alef form directly followed by a lam form into one lam-alef ligature character, and
 * drops no-break spaces. The UTF-8 overload decodes, runs the char32_t overload and encodes its
 * result. One pass runs while no-break spaces still separate letters; the other seven run after
 * their removal.
 */
#include "UnicodeLaCorrector.h"

#include "Utf8.h"

namespace app {

namespace {

constexpr char32_t noBreakSpace = 0x00A0;

struct Ligature {
    char32_t alef;
    char32_t lam;
    char32_t ligature;
};

// 1. Alef final, lam initial, as the first pass; the rest run after no-break spaces are gone.
constexpr Ligature firstPass { 0xFE8E, 0xFEDF, 0xFEFB };
constexpr Ligature laterPasses[] = {
    { 0xFE84, 0xFEE0, 0xFEF8 },
    { 0xFE88, 0xFEE0, 0xFEFA },
    { 0xFE82, 0xFEE0, 0xFEF6 },
    { 0xFE8E, 0xFEE0, 0xFEFC },
    { 0xFE84, 0xFEDF, 0xFEF7 },
    { 0xFE82, 0xFEDF, 0xFEF5 },
    { 0xFE88, 0xFEDF, 0xFEF9 },
};

// Replaces every non-overlapping pair from left to right, in place.
void replacePairs(std::u32string& text, Ligature pass)
{
    if (text.find(pass.alef) == std::u32string::npos)
        return;
    // Works in place because write never passes read: a pair takes two characters and gives one.
    // FE8E FEDF 0041 becomes FEFB 0041, with write ending at 2.
    size_t write = 0;
    for (size_t read = 0; read < text.size(); ++read) {
        if (text[read] == pass.alef && read + 1 < text.size() && text[read + 1] == pass.lam) {
            text[write++] = pass.ligature;
            ++read;
        } else {
            text[write++] = text[read];
        }
    }
    text.resize(write);
}

}

std::u32string UnicodeLaCorrector::laCorrection(std::u32string_view text)
{
    std::u32string out(text);
    replacePairs(out, firstPass);
    // FE84 00A0 FEE0 becomes FE84 FEE0 here, which the loop below turns into FEF8.
    std::erase(out, noBreakSpace);
    for (const Ligature& pass : laterPasses)
        replacePairs(out, pass);
    return out;
}

std::string UnicodeLaCorrector::laCorrection(std::string_view text)
{
    return Utf8::encode(laCorrection(Utf8::decode(text)));
}

}
