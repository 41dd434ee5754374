#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The app's Base64 of a text: one byte per character (the low eight bits of its code point),
// standard alphabet with padding, a line break after every 76 output characters.
class Base64 {
public:
    Base64() = delete;

    static constexpr std::size_t lineLength = 76;

    static std::string Encode(std::optional<std::string_view> text);
};

}
