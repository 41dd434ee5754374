#pragma once

#include "platform/display/FontSet.h"
#include "platform/display/StyledText.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace rt {

// One laid-out line: characters [begin, end) including its closing paragraph break, its
// place in the field and its metrics, all in field units.
struct LineMetrics {
    std::size_t begin = 0;
    std::size_t end = 0;
    double x = 0;
    double y = 0;
    double width = 0;
    double ascent = 0;
    double descent = 0;
    double leading = 0;

    double height() const { return ascent + descent + leading; }
};

struct PlacedCharacter {
    float x = 0;
    float advance = 0;
    std::uint32_t glyph = 0;
    std::uint16_t face = s_noFace;
    std::uint32_t line = 0;

    static constexpr std::uint16_t s_noFace = 0xFFFF;
};

// Lays characters out strictly left to right in code-point order: no bidi, no shaping, no
// kerning. Lines break at paragraph breaks and, with word wrap, after spaces (inside a word
// only when the word alone is too wide).
class TextLayout {
public:
    static constexpr double s_gutter = 2;

    struct Options {
        double width = 100;
        bool wordWrap = false;
        bool displayAsPassword = false;
    };

    static TextLayout compute(StyledText const&, Options const&, FontSet&);
    // Places the lines again for another field width (alignment only; breaks stay).
    void realign(StyledText const&, double fieldWidth);

    std::vector<LineMetrics> const& lines() const { return m_lines; }
    std::vector<PlacedCharacter> const& characters() const { return m_characters; }
    double textWidth() const { return m_textWidth; }
    double textHeight() const { return m_textHeight; }
    std::size_t lineIndexOf(std::size_t character) const;

private:
    void placeLine(LineMetrics&, StyledText const&, double fieldWidth, bool isLastOfParagraph);

    std::vector<LineMetrics> m_lines;
    std::vector<PlacedCharacter> m_characters;
    std::vector<bool> m_endsParagraph;
    // Where each line's paragraph starts: alignment and leading are the paragraph's.
    std::vector<std::size_t> m_paragraphBegin;
    double m_textWidth = 0;
    double m_textHeight = 0;
};

}
