#pragma once

#include "platform/display/BitmapData.h"

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace rt {

// Cairo's smooth downscale (CAIRO_FILTER_GOOD below three quarters of the size: a box filter
// sampled at 2^n phases, which Pixman runs as one two-dimensional sum a pixel) done in two
// passes, columns then rows. It places its samples exactly as Cairo and Pixman do, so its pixels
// are Cairo's within one step a channel, at a fraction of the cost. Axis-aligned downscales only.
class BoxScaler {
public:
    enum class Extend {
        None, // transparent outside the picture
        Pad, // the edge pixels repeat outward
    };

    // Whole target pixels.
    struct Box {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;

        bool isEmpty() const { return width <= 0 || height <= 0; }
        Box intersection(Box const&) const;
        bool operator==(Box const&) const = default;
    };

    // Whether Cairo samples through `toSource` (target pixels to picture pixels, as Cairo keeps a
    // pattern's matrix) with its box filter, and this class covers the case: an axis-aligned
    // scale shrinking on both axes that Cairo does not leave to its bilinear filter (three
    // quarters or more on both axes, or exactly a half at whole-pixel offsets).
    static bool handles(cairo_matrix_t const& toSource);
    // The target pixels a picture of this size reaches with transparent edges (Cairo's extents
    // for the pattern).
    static Box reach(cairo_matrix_t const& toSource, int sourceWidth, int sourceHeight);

    // Paints `picture` smoothed through the matrix of `cr`, OVER with `alpha`, under its clip,
    // transparent outside, as a Cairo paint of the picture does. False when Cairo's own path
    // should draw it (see `handles`), with nothing drawn.
    static bool paint(cairo_t* cr, BitmapData const& picture, double alpha);
    // The picture smoothed to width by height pixels with padded edges (as a Cairo paint with
    // EXTEND_PAD and OPERATOR_SOURCE onto a new surface makes it), or null when Cairo's own path
    // should make it.
    static cairo_surface_t* scaledCopy(BitmapData const& picture, int width, int height);
    // Cairo's own copy of that kind, smoothed or nearest: what `scaledCopy` stands in for.
    static cairo_surface_t* cairoScaledCopy(BitmapData const& picture, int width, int height, bool smoothing);

    // Samples a picture for the target pixels of `box`, which is what Cairo composites: the target's
    // clipped extents, cut to `reach` with Extend::None.
    BoxScaler(cairo_matrix_t const& toSource, Extend, int sourceWidth, int sourceHeight, Box box);

    // Writes the box's pixels (premultiplied ARGB, `box.width` a row, `outStride` pixels apart)
    // from premultiplied pixels `sourceStride` pixels a row; an opaque source reads as alpha 255.
    void scale(
        std::uint32_t const* source, int sourceStride, bool opaque, std::uint32_t* out, int outStride) const;

private:
    struct Tap {
        int index;
        float weight; // 16.16, exact in a float
    };
    // The source pixels and weights of each target pixel along one axis.
    struct Axis {
        std::vector<int> firstTap; // one more than the target pixels
        std::vector<Tap> taps;
    };

    static Axis sampleAxis(
        double scale, std::int64_t step, std::int64_t origin, int start, int count, int sourceSize, Extend);

    Box m_box;
    int m_sourceWidth;
    bool m_isValid = true;
    Axis m_columns;
    Axis m_rows;
};

}
