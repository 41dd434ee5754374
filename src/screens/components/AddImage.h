#pragma once

#include "src/screens/components/ComponentManager.h"

#include <memory>
#include <vector>

namespace rt {
class BitmapData;
}

namespace app {

// The photos' field of the form: turns the photos into Base64 texts of quality-100 JPEGs for
// `Pic`. The texts go into the record alone, made when the form sends, so the store never
// holds them.
class AddImage : public ComponentManager {
public:
    static constexpr int jpegQuality = 100;

    AddImage();

    // Writes `Pic` with one text per photo, in order, then sends "BASE64_COMPELETED" on itself.
    void add(std::vector<std::shared_ptr<rt::BitmapData>> const& list);

    static std::string encode(rt::BitmapData const& photo);
};

}
