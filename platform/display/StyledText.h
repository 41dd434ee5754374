#pragma once

#include "platform/core/Utf8.h"
#include "platform/display/TextFormat.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Code points with a complete format each: the content of a text field. Formats are kept
// once in a table and characters point into it.
class StyledText {
public:
    static constexpr char32_t s_paragraphBreak = U'\r';

    std::size_t size() const { return m_text.size(); }
    bool isEmpty() const { return m_text.empty(); }
    std::u32string const& text() const { return m_text; }
    char32_t at(std::size_t index) const { return m_text[index]; }
    TextFormat const& formatAt(std::size_t index) const { return m_formats[m_formatOf[index]]; }
    std::uint32_t formatIdAt(std::size_t index) const { return m_formatOf[index]; }
    TextFormat const& formatById(std::uint32_t id) const { return m_formats[id]; }

    void append(std::u32string_view, TextFormat const&);
    void append(StyledText const&);
    void clear();

    StyledText slice(std::size_t begin, std::size_t end) const;
    void replace(std::size_t begin, std::size_t end, StyledText const&);
    void erase(std::size_t begin, std::size_t end);
    // Sets what `format` sets on every character of the range.
    void applyFormat(std::size_t begin, std::size_t end, TextFormat const& format);
    // What every character of the range agrees on.
    TextFormat commonFormat(std::size_t begin, std::size_t end) const;

    std::string utf8() const { return Utf8::encode(m_text); }

private:
    std::uint32_t intern(TextFormat const&);

    std::u32string m_text;
    std::vector<std::uint32_t> m_formatOf;
    std::vector<TextFormat> m_formats;
};

}
