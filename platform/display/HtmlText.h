#pragma once

#include "platform/display/StyledText.h"

#include <string>
#include <string_view>

namespace rt {

// The HTML dialect of text fields: P with ALIGN, FONT with COLOR, SIZE and FACE, B, I, U,
// A with HREF and TARGET, BR, and TEXTFORMAT with LEADING. Entities are decoded; any other
// tag is dropped and its text kept; a "<" that opens no tag is text.
class HtmlText {
public:
    // Tags open inside more than this many others are dropped; their text is kept.
    static constexpr std::size_t maxNesting = 256;

    // Text between tags takes `base` changed by the open tags.
    static StyledText parse(std::string_view html, TextFormat const& base);
    // The characters [begin, end) as HTML that parse() turns back into the same formats.
    static std::string write(StyledText const&, std::size_t begin, std::size_t end);
    static std::string write(StyledText const& text) { return write(text, 0, text.size()); }
    static std::string escape(std::u32string_view);
};

}
