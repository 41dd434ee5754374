#pragma once

#include "platform/display/BitmapData.h"

#include <cstdint>
#include <vector>

namespace rt {

// The background of a frame kept from the frame before, laid only where this frame draws
// nothing opaque over it: each line gets it just before anything first draws on a part of
// the line (the hull of what has drawn there so far), except where the caller covers the
// pixels opaque anyway; what nothing drew on gets it at the end.
class FrameBackground {
public:
    void start(BitmapData& frame, std::uint32_t argb);
    // Lays the background on the pixels of `box` nothing has drawn on yet this frame.
    void prepare(PixelRect const& box);
    // As prepare on one line, except the pixels from `coveredFrom` to `coveredTo`, which the
    // caller overwrites with opaque ones.
    void prepareLine(int y, int from, int to, int coveredFrom, int coveredTo);
    // Lays the background on every pixel nothing drew on.
    void finish();
    // Lays the background into pixels of the frame's size (a copy of it) wherever nothing has
    // drawn on the frame yet.
    void layUndrawn(std::uint32_t* pixels) const;

private:
    struct Span {
        int from = 0;
        int to = 0;
    };

    void lay(std::uint32_t* line, int from, int to, int coveredFrom, int coveredTo) const;

    BitmapData* m_frame = nullptr;
    std::uint32_t m_color = 0;
    std::vector<Span> m_drawn;
};

}
