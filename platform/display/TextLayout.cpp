/*
 * Turns styled text into lines and placed characters in three passes: measure the characters, cut
 * the sequence into lines, then stack the lines by their metrics. The order is fixed, because
 * breaking needs the advances and the metrics need the line ranges. Horizontal positions come
 * last, from an alignment step that can run again for a new width without breaking lines anew.
 * Characters, lines and per-line paragraph data refer to each other by index, so realigning needs
 * the same text that was laid out.
 */
#include "platform/display/TextLayout.h"

#include <algorithm>

namespace rt {

namespace {

    // Font facts for one format id, looked up once per layout; ascent and descent are already
    // multiplied by the size.
    struct FormatFacts {
        FontStyle style = FontStyle::Regular;
        double size = 12;
        double ascent = 0;
        double descent = 0;
        bool isKnown = false;
    };

    bool isSpace(char32_t c) { return c == U' ' || c == 0xA0 || c == U'\t'; }
    bool isBreak(char32_t c) { return c == U'\r' || c == U'\n'; }

    struct CodePointRange {
        char32_t first;
        char32_t last;
    };

    // The format characters (general category Cf) of Unicode 15.
    constexpr CodePointRange formatCharacters[] = {
        { 0x00AD, 0x00AD },
        { 0x0600, 0x0605 },
        { 0x061C, 0x061C },
        { 0x06DD, 0x06DD },
        { 0x070F, 0x070F },
        { 0x0890, 0x0891 },
        { 0x08E2, 0x08E2 },
        { 0x180E, 0x180E },
        { 0x200B, 0x200F },
        { 0x202A, 0x202E },
        { 0x2060, 0x2064 },
        { 0x2066, 0x206F },
        { 0xFEFF, 0xFEFF },
        { 0xFFF9, 0xFFFB },
        { 0x110BD, 0x110BD },
        { 0x110CD, 0x110CD },
        { 0x13430, 0x1343F },
        { 0x1BCA0, 0x1BCA3 },
        { 0x1D173, 0x1D17A },
        { 0xE0001, 0xE0001 },
        { 0xE0020, 0xE007F },
    };

    // Format characters steer other software's layout; here they take no room and draw nothing.
    bool isFormatCharacter(char32_t c)
    {
        // 0xAD is the lowest code point in the table, so ASCII text skips the search.
        if (c < 0xAD)
            return false;
        return std::any_of(std::begin(formatCharacters), std::end(formatCharacters),
            [c](CodePointRange const& range) { return c >= range.first && c <= range.last; });
    }

}

TextLayout TextLayout::compute(StyledText const& text, Options const& options, FontSet& fonts)
{
    TextLayout layout;
    std::size_t count = text.size();
    layout.m_characters.resize(count);
    std::vector<FormatFacts> facts;
    // The returned reference lasts only until a call with a higher id, which may resize the vector
    // and move its entries.
    auto factsOf = [&facts, &text, &fonts](std::uint32_t id) -> FormatFacts const& {
        if (facts.size() <= id)
            facts.resize(id + 1);
        FormatFacts& entry = facts[id];
        if (!entry.isKnown) {
            TextFormat const& format = text.formatById(id);
            entry.style = fontStyle(format.bold.value_or(false), format.italic.value_or(false));
            entry.size = format.size.value_or(12);
            entry.ascent = fonts.ascent(entry.style) * entry.size;
            entry.descent = fonts.descent(entry.style) * entry.size;
            entry.isKnown = true;
        }
        return entry;
    };

    // 1. Glyph and advance of every character.
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = text.at(i);
        PlacedCharacter& placed = layout.m_characters[i];
        // Skipped characters keep advance 0 and s_noFace but stay in the array, so indices still
        // match the text.
        if (isBreak(c) || isFormatCharacter(c))
            continue;
        FormatFacts const& format = factsOf(text.formatIdAt(i));
        char32_t shown = options.displayAsPassword ? U'*' : c;
        GlyphSource source = fonts.glyph(shown == U'\t' ? U' ' : shown, format.style);
        // A tab is measured as four spaces and gets no glyph. In password mode it is measured as
        // an asterisk like the rest.
        placed.advance = static_cast<float>(source.advance * format.size * (shown == U'\t' ? 4 : 1));
        if (source.found && shown != U'\t') {
            placed.face = source.face;
            placed.glyph = source.glyph;
        } else if (!source.found) {
            // Without a glyph the character still takes half its size, 6 units at size 12, and its
            // face stays s_noFace.
            placed.advance = static_cast<float>(format.size * 0.5);
        }
    }

