#pragma once

#include "platform/display/BitmapData.h"

#include <cairo.h>

namespace rt {

// A Cairo image surface over a pixel buffer's own memory. As a drawing target it marks the
// buffer changed when it ends.
class BitmapSurface {
public:
    enum class Use {
        Read,
        Draw,
    };

    explicit BitmapSurface(BitmapData const& source);
    BitmapSurface(BitmapData& target, Use);
    ~BitmapSurface();
    BitmapSurface(BitmapSurface const&) = delete;
    BitmapSurface& operator=(BitmapSurface const&) = delete;

    cairo_surface_t* surface() const { return m_surface; }

private:
    BitmapData* m_target = nullptr;
    cairo_surface_t* m_surface = nullptr;
};

}
