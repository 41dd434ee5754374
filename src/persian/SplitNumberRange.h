#pragma once

#include <string>
#include <string_view>

#include "platform/core/Value.h"

namespace app {

struct SplitOptions {
    bool reverse { false };
};

// Groups the characters of a value's text, as in 1,234,567 for prices.
class SplitNumberRange {
public:
    static constexpr std::string_view LEFT = "LEFT";
    static constexpr std::string_view RIGHT = "RIGHT";

    // Groups are counted from the right end with RIGHT and from the left end with LEFT. Any other
    // direction, or a group size below 1, leaves the text whole.
    // The value is taken by its text (numbers by the number-to-text rule).
    static std::string split(rt::Value const& value, int groupSize, std::string_view separator,
        std::string_view direction, SplitOptions options = {});
};

}
