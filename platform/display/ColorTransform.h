#pragma once

#include <cstdint>

namespace rt {

// Per-channel multiply-then-add applied to colours when drawing.
class ColorTransform {
public:
    // Sets every multiplier but alpha's to 0 and the offsets to the RGB colour.
    void setColor(uint32_t rgb);
    uint32_t color() const;
    // This transform applied after `inner`.
    ColorTransform concatenated(ColorTransform const& inner) const;

    bool operator==(ColorTransform const&) const = default;

    double redMultiplier { 1 };
    double greenMultiplier { 1 };
    double blueMultiplier { 1 };
    double alphaMultiplier { 1 };
    double redOffset { 0 };
    double greenOffset { 0 };
    double blueOffset { 0 };
    double alphaOffset { 0 };
};

}
