#pragma once

#include "src/persian/support/BidiResolution.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace app {

// Shapes one line of Persian/Arabic text in logical order into presentation forms in visual
// order (leftmost first), for text fields that draw code points strictly left to right.
// Directions follow the bidirectional rules for weak and neutral characters on a
// right-to-left line; left-to-right runs keep their inner order; lam-alef pairs become
// ligatures; bidirectional format characters and the zero-width joiner are dropped.
class Unicode {
public:
    // Shared by all instances. Character sets are code points.
    static std::u32string estesna;
    static std::u32string adad;
    static std::u32string forceToEnglish;
    static bool smartTextAlign;
    static std::u32string floatingChars;
    static std::u32string notSureChars;
    static bool lastRtlStatus;
    static bool UseNewFastInLine;
    static std::vector<std::string> splitters;

    // The default of `estesna`, and the value the app sets at start-up (slash and backslash
    // then count as left-to-right).
    static const std::u32string defaultEstesna;
    static const std::u32string appEstesna;

    explicit Unicode(bool numCorrection = true);

    std::string toUnicode(std::string_view text, int style = 0);
    std::u32string toUnicode(std::u32string_view text, int style = 0);

    static std::u32string farsiCorrection(std::u32string_view text);
    static std::string numCorrection(std::string_view text);
    static std::u32string numCorrection(std::u32string_view text);
    static std::string NumberChange(std::string_view text, std::string_view zero = "\u06F0");

    // The listing service's HTML rewritten into the small dialect text fields understand.
    static std::string htmlCorrect(
        std::string_view html, int linkColor = -1, bool replacePwithEnter = false, int fontSizeIs = 20);

private:
    struct Entry {
        std::u32string forms;
        int joiningType { 0 };
    };

    static constexpr char32_t tableLimit = 0x700;
    static constexpr char32_t directionCacheLimit = 0x800;

    void addEntry(char32_t character, std::u32string forms);
    const Entry* entry(char32_t character) const;
    static int typeFromForms(const std::u32string& forms);
    int QRTfindeType(char32_t character) const;
    bool QRTisEnglish(char32_t character);
    support::BidiClass bidiClass(char32_t character);
    support::BidiClass classify(char32_t character);
    void resolveDirections(const std::u32string& text);
    char32_t QRTbekesh(char32_t character, int preceding, int following) const;
    static void farsiCorrection(std::u32string_view text, std::u32string& out);
    bool isLeftToRightAt(const std::u32string& text, size_t index);
    char32_t forcedParenthesis(const std::u32string& text, size_t index);
    void flushRun(std::u32string& reversedResult, std::u32string& run) const;

    std::vector<Entry> m_QRTlistChr;
    std::array<int16_t, tableLimit> m_entryIndex;
    std::array<int8_t, directionCacheLimit> m_helperObject;
    std::unordered_map<char32_t, bool> m_helperObjectWide;
    std::array<int8_t, directionCacheLimit> m_classCache;
    // Buffers reused from one line to the next.
    std::u32string m_normalised;
    std::vector<int8_t> m_types;
    std::vector<support::BidiClass> m_classes;
    std::u32string m_reversed;
    std::u32string m_run;
};

}
