#pragma once

#include <string_view>
#include <vector>

namespace app {

// The pieces between separators, empty ones included: "a,,b" gives "a", "", "b" and "" gives
// one empty piece. The pieces view `text`.
std::vector<std::string_view> splitAt(std::string_view text, char separator);

}