    // 2. Break into lines: at paragraph breaks and, with word wrap, where a line overflows.
    double available = options.width - 2 * s_gutter;
    std::size_t lineStart = 0;
    std::size_t paragraphStart = 0;
    auto endLine = [&layout, &paragraphStart](std::size_t begin, std::size_t end, bool endsParagraph) {
        LineMetrics line;
        line.begin = begin;
        line.end = end;
        layout.m_lines.push_back(line);
        layout.m_endsParagraph.push_back(endsParagraph);
        // Stored before paragraphStart moves on, so a closing line still belongs to the paragraph
        // it ends.
        layout.m_paragraphBegin.push_back(paragraphStart);
        if (endsParagraph)
            paragraphStart = end;
    };
    double x = 0;
    std::size_t afterLastSpace = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = text.at(i);
        if (isBreak(c)) {
            endLine(lineStart, i + 1, true);
            lineStart = i + 1;
            afterLastSpace = lineStart;
            x = 0;
            continue;
        }
        float advance = layout.m_characters[i].advance;
        // A space never triggers a wrap: it may run past the edge, and placeLine leaves trailing
        // spaces out of the width.
        if (isSpace(c)) {
            x += advance;
            afterLastSpace = i + 1;
            continue;
        }
        if (options.wordWrap && i > lineStart && x + advance > available) {
            // Cuts after the last space, or before this character if the line has none. With 96
            // units available and 12 per character, "aaaa bbbb" overflows at index 8 (96 + 12);
            // the cut is 5, the line is [0, 5), and x restarts at 36 for the three characters
            // carried over. The i > lineStart test keeps a wrapped line from being empty.
            std::size_t cut = afterLastSpace > lineStart ? afterLastSpace : i;
            endLine(lineStart, cut, false);
            lineStart = cut;
            afterLastSpace = cut;
            x = 0;
            for (std::size_t k = cut; k < i; ++k)
                x += layout.m_characters[k].advance;
        }
        x += advance;
    }
    // Closes the remaining text. Empty text still gets one line, and a final break opens an empty
    // one: "a\r" gives [0, 2) and [2, 2).
    if (lineStart < count || count == 0 || isBreak(text.at(count - 1)))
        endLine(lineStart, count, true);

    // 3. Metrics of each line, top to bottom.
    double y = s_gutter;
    TextFormat fallback = TextFormat::defaults();
    for (std::size_t index = 0; index < layout.m_lines.size(); ++index) {
        LineMetrics& line = layout.m_lines[index];
        for (std::size_t i = line.begin; i < line.end; ++i) {
            layout.m_characters[i].line = static_cast<std::uint32_t>(index);
            FormatFacts const& format = factsOf(text.formatIdAt(i));
            line.ascent = std::max(line.ascent, format.ascent);
            line.descent = std::max(line.descent, format.descent);
        }
        std::size_t paragraph = layout.m_paragraphBegin[index];
        std::size_t sample = paragraph < count ? paragraph : (count > 0 ? count - 1 : 0);
        // Only empty text or the line after a final break gets here, as a blank line elsewhere
        // holds its own break. Its height comes from the sampled character's format, or from the
        // defaults.
        if (line.begin == line.end) {
            double size = count > 0 ? factsOf(text.formatIdAt(sample)).size : fallback.size.value_or(12);
            FontStyle style = count > 0 ? factsOf(text.formatIdAt(sample)).style : FontStyle::Regular;
            line.ascent = fonts.ascent(style) * size;
            line.descent = fonts.descent(style) * size;
        }
        line.leading = count > 0 ? text.formatAt(sample).leading.value_or(0) : 0;
        line.y = y;
        y += line.height();
    }
    layout.realign(text, options.width);
    // The top gutter and the last line's leading don't count. Two lines with ascent 10, descent 3
    // and leading 2 take y from 2 to 32, so the height is 28.
    if (!layout.m_lines.empty())
        layout.m_textHeight = y - s_gutter - layout.m_lines.back().leading;
    return layout;
}

// The line must be an element of m_lines, since its index is worked out from its address.
void TextLayout::placeLine(
    LineMetrics& line, StyledText const& text, double fieldWidth, bool isLastOfParagraph)
{
    std::size_t contentEnd = line.end;
    while (contentEnd > line.begin && (isBreak(text.at(contentEnd - 1)) || isSpace(text.at(contentEnd - 1))))
        --contentEnd;
    double width = 0;
    std::size_t gaps = 0;
    for (std::size_t i = line.begin; i < contentEnd; ++i) {
        width += m_characters[i].advance;
        gaps += isSpace(text.at(i)) ? 1 : 0;
    }
    line.width = width;
    std::size_t paragraph = m_paragraphBegin[static_cast<std::size_t>(&line - m_lines.data())];
    TextAlign align = paragraph < text.size() ? text.formatAt(paragraph).align.value_or(TextAlign::Left)
                                              : TextAlign::Left;
    double available = fieldWidth - 2 * s_gutter;
    // Clamped at 0, so a line too wide for the field starts at the left gutter under every
    // alignment. In a field 100 wide, a line of 60 leaves 96 - 60 = 36: right alignment starts at
    // 38, center at 20, and justify adds 12 to each of three gaps.
    double slack = std::max(0.0, available - width);
    double extraPerGap = 0;
    switch (align) {
    case TextAlign::Left:
        line.x = s_gutter;
        break;
    case TextAlign::Right:
        line.x = s_gutter + slack;
        break;
    case TextAlign::Center:
        line.x = s_gutter + slack / 2;
        break;
    case TextAlign::Justify:
        line.x = s_gutter;
        if (!isLastOfParagraph && gaps > 0)
            extraPerGap = slack / static_cast<double>(gaps);
        break;
    }
    if (extraPerGap > 0)
        line.width = std::max(width, available);
    double x = line.x;
    // Trailing spaces and breaks get positions too, but no extra gap, so a justified line's last
    // visible character ends at the right gutter.
    for (std::size_t i = line.begin; i < line.end; ++i) {
        m_characters[i].x = static_cast<float>(x);
        x += m_characters[i].advance;
        if (i < contentEnd && isSpace(text.at(i)))
            x += extraPerGap;
    }
}

// Rewrites x positions, line widths and the text width; vertical metrics stay as compute left
// them.
void TextLayout::realign(StyledText const& text, double fieldWidth)
{
    m_textWidth = 0;
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        placeLine(m_lines[index], text, fieldWidth, m_endsParagraph[index]);
        m_textWidth = std::max(m_textWidth, m_lines[index].width);
    }
}

std::size_t TextLayout::lineIndexOf(std::size_t character) const
{
    if (character < m_characters.size())
        return m_characters[character].line;
    // An index at or past the end, such as a caret after the last character, maps to the last
    // line.
    return m_lines.empty() ? 0 : m_lines.size() - 1;
}

}
