#pragma once

#include "platform/display/Graphics.h"

#include <cairo.h>

namespace rt {

// Replays a shape's drawing commands on a Cairo context whose matrix is already the shape's.
class GraphicsPainter {
public:
    struct Options {
        double alpha = 1;
        // Masks clip by coverage: fills count as opaque whatever their alpha.
        bool isMask = false;
    };

    static void paint(cairo_t*, Graphics const&, Options);
};

}
