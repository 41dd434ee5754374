#pragma once

#include "platform/core/Number.h"
#include "platform/core/Object.h"
#include "platform/io/XmlElement.h"

#include <optional>
#include <string>

namespace app {

// One picture of a page: its caption, address, size and place (not a number when unset).
class ImageData : public rt::Object {
public:
    ImageData() = default;
    explicit ImageData(rt::XmlElement const& element);

    std::string text {};
    // None for a record made in code, the empty text for an img element without targ.
    std::optional<std::string> targURL {};
    double width = rt::NaN;
    double height = rt::NaN;
    double x = rt::NaN;
    double y = rt::NaN;

    ImageData clone() const { return *this; }
    std::string exportElement() const;
};

}
