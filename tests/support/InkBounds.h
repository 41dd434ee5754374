#pragma once

#include "platform/display/BitmapData.h"

#include <algorithm>
#include <optional>

namespace rt::test {

// Pixels of text and caret: green below 100 (white paper, grey borders and the blue border of
// a focused overlay are lighter).
inline bool isInk(std::uint32_t rgb) { return ((rgb >> 8) & 0xFF) < 100; }

// The box around the ink of a frame inside an area, edges included.
struct InkBounds {
    int left;
    int top;
    int right;
    int bottom;

    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

inline std::optional<InkBounds> inkBounds(BitmapData const& frame, PixelRect area)
{
    std::optional<InkBounds> ink;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (!isInk(frame.pixel(x, y)))
                continue;
            if (!ink)
                ink = InkBounds { x, y, x, y };
            ink->left = std::min(ink->left, x);
            ink->right = std::max(ink->right, x);
            ink->top = std::min(ink->top, y);
            ink->bottom = std::max(ink->bottom, y);
        }
    }
    return ink;
}

// The column of an area with the longest unbroken run of ink, when that run is at least
// `minimumRun` pixels: a caret makes one, letters seldom do.
inline std::optional<int> tallestInkColumn(BitmapData const& frame, PixelRect area, int minimumRun)
{
    std::optional<int> column;
    int longest = minimumRun - 1;
    for (int x = area.x; x < area.x + area.width; ++x) {
        int run = 0;
        for (int y = area.y; y < area.y + area.height; ++y) {
            run = isInk(frame.pixel(x, y)) ? run + 1 : 0;
            if (run > longest) {
                longest = run;
                column = x;
            }
        }
    }
    return column;
}

}
