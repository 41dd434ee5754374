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
    // One piece of mixed content: a run of text (trimmed, never empty) or a child element.
    struct Piece {
        std::string text {};
        std::optional<std::size_t> child {}; // index into children
    };

    std::string name {};
    std::vector<std::pair<std::string, std::string>> attributes {};
    std::string text {};
    std::vector<XmlElement> children {};
    // Text runs and children in document order; runs of white space only are left out.
    std::vector<Piece> content {};

    std::optional<std::string_view> attribute(std::string_view key) const;
    XmlElement const* child(std::string_view childName) const;
    std::vector<XmlElement const*> childrenNamed(std::string_view childName) const;
};

}
