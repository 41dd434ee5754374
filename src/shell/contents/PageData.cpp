/*
 * Converts a page between its XML element and its fields. The constructor reads the child elements
 * through small helpers that settle what a missing or odd value becomes, and hands nested links
 * and pictures to their own classes. exportElement writes the same element names back, escaping
 * the page's texts and leaving out dynamicData. A change to a name or default on one side has to
 * be matched on the other.
 */
#include "src/shell/contents/PageData.h"

#include "src/shell/support/XmlText.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

    // A missing element and an absent or empty attribute all give NaN, which keeps "not given"
    // apart from a real 0.
    double optionalNumber(rt::XmlElement const* element, std::string_view name)
    {
        if (!element)
            return rt::NaN;
        auto text = XmlText::attribute(*element, name);
        return text.empty() ? rt::NaN : rt::toNumber(text);
    }

    // Full volume is the fallback for a missing element, a missing attribute and text that is no
    // number. Given numbers are limited to 0 to 1, so "1.7" becomes 1 and "-0.2" becomes 0.
    double volumeOf(rt::XmlElement const* music)
    {
        auto given = music ? music->attribute("v") : std::nullopt;
        if (!given)
            return 1;
        double volume = rt::toNumber(*given);
        return std::isnan(volume) ? 1 : std::clamp(volume, 0.0, 1.0);
    }

    double wholeSize(rt::XmlElement const& scroll, std::string_view name)
    {
        return rt::toUint32(rt::toNumber(XmlText::attribute(scroll, name)));
    }

    std::string numberAttribute(std::string_view name, double value)
    {
        return " " + std::string(name) + "=\"" + rt::numberToText(value) + "\"";
    }

}

PageData::PageData(rt::XmlElement const& element)
    : id(XmlText::attribute(element, "id"))
    , type(XmlText::of(element.child("type")))
    , menuType(XmlText::of(element.child("menutype")))
    , title(XmlText::of(element.child("title")))
    , musicURL(XmlText::of(element.child("music")))
    , musicVolume(volumeOf(element.child("music")))
    , imageTarget(XmlText::of(element.child("image")))
    , content(XmlText::of(element.child("content")))
{
    if (auto const* contentElement = element.child("content")) {
        contentAlign = XmlText::attribute(*contentElement, "align");
        contentX = optionalNumber(contentElement, "x");
        contentY = optionalNumber(contentElement, "y");
        contentW = optionalNumber(contentElement, "w");
        contentH = optionalNumber(contentElement, "h");
    }
    // The presence of the element alone makes the page scrollable, whatever sizes it carries.
    if (auto const* scroll = element.child("scroll")) {
        scrollAble = true;
        scrollWidth = wholeSize(*scroll, "w");
        scrollHeight = wholeSize(*scroll, "h");
        scrollEffect = scroll->attribute("effect") == "true";
    }
    auto linkLists = element.childrenNamed("links");
    // The first list fills links1 and the second links2; further lists are ignored, and with a
    // single list links2 stays empty.
    for (std::size_t list = 0; list < std::min<std::size_t>(linkLists.size(), 2); ++list) {
        auto& links = list == 0 ? links1 : links2;
        for (auto const* link : linkLists[list]->childrenNamed("link"))
            links.emplace_back(*link);
    }
    if (auto const* pictures = element.child("images")) {
        for (auto const* picture : pictures->childrenNamed("img"))
            images.emplace_back(*picture);
    }
}

PageData PageData::clone() const
{
    PageData copy = *this;
    // The plain copy has already duplicated both link vectors; the pictures additionally go
    // through their own clone.
    for (auto& picture : copy.images)
        picture = picture.clone();
    return copy;
}

std::string PageData::exportElement() const
{
    std::string out = "<page id=\"" + XmlText::escape(id) + "\">";
    out += "<music";
    // The default volume is left out because volumeOf reads a missing attribute as 1.
    if (musicVolume != 1)
        out += numberAttribute("v", musicVolume);
    out += ">" + XmlText::escape(musicURL) + "</music>";
    out += "<type>" + XmlText::escape(type) + "</type>";
    out += "<menutype>" + XmlText::escape(menuType) + "</menutype>";
    out += "<title>" + XmlText::escape(title) + "</title>";
    out += "<image>" + XmlText::escape(imageTarget) + "</image>";
    out += "<content" + numberAttribute("x", contentX) + numberAttribute("y", contentY)
        + numberAttribute("w", contentW) + numberAttribute("h", contentH) + " align=\""
        + XmlText::escape(contentAlign) + "\">" + XmlText::escape(content) + "</content>";
    // Written only for scrollable pages, since the constructor would take even an empty scroll
    // element as a yes.
    if (scrollAble)
        out += "<scroll" + numberAttribute("w", scrollWidth) + numberAttribute("h", scrollHeight)
            + " effect=\"" + (scrollEffect ? "true" : "false") + "\"/>";
    // Both lists are written even when empty: the constructor tells them apart by position, so
    // dropping an empty first list would turn links2 into links1 on the next read.
    for (auto const* links : { &links1, &links2 }) {
        out += "<links>";
        for (auto const& link : *links)
            out += link.exportElement();
        out += "</links>";
    }
    out += "<images>";
    for (auto const& picture : images)
        out += picture.exportElement();
    return out + "</images></page>";
}

}
