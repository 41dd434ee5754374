#pragma once

#include "platform/core/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The text form of a store's values: JSON in which values JSON cannot hold (undefined,
// dates, bytes, NaN and the infinities) are tagged objects whose one key begins with a
// NUL character; plain keys that begin with NUL get one more. Instances are written as their
// JSON (a class-free copy), so every kind but instances reads back exactly.
class StoreFormat {
public:
    static std::string encode(ValueObject const& values);
    // nullopt for text that is not a store (corrupt or truncated).
    static std::optional<ValueObject> decode(std::string_view text);
};

}
