/*
 * Turns parsed XML elements back into text. An element with children comes out as its whole
 * markup, its own tag included, and one without gives its bare text, unescaped; a missing element
 * or attribute gives the empty text.
 */
#include "src/shell/support/XmlText.h"

namespace app {

std::string XmlText::of(rt::XmlElement const* element)
{
    if (!element)
        return {};
    if (!element->children.empty())
        return markup(*element);
    return element->text;
}

std::string XmlText::attribute(rt::XmlElement const& element, std::string_view name)
{
    return std::string(element.attribute(name).value_or(""));
}

std::string XmlText::markup(rt::XmlElement const& element)
{
    std::string out = "<" + element.name;
    for (auto const& [name, value] : element.attributes)
        out += " " + name + "=\"" + escape(value) + "\"";
    if (element.text.empty() && element.children.empty())
        return out + "/>";
    // The element's own text is written before all its children, wherever it stood between them in
    // the source.
    out += ">" + escape(element.text);
    for (auto const& child : element.children)
        out += markup(child);
    return out + "</" + element.name + ">";
}

std::string XmlText::escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the ampersands that the replacements add are not escaped again.
    // Apostrophes stay, as markup puts attribute values in double quotes.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

}
