#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Brings JSON text to what a strict parser reads as the script engine's JSON.parse does: a
// lone surrogate escape becomes "\uFFFD", an invalid UTF-8 byte inside a string becomes
// U+FFFD, and a number too large for a double is rewritten to a marker token that
// infinityOf() turns into the infinity of its sign. One linear pass.
class JsonText {
public:
    // The rewritten text, or nullopt when the text needs no change.
    static std::optional<std::string> asScriptReads(std::string_view text);
    // The infinity a number token written by asScriptReads stands for.
    static std::optional<double> infinityOf(std::string_view numberToken);
};

}
