/*
 * Stores text as code points with a parallel list of format ids that point into a table of
 * distinct formats. The two lists must keep the same length, so an edit changes both. Ids mean
 * something only within their own object, so copying between objects looks the formats up again.
 * Edits add to the table without removing entries, which keeps existing ids valid until clear().
 */
#include "platform/display/StyledText.h"

#include <algorithm>
#include <optional>

namespace rt {

std::uint32_t StyledText::intern(TextFormat const& format)
{
    // Searched from the newest entry, since neighbouring edits tend to reuse a recent format.
    for (std::size_t i = m_formats.size(); i > 0; --i) {
        if (m_formats[i - 1] == format)
            return static_cast<std::uint32_t>(i - 1);
    }
    m_formats.push_back(format);
    return static_cast<std::uint32_t>(m_formats.size() - 1);
}

void StyledText::append(std::u32string_view text, TextFormat const& format)
{
    if (text.empty())
        return;
    std::uint32_t id = intern(format);
    m_text.append(text);
    m_formatOf.insert(m_formatOf.end(), text.size(), id);
}

void StyledText::append(StyledText const& other) { replace(size(), size(), other); }

void StyledText::clear()
{
    m_text.clear();
    m_formatOf.clear();
    m_formats.clear();
}

StyledText StyledText::slice(std::size_t begin, std::size_t end) const
{
    StyledText part;
    end = std::min(end, size());
    for (std::size_t i = begin; i < end;) {
        std::size_t runEnd = i + 1;
        // Copies one run at a time: ids 0 0 1 0 make three appends, and the new object numbers its
        // formats itself.
        while (runEnd < end && m_formatOf[runEnd] == m_formatOf[i])
            ++runEnd;
        part.append(std::u32string_view(m_text).substr(i, runEnd - i), formatAt(i));
        i = runEnd;
    }
    return part;
}

void StyledText::replace(std::size_t begin, std::size_t end, StyledText const& with)
{
    begin = std::min(begin, size());
    // A reversed range collapses to an insertion at begin.
    end = std::clamp(end, begin, size());
    // Formats are interned once per run of one format, not once per character.
    std::vector<std::uint32_t> ids(with.size());
    std::optional<std::uint32_t> previous;
    std::uint32_t previousId = 0;
    for (std::size_t i = 0; i < with.size(); ++i) {
        // The empty optional differs from any id, so the first character is looked up too; ids 0 0
        // 1 cost two lookups.
        if (previous != with.m_formatOf[i]) {
            previous = with.m_formatOf[i];
            previousId = intern(with.formatAt(i));
        }
        ids[i] = previousId;
    }
    m_text.replace(begin, end - begin, with.m_text);
    m_formatOf.erase(m_formatOf.begin() + static_cast<std::ptrdiff_t>(begin),
        m_formatOf.begin() + static_cast<std::ptrdiff_t>(end));
    m_formatOf.insert(m_formatOf.begin() + static_cast<std::ptrdiff_t>(begin), ids.begin(), ids.end());
}

void StyledText::erase(std::size_t begin, std::size_t end) { replace(begin, end, StyledText {}); }

void StyledText::applyFormat(std::size_t begin, std::size_t end, TextFormat const& format)
{
    end = std::min(end, size());
    for (std::size_t i = begin; i < end; ++i) {
        // Works on a copy, because other characters may share the table entry.
        TextFormat changed = formatAt(i);
        changed.apply(format);
        m_formatOf[i] = intern(changed);
    }
}

TextFormat StyledText::commonFormat(std::size_t begin, std::size_t end) const
{
    end = std::min(end, size());
    if (begin >= end)
        return {};
    TextFormat common = formatAt(begin);
    for (std::size_t i = begin + 1; i < end; ++i) {
        // A character with its neighbour's id cannot narrow the result, so the costlier
        // intersection runs only where a run starts.
        if (m_formatOf[i] != m_formatOf[i - 1])
            common.intersect(formatAt(i));
    }
    return common;
}

}
