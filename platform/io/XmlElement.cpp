/*
 * Looks up attributes and direct children by exact, case-sensitive name with linear scans, the
 * first match winning for single lookups.
 */
#include "platform/io/XmlElement.h"

namespace rt {

std::optional<std::string_view> XmlElement::attribute(std::string_view key) const
{
    for (auto const& [attributeName, value] : attributes) {
        if (attributeName == key)
            return value;
    }
    return std::nullopt;
}

// The pointer leads into `children`, so it holds only while this element lives and that vector is
// unchanged.
XmlElement const* XmlElement::child(std::string_view childName) const
{
    for (auto const& element : children) {
        if (element.name == childName)
            return &element;
    }
    return nullptr;
}

std::vector<XmlElement const*> XmlElement::childrenNamed(std::string_view childName) const
{
    std::vector<XmlElement const*> found;
    for (auto const& element : children) {
        if (element.name == childName)
            found.push_back(&element);
    }
    return found;
}

}
