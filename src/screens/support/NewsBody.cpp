/*
 * Turns a news body into an ordered list of text and picture pieces. read() closes the tags,
 * parses the result and walks the root's content; when parsing fails, the whole body becomes one
 * stripped text.
 */
#include "src/screens/support/NewsBody.h"

#include "platform/io/Base64.h"
#include "platform/io/XmlReader.h"

namespace app {

namespace {

    // "a<br>b" becomes "<text>a<br/>b</text>" and parses. "<p>hi</p>" becomes "<p/>hi</p/>", which
    // is not XML, so read() falls back to the text "hi".
    std::string closedTags(std::string_view body)
    {
        std::string markup = "<text>";
        for (char c : body) {
            if (c == '>')
                markup += "/>";
            else
                markup += c;
        }
        return markup + "</text>";
    }

    std::string trimmed(std::string_view text)
    {
        constexpr std::string_view space = " \t\r\n";
        auto first = text.find_first_not_of(space);
        // Blank input ends here, so the last position below always exists.
        if (first == std::string_view::npos)
            return {};
        auto last = text.find_last_not_of(space);
        return std::string(text.substr(first, last - first + 1));
    }

    void addPicture(std::vector<NewsBody::Piece>& pieces, std::string_view address)
    {
        auto data = NewsBody::dataOf(address);
        if (data.empty())
            return;
        // Data that does not decode, or decodes to nothing, adds no piece; the pieces around it
        // stay.
        auto bytes = rt::Base64::decode(data);
        if (bytes && !bytes->empty())
            pieces.push_back({ .picture = std::move(*bytes) });
    }

}

std::vector<NewsBody::Piece> NewsBody::read(std::string_view body)
{
    std::vector<Piece> pieces;
    auto parsed = rt::XmlReader::parse(closedTags(body));
    if (!parsed) {
        if (auto text = withoutTags(body); !text.empty())
            pieces.push_back({ .text = std::move(text) });
        return pieces;
    }
    auto const& root = parsed.value();
    for (auto const& piece : root.content) {
        if (!piece.child) {
            pieces.push_back({ .text = piece.text });
            continue;
        }
        auto const& child = root.children[*piece.child];
        if (!child.text.empty())
            pieces.push_back({ .text = child.text });
        if (auto source = child.attribute("src"); source && !source->empty())
            addPicture(pieces, *source);
    }
    return pieces;
}

// The result is a view into the address and lives no longer than it does.
std::string_view NewsBody::dataOf(std::string_view address)
{
    auto comma = address.find(',');
    return comma == std::string_view::npos ? std::string_view() : address.substr(comma + 1);
}

std::string NewsBody::withoutTags(std::string_view markup)
{
    // Tags leave no gap: "a<br>b" gives "ab". After a "<" that is never closed, the rest is
    // dropped.
    std::string text;
    bool inTag = false;
    for (char c : markup) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            text += c;
    }
    return trimmed(text);
}

}
