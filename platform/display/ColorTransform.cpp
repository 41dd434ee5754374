/*
 * Stores a colour as channel offsets, reads it back, and folds two transforms into one.
 */
#include "platform/display/ColorTransform.h"

namespace rt {

void ColorTransform::setColor(uint32_t rgb)
{
    // Alpha's multiplier and offset stay as they were, so a tinted object keeps its transparency.
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
}

uint32_t ColorTransform::color() const
{
    // Drops the fraction and keeps the low eight bits, so offsets wrap rather than clamp: 256
    // reads as 0 and -1 as 255.
    auto channel = [](double offset) { return static_cast<uint32_t>(static_cast<int>(offset) & 0xFF); };
    return channel(redOffset) << 16 | channel(greenOffset) << 8 | channel(blueOffset);
}

ColorTransform ColorTransform::concatenated(ColorTransform const& inner) const
{
    ColorTransform result;
    result.redMultiplier = redMultiplier * inner.redMultiplier;
    result.greenMultiplier = greenMultiplier * inner.greenMultiplier;
    result.blueMultiplier = blueMultiplier * inner.blueMultiplier;
    result.alphaMultiplier = alphaMultiplier * inner.alphaMultiplier;
    // The inner offset passes through this multiplier: offset 10 and multiplier 0.5 over an inner
    // offset of 40 give 30.
    result.redOffset = redOffset + redMultiplier * inner.redOffset;
    result.greenOffset = greenOffset + greenMultiplier * inner.greenOffset;
    result.blueOffset = blueOffset + blueMultiplier * inner.blueOffset;
    result.alphaOffset = alphaOffset + alphaMultiplier * inner.alphaOffset;
    return result;
}

}
