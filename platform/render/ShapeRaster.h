#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace rt {

// A vector drawing rasterized once at one scale and kept as runs of pixels on each row: one
// opaque colour, opaque pixels to copy, or pixels to blend (clear ones are skipped). Laid on
// an opaque buffer at whole pixels it costs little more than filling its opaque part, where
// drawing it again costs a scan conversion of every edge; all rows of a list share one.
class ShapeRaster {
public:
    // The drawing at `scaleX` by `scaleY` pixels a unit; `reach` is how far its strokes draw
    // past Graphics::bounds, in its units. Null when nothing shows or it would take more
    // than `maxPixels`.
    static std::unique_ptr<ShapeRaster> rasterize(
        Graphics const&, double scaleX, double scaleY, double reach, std::int64_t maxPixels);
    ~ShapeRaster();
    ShapeRaster(ShapeRaster const&) = delete;
    ShapeRaster& operator=(ShapeRaster const&) = delete;

    // The raster's box in pixels, from the drawing's origin.
    PixelRect box() const { return m_box; }
    std::int64_t pixelCount() const { return static_cast<std::int64_t>(m_box.width) * m_box.height; }
    // The longest stretch of a row (from, one past to) the raster covers with opaque pixels.
    std::pair<int, int> opaqueSpan(int row) const { return m_opaque[static_cast<std::size_t>(row)]; }

    // Lays the drawing with its origin at pixel (x, y) on opaque pixels of `stride` pixels a
    // row, only inside `clip`, as Cairo's OVER would.
    void blit(std::uint32_t* pixels, int stride, PixelRect const& clip, int x, int y) const;

private:
    enum class Kind : std::uint8_t {
        Fill,
        Copy,
        Blend,
    };
    struct Run {
        int x;
        int length;
        Kind kind;
        std::uint32_t color;
    };

    ShapeRaster(cairo_surface_t*, PixelRect box);
    void findRuns();
    std::pair<int, int> longestOpaqueStretch(std::size_t begin, std::size_t end) const;
    std::uint32_t const* row(int y) const;

    cairo_surface_t* m_surface;
    PixelRect m_box;
    std::vector<Run> m_runs;
    // Where each row's runs begin in m_runs, and one past the last row's.
    std::vector<std::size_t> m_rowStarts;
    std::vector<std::pair<int, int>> m_opaque;
};

}
