/*
 * Cuts field HTML into a flat list of texts and dialect tags, and finds which tags such a list
 * leaves open. The splitter asks the tag-name reader about each "<...>" it meets; the open-tag
 * search then needs only the kinds of the pieces, in order.
 */
#include "src/persian/support/DialectHtml.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace app::support {

namespace {

    bool isDialectName(std::string const& name)
    {
        static constexpr std::array<std::string_view, 7> names { "FONT", "A", "P", "B", "I", "U", "BR" };
        return std::find(names.begin(), names.end(), name) != names.end();
    }

}

// Reading stops at a blank, "/" or ">", so "</font>" gives "FONT" and "<br/>" gives "BR".
std::string tagName(std::string_view tag)
{
    size_t at = 0;
    while (at < tag.size() && (tag[at] == '<' || tag[at] == '/'))
        ++at;
    std::string name;
    while (at < tag.size() && tag[at] != ' ' && tag[at] != '>' && tag[at] != '/' && tag[at] != '\t'
        && tag[at] != '\n') {
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(tag[at])));
        ++at;
    }
    return name;
}

std::vector<HtmlPiece> dialectPieces(std::string_view html)
{
    std::vector<HtmlPiece> pieces;
    std::string text;
    auto endText = [&pieces, &text] {
        if (!text.empty())
            pieces.push_back({ HtmlPiece::Kind::Text, std::move(text) });
        // A moved-from string has no guaranteed content, so it is emptied before the next text.
        text.clear();
    };
    size_t at = 0;
    while (at < html.size()) {
        size_t close = html[at] == '<' ? html.find('>', at) : std::string_view::npos;
        // A "<" with no ">" after it counts as plain text.
        if (close == std::string_view::npos) {
            text += html[at++];
            continue;
        }
        std::string_view tag = html.substr(at, close + 1 - at);
        at = close + 1;
        // The running text is not ended here: "a<span>b" becomes one Text piece "ab".
        if (!isDialectName(tagName(tag)))
            continue;
        endText();
        bool closing = tag.starts_with("</");
        pieces.push_back({ closing ? HtmlPiece::Kind::Closing : HtmlPiece::Kind::Opening, std::string(tag) });
    }
    endText();
    return pieces;
}

std::vector<std::string> openingsLeftOpen(std::vector<HtmlPiece> const& pieces)
{
    std::vector<std::string> open;
    for (HtmlPiece const& piece : pieces) {
        if (piece.kind == HtmlPiece::Kind::Opening)
            open.push_back(piece.text);
        else if (piece.kind == HtmlPiece::Kind::Closing && !open.empty())
            open.pop_back();
    }
    return open;
}

}
