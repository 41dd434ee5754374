#pragma once

#include <string>
#include <string_view>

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
    static std::string split(std::string_view text, int groupSize, std::string_view separator,
        std::string_view direction, SplitOptions options = {});
};

}
