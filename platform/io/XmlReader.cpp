/*
 * Parses XML with pugixml and copies its tree into XmlElement values, so the result outlives the
 * pugixml document. Parsing comes first, then the check for exactly one root, then a recursive
 * copy bounded by maxDepth. Each failure ends as an XmlError, and only a parser error carries an
 * offset.
 */
#include "platform/io/XmlReader.h"

#include <pugixml.hpp>

namespace rt {

namespace {

    std::string trimmed(std::string const& text)
    {
        constexpr std::string_view space = " \t\r\n";
        auto first = text.find_first_not_of(space);
        if (first == std::string::npos)
            return {};
        auto last = text.find_last_not_of(space);
        return text.substr(first, last - first + 1);
    }

    // Gives false when the tree nests deeper than allowed.
    bool convert(pugi::xml_node node, XmlElement& element, std::size_t depth)
    {
        // The root has depth 0, so 257 nested levels pass. Testing before the children are visited
        // bounds the recursion.
        if (depth > XmlReader::maxDepth)
            return false;
        element.name = node.name();
        for (auto attribute : node.attributes())
            element.attributes.emplace_back(attribute.name(), attribute.value());
        std::string text;
        for (auto child : node.children()) {
            switch (child.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata:
                text += child.value();
                // The runs are trimmed one by one for `content` but joined untrimmed for `text`:
                // "a <b/>c" gives the runs "a" and "c", and the text "a c".
                if (auto run = trimmed(child.value()); !run.empty())
                    element.content.push_back({ .text = std::move(run) });
                break;
            case pugi::node_element:
                // The size before emplace_back is the index that the new child gets.
                element.content.push_back({ .child = element.children.size() });
                if (!convert(child, element.children.emplace_back(), depth + 1))
                    return false;
                break;
            default:
                break;
            }
        }
        element.text = trimmed(text);
        return true;
    }

}

Result<XmlElement, XmlError> XmlReader::parse(std::string_view text)
{
    pugi::xml_document document;
    // Without parse_comments and parse_pi those nodes are skipped; parse_ws_pcdata stays off,
    // so white space between elements is dropped.
    auto parsed = document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        return fail(
            XmlError { .message = parsed.description(), .offset = static_cast<std::size_t>(parsed.offset) });
    auto root = document.document_element();
    if (!root)
        return fail(XmlError { .message = "No root element" });
    // pugixml accepts several top-level elements, so they are refused here.
    for (auto sibling = root.next_sibling(); sibling; sibling = sibling.next_sibling()) {
        if (sibling.type() == pugi::node_element)
            return fail(XmlError { .message = "More than one root element" });
    }
    XmlElement element;
    if (!convert(root, element, 0))
        return fail(XmlError { .message = "Elements nest too deeply" });
    return element;
}

}
