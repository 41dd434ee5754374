#include "src/shell/contents/ImageData.h"

#include "src/shell/support/XmlText.h"

namespace app {

namespace {

    // Absent or empty leaves the number unset.
    double optionalNumber(rt::XmlElement const& element, std::string_view name)
    {
        auto text = XmlText::attribute(element, name);
        return text.empty() ? rt::NaN : rt::toNumber(text);
    }

}

ImageData::ImageData(rt::XmlElement const& element)
    : text(XmlText::attribute(element, "text"))
    , targURL(XmlText::attribute(element, "targ"))
    , width(optionalNumber(element, "w"))
    , height(optionalNumber(element, "h"))
    , x(optionalNumber(element, "x"))
    , y(optionalNumber(element, "y"))
{
}

std::string ImageData::exportElement() const
{
    return "<img text=\"" + XmlText::escape(text) + "\" targ=\"" + XmlText::escape(targURL.value_or(""))
        + "\" w=\"" + rt::numberToText(width) + "\" h=\"" + rt::numberToText(height) + "\" x=\""
        + rt::numberToText(x) + "\" y=\"" + rt::numberToText(y) + "\"/>";
}

}
