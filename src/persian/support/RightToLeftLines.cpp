/*
 * Breaks shaped paragraphs into lines, using the target field itself as the measuring tool. Each
 * paragraph is set into the field and its character boxes are read from the last character to the
 * first, because the text is in visual order and reading starts at the right. Lines are cut out as
 * styled slices, widened or given "..." as they are cut, and gathered across paragraphs. Only
 * after the last scan is the field's content replaced by the gathered lines, since every scan
 * overwrites it.
 */
#include "src/persian/support/RightToLeftLines.h"

#include "platform/display/TextField.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace app::support {

namespace {

    constexpr double widthMargin = 4;
    constexpr std::ptrdiff_t maxWordLength = 15;
    constexpr double justificationFactor = 0.9;

}

rt::StyledText widenedLine(rt::StyledText const& line, std::size_t count)
{
    std::vector<std::size_t> spaces;
    for (std::size_t index = 0; index < line.size(); ++index) {
        if (line.at(index) == U' ')
            spaces.push_back(index);
    }
    std::size_t words = spaces.size() + 1;
    // A line without a gap has nowhere to put spaces, and the modulo below would divide by zero.
    if (words < 2 || count == 0)
        return line;
    std::vector<std::size_t> added(words, 0);
    double spread = static_cast<double>(words - 1) * justificationFactor;
    // With 4 words and a count of 3 the spread is 2.7, so the steps give floor 0, 2 and 5, modulo
    // 3 that is 0, 2 and 2: one space after the first word and two after the third.
    for (std::size_t step = 0; step < count; ++step)
        ++added[static_cast<std::size_t>(std::floor(spread * static_cast<double>(step))) % (words - 1)];
    rt::StyledText out;
    std::size_t begin = 0;
    for (std::size_t word = 0; word < words; ++word) {
        // Every space ends a word, so two spaces in a row enclose an empty one; the last word runs
        // to the end of the line.
        std::size_t end = word < spaces.size() ? spaces[word] : line.size();
        out.append(line.slice(begin, end));
        if (added[word]) {
            // A line that begins with a space has no character before its first gap, so the format
            // of that space is used.
            std::size_t sample = end > 0 ? end - 1 : 0;
            out.append(std::u32string(added[word], U' '), line.formatAt(sample));
        }
        if (word < spaces.size())
            out.append(line.slice(end, end + 1));
        begin = end + 1;
    }
    return out;
}

namespace {

    // The last line of a limited text: in each stretch of one format, the first word and the
    // space after it become "...".
    rt::StyledText withEllipsis(rt::StyledText const& line)
    {
        if (line.text().find(U' ') == std::u32string::npos)
            return line;
        rt::StyledText out;
        for (std::size_t begin = 0; begin < line.size();) {
            std::size_t end = begin;
            while (end < line.size() && line.formatIdAt(end) == line.formatIdAt(begin))
                ++end;
            // The search may run past this stretch or find nothing; both results fail the test
            // against `end`, and the stretch is kept whole. In one format, "ab cd" becomes
            // "...cd".
            std::size_t space = line.text().find(U' ', begin);
            if (space < end) {
                out.append(U"...", line.formatAt(begin));
                out.append(line.slice(space + 1, end));
            } else {
                out.append(line.slice(begin, end));
            }
            begin = end;
        }
        return out;
    }

    // Use it in a fixed order: construct, scan the paragraphs from top to bottom, then fill once.
    // From construction until the fill, the field holds only measuring text.
    class LineCollector {
    public:
        LineCollector(rt::TextField& field, LineBreakOptions options)
            : m_field(field)
            , m_options(options)
            , m_usableWidth(field.fieldWidth() - widthMargin)
        {
            field.setText(" ");
            // Without a box the width stays 0, which turns the widening off in `cut` and avoids a
            // division by zero.
            auto box = field.charBoundaries(0);
            m_spaceWidth = box ? box->width : 0;
        }

        bool isFull() const { return m_full || m_lines.size() >= m_options.maxLines; }

