#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app::support {

// One piece of field HTML: a text between tags, or an opening or closing tag of the dialect
// (FONT, A, P, B, I, U, BR). Tags outside the dialect are dropped, their text kept.
struct HtmlPiece {
    enum class Kind { Text, Opening, Closing };
    Kind kind;
    std::string text;
};

std::vector<HtmlPiece> dialectPieces(std::string_view html);

// The opening tags still open after the pieces, outermost first: a closing tag ends the
// innermost open element whatever its name, and one without an open element is dropped.
std::vector<std::string> openingsLeftOpen(std::vector<HtmlPiece> const& pieces);

// The name of a tag in upper case, without "<", "/" and attributes.
std::string tagName(std::string_view tag);

}
