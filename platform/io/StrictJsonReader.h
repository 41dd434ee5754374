#pragma once

#include "platform/core/Value.h"

#include <optional>
#include <string_view>

namespace rt {

// A fast reader for the JSON that stores are written in: strict JSON in well-formed UTF-8,
// surrogate escapes in pairs, short numbers within the double range. It gives what
// Value::fromJson gives for such text, several times faster, and nullopt for anything else
// (malformed or unusual text), which the caller then hands to Value::fromJson.
class StrictJsonReader {
public:
    static std::optional<Value> read(std::string_view text);
};

}
