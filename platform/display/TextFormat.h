#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rt {

enum class TextAlign {
    Left,
    Right,
    Center,
    Justify,
};

// Character and paragraph format of text in a field. An unset member means "not given":
// applying a format changes only what it sets, and the format of a range leaves unset what
// differs inside the range.
struct TextFormat {
    std::optional<std::string> font {};
    std::optional<double> size {};
    std::optional<std::uint32_t> color {};
    std::optional<bool> bold {};
    std::optional<bool> italic {};
    std::optional<bool> underline {};
    std::optional<std::string> url {};
    std::optional<std::string> target {};
    std::optional<TextAlign> align {};
    std::optional<double> leading {};

    // The format a new field starts with.
    static TextFormat defaults();

    // Members set in `other` replace those here.
    void apply(TextFormat const& other);
    // Keeps only the members that agree with `other`.
    void intersect(TextFormat const& other);

    bool operator==(TextFormat const&) const = default;
};

std::optional<TextAlign> textAlignFromName(std::string_view);
std::string textAlignName(TextAlign);

}
