#pragma once

#include <string>
#include <string_view>

namespace app {

// Joins lam and alef into their ligatures in shaped text that is already in visual order,
// where the alef stands to the left of its lam.
class UnicodeLaCorrector {
public:
    static std::u32string laCorrection(std::u32string_view text);
    static std::string laCorrection(std::string_view text);
    static void correctInPlace(std::u32string& text);
};

}
