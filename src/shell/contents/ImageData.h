#pragma once

#include "platform/core/Number.h"
#include "platform/core/Object.h"
#include "platform/io/XmlElement.h"

#include <memory>
#include <optional>
#include <string>

namespace rt {
class Sprite;
}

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

    // A copy with a holder of its own.
    ImageData clone() const;
    std::string exportElement() const;
    // Empties this record's holder, starts loading the picture at targURL (a web address, or
    // a file of the app folder) into it and returns the holder at once. The bytes are decoded
    // as a picture only; a failed load leaves the holder empty and traces the target.
    std::shared_ptr<rt::Sprite> loadTarget();

private:
    struct Load;
    std::shared_ptr<Load> m_load;
};

}
