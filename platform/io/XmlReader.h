#pragma once

#include "platform/core/Result.h"
#include "platform/io/XmlElement.h"

#include <string>
#include <string_view>

namespace rt {

struct XmlError {
    std::string message {};
    std::size_t offset = 0;
};

// Reads UTF-8 XML text (a byte-order mark is accepted) into a tree of elements. Comments,
// processing instructions and white space between elements are dropped.
class XmlReader {
public:
    static constexpr std::size_t maxDepth = 256;
    static Result<XmlElement, XmlError> parse(std::string_view text);
};

}
