/*
 * Turns a link element and the links nested in it into a LinkData tree, and such a tree back into
 * XML text. Both directions recurse through subLinks and keep their order.
 */
#include "src/shell/contents/LinkData.h"

#include "src/shell/support/XmlText.h"

namespace app {

LinkData::LinkData(rt::XmlElement const& element)
    : name(XmlText::attribute(element, "name"))
    , id(XmlText::attribute(element, "id"))
    , iconURL(XmlText::attribute(element, "icon"))
    , w(rt::toNumber(XmlText::attribute(element, "w")))
    , h(rt::toNumber(XmlText::attribute(element, "h")))
    , x(rt::toNumber(XmlText::attribute(element, "x")))
    , y(rt::toNumber(XmlText::attribute(element, "y")))
{
    auto levelText = XmlText::attribute(element, "level");
    // An absent level keeps the member's default, which History reads as an instruction, so it
    // must not become a converted empty text.
    if (!levelText.empty())
        level = rt::toInt32(rt::toNumber(levelText));
    for (auto const* child : element.childrenNamed("link"))
        subLinks.emplace_back(*child);
}

std::string LinkData::exportElement() const
{
    // Texts are escaped because a quote or ampersand in a name would break the attribute.
    std::string out = "<link level=\"" + std::to_string(level) + "\" name=\"" + XmlText::escape(name)
        + "\" id=\"" + XmlText::escape(id) + "\" icon=\"" + XmlText::escape(iconURL) + "\" w=\""
        + rt::numberToText(w) + "\" h=\"" + rt::numberToText(h) + "\" x=\"" + rt::numberToText(x) + "\" y=\""
        + rt::numberToText(y) + "\"";
    if (subLinks.empty())
        return out + "/>";
    out += ">";
    for (auto const& link : subLinks)
        out += link.exportElement();
    return out + "</link>";
}

}