        // `end` is the exclusive right end of the line being built, `right` the x position it is
        // measured from, and `space` the leftmost space met so far, where the line can be broken.
        void scan(std::string const& shapedParagraph)
        {
            // Plain shaped text (no tags, no entities) reads the same as text, without the parse.
            if (shapedParagraph.find_first_of("<&") == std::string::npos)
                m_field.setText(shapedParagraph);
            else
                m_field.setHtmlText(shapedParagraph);
            rt::StyledText const& content = m_field.content();
            std::ptrdiff_t end = static_cast<std::ptrdiff_t>(content.size());
            std::optional<double> right;
            constexpr std::ptrdiff_t none = -1;
            std::ptrdiff_t space = none;
            double spaceLeft = 0;
            std::optional<double> previousLeft;
            for (std::ptrdiff_t index = end - 1; index >= 0 && !isFull();) {
                auto box = m_field.charBoundaries(static_cast<std::size_t>(index));
                // A character without a box is not measured, but it stays in the slice of its
                // line.
                if (!box) {
                    --index;
                    continue;
                }
                // A space that would start the next line at its right end would break an empty
                // line off; like the space of a cut, it belongs to no line.
                bool afterCut = end < static_cast<std::ptrdiff_t>(content.size());
                if (afterCut && index == end - 1 && content.at(static_cast<std::size_t>(index)) == U' ') {
                    end = index;
                    --index;
                    continue;
                }
                double left = box->x;
                if (!right)
                    right = left + box->width + 1;
                if (*right - left > m_usableWidth) {
                    std::ptrdiff_t next;
                    // The line starts after the space, and the space itself goes to neither line.
                    // The measured width still includes it, as it runs to the space's left edge.
                    if (space != none) {
                        cut(content, space + 1, end, *right - spaceLeft);
                        // Scanning goes on left of the space, jumping ahead by as many characters
                        // as the cut exceeds 15. With `space` 20 and `end` 30 it resumes at 19;
                        // with `end` 40 it resumes at 15. A negative result ends the loop, and the
                        // rest becomes the last line.
                        next = space - std::max<std::ptrdiff_t>(1, end - space - maxWordLength);
                        end = space;
                        right = spaceLeft;
                    } else {
                        // A word too long for the line is cut with the crossing character still on
                        // it, so even a character wider than the field moves the scan on. In that
                        // case there is no earlier position, and its own left edge serves.
                        double previous = previousLeft.value_or(left);
                        cut(content, index, end, *right - previous);
                        // Never back into the line just cut, however short it was.
                        next = std::min(
                            index - 1, index + 1 - std::max<std::ptrdiff_t>(0, end - index - maxWordLength));
                        end = index;
                        right = previous;
                    }
                    space = none;
                    index = next;
                    continue;
                }
                if (content.at(static_cast<std::size_t>(index)) == U' ') {
                    space = index;
                    spaceLeft = left;
                }
                previousLeft = left;
                --index;
            }
            // An empty paragraph is one empty line; a cut at the left end leaves nothing more.
            bool cutToTheEnd = end == 0 && !content.isEmpty();
            // What remains is stored as it is, without widening or "...", even when it takes the
            // last permitted place.
            if (!isFull() && !cutToTheEnd)
                m_lines.push_back(content.slice(0, static_cast<std::size_t>(end)));
        }

        void fill()
        {
            rt::StyledText all;
            for (std::size_t index = 0; index < m_lines.size(); ++index) {
                // The separator stands between lines only, so three lines get two of them and no
                // empty line follows the last.
                if (index > 0)
                    all.append(U"\r", m_field.defaultTextFormat());
                all.append(m_lines[index]);
            }
            m_field.setText("");
            m_field.insertStyled(0, all);
        }

    private:
        void cut(rt::StyledText const& content, std::ptrdiff_t begin, std::ptrdiff_t end, double measured)
        {
            rt::StyledText line
                = content.slice(static_cast<std::size_t>(begin), static_cast<std::size_t>(end));
            if (m_options.justify && m_spaceWidth > 0) {
                // With a usable width of 100, a measured 88 and a space of 5, the slack is
                // floor(2.4) = 2 spaces. A single character wider than the field makes it
                // negative, hence the clamp to 0 before the unsigned conversion.
                double slack = std::floor((m_usableWidth - measured) / m_spaceWidth);
                line = widenedLine(line, static_cast<std::size_t>(std::max(0.0, slack)));
            }
            // The line that takes the last permitted place gets the "...", and the flag stops the
            // scan and the paragraphs after it.
            if (m_lines.size() + 1 == m_options.maxLines) {
                m_lines.push_back(withEllipsis(line));
                m_full = true;
                return;
            }
            m_lines.push_back(std::move(line));
        }

        rt::TextField& m_field;
        LineBreakOptions m_options;
        double m_usableWidth;
        double m_spaceWidth { 0 };
        std::vector<rt::StyledText> m_lines;
        bool m_full { false };
    };

}

void fillWithRightToLeftLines(
    rt::TextField& field, std::vector<std::string> const& shapedParagraphs, LineBreakOptions options)
{
    // Wrapping must be off before anything is measured: the scan compares x positions across a
    // whole paragraph, which works only while it stands on one row.
    field.setWordWrap(false);
    LineCollector lines(field, options);
    for (std::string const& paragraph : shapedParagraphs) {
        if (lines.isFull())
            break;
        lines.scan(paragraph);
    }
    lines.fill();
}

}
