#pragma once

#include "src/persian/support/BidiResolution.h"
#include "src/persian/support/DialectHtml.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rt {
class TextField;
}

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

    // One line of HTML shaped into visual order: texts and elements reversed at every level,
    // each element keeping its own text. Only the dialect's tags pass; an element left open is
    // closed at the end and a closing tag without an open element is dropped.
    std::string HTMLUnicode(std::string_view html);
    // Fills the field with the text's paragraphs shaped, broken into right-to-left lines that
    // fit its width and, with `justify`, widened; at most `maxLines` lines. An element open at
    // a paragraph's end is closed there and opened again at the next paragraph's start.
    void HTMLfastUnicodeOnLines(rt::TextField& field, std::string_view text, bool justify = true,
        std::uint32_t maxLines = 4294967295u);
    void fastUnicodeOnLines(rt::TextField& field, std::string_view text, bool detectLanguage = true);
    // Carriage returns become line feeds, then every pair of line feeds one.
    static std::string entersCorrection(std::string_view text);

    // The older line breaker, which grows each line one character at a time.
    void UnicodeSet(rt::TextField& field, std::string_view text, bool justify = false, bool autoSize = true);
    std::string justifyUnicode(rt::TextField& field, std::string_view text);
    std::string putJUnicode(std::string_view text);
    static void justHTML(rt::TextField& field, std::string_view html, bool autoSize = true);
    static std::pair<std::string, std::string> htmlSplit(std::string_view text, size_t position);
    static size_t getLastSplit(std::string_view text);
    static std::string getPorp(std::string_view html, bool color, bool size, bool align, bool leading);
    static std::string setPorp(
        std::string_view html, std::string_view value, bool color, bool size, bool align, bool leading);
    static std::string TagName(std::string_view tag);
    static std::vector<size_t> getChars(std::string_view text, std::string_view character = " ");

private:
    struct Entry {
        std::u32string forms;
        int joiningType { 0 };
    };

    static constexpr char32_t tableLimit = 0x700;
    static constexpr char32_t directionCacheLimit = 0x800;

    void addEntry(char32_t character, std::u32string forms);
    Entry const* entry(char32_t character) const;
    static int typeFromForms(std::u32string const& forms);
    int QRTfindeType(char32_t character) const;
    bool QRTisEnglish(char32_t character);
    support::BidiClass bidiClass(char32_t character);
    support::BidiClass classify(char32_t character);
    void resolveDirections(std::u32string const& text);
    char32_t QRTbekesh(char32_t character, int preceding, int following) const;
    static void farsiCorrection(std::u32string_view text, std::u32string& out);
    bool isLeftToRightAt(std::u32string const& text, size_t index);
    char32_t forcedParenthesis(std::u32string const& text, size_t index);
    void flushRun(std::u32string& reversedResult, std::u32string& run) const;
    std::string shapedPieces(std::vector<support::HtmlPiece> const& pieces);
    std::string shapedText(std::string_view htmlText);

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
    // The older breaker's random joining points, the same on every run.
    std::minstd_rand m_tatweelPoints { 1 };
    // Smart mode: where the run of floating characters being read ends, so a long run is
    // scanned once.
    size_t m_floatingRunEnd = 0;
};

}
