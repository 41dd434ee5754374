#pragma once

#include "platform/io/XmlElement.h"

#include <string>
#include <string_view>

namespace app {

// The text rules of the app's data files: an element's text is its trimmed content, the whole
// markup of an element that holds elements, and the empty text for no element.
class XmlText {
public:
    XmlText() = delete;

    static std::string of(rt::XmlElement const* element);
    static std::string attribute(rt::XmlElement const& element, std::string_view name);
    // The element written back as markup (attributes and text escaped).
    static std::string markup(rt::XmlElement const& element);
    static std::string escape(std::string_view text);
};

}
