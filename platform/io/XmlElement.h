#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

// One element of a read XML document: attributes and children in document order, and the
// element's own text with white space trimmed at both ends.
struct XmlElement {
    std::string name {};
    std::vector<std::pair<std::string, std::string>> attributes {};
    std::string text {};
    std::vector<XmlElement> children {};

    std::optional<std::string_view> attribute(std::string_view key) const;
    XmlElement const* child(std::string_view childName) const;
    std::vector<XmlElement const*> childrenNamed(std::string_view childName) const;
};

}
