#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Standard Base64 with padding. Decoding accepts missing padding and skips ASCII white space;
// any other character outside the alphabet makes the text invalid.
class Base64 {
public:
    static std::string encode(std::span<std::uint8_t const> bytes);
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
};

}
