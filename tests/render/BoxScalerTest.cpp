/*
 * Holds the box scaler to Cairo's own output. Generated pictures are painted or copied once by
 * Cairo and once by the scaler, and the two results are compared channel by channel: no channel
 * may differ by more than 1, and only few pixels may differ at all. Pictures are built from their
 * kind and size alone, so both sides start from the same pixels. The last test covers the
 * transforms and sizes the scaler must decline, where it reports false or null instead of drawing.
 */
#include "platform/render/BoxScaler.h"

#include "platform/render/BitmapSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

using namespace rt;

namespace {

// Noise makes every misplaced sample visible, the gradient shows drift over smooth areas, and the
// transparent edges test weighting where alpha changes.
enum class Picture {
    Noise,
    Gradient,
    TransparentEdges,
};

std::string describe(Picture picture)
{
    switch (picture) {
    case Picture::Noise:
        return "noise";
    case Picture::Gradient:
        return "gradient";
    case Picture::TransparentEdges:
        return "transparent edges";
    }
    // Reached only by a value outside the enum; running off the end of the function would be
    // undefined.
    return "";
}

std::uint32_t premultiplied(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100. A full
    // channel of 255 gives exactly the alpha, so no channel ever exceeds it, as premultiplied
    // pixels require.
    auto times = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (times(r) << 16) | (times(g) << 8) | times(b);
}

// Premultiplied pixels straight into the buffer, as decoded pictures hold them.
std::shared_ptr<BitmapData> makePicture(Picture kind, int width, int height, bool opaque)
{
    auto picture = BitmapData::create(width, height, { .transparent = !opaque, .fillColor = 0 }).value();
    // Seeded by the size alone, so a failing case fails again with the same pixels.
    std::mt19937 random(width * 7919 + height);
    std::uint32_t* pixels = picture->data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = 0;
            if (kind == Picture::Noise) {
                std::uint32_t const a = opaque ? 255 : random() % 256;
                // The order in which the arguments draw their numbers is unspecified, so the noise
                // may differ between compilers. Both painters are given the same picture, so the
                // comparison does not depend on it.
                pixel = premultiplied(a, random() % 256, random() % 256, random() % 256);
            } else {
                // The divisor is at least 1, so a picture one pixel wide or high does not divide
                // by zero.
                std::uint32_t const r = 255 * x / std::max(1, width - 1);
                std::uint32_t const g = 255 * y / std::max(1, height - 1);
                // Wraps at 256, which puts sharp jumps in blue between the smooth red and green.
                std::uint32_t const b = (x * y) % 256;
                std::uint32_t a = 255;
                if (kind == Picture::TransparentEdges && !opaque) {
                    // Distance to the nearest border: 0 to 2 is clear, 3 to 7 climbs from 40 to
                    // 200 in steps of 40, and from 8 on the picture is opaque.
                    int const edge = std::min({ x, y, width - 1 - x, height - 1 - y });
                    a = edge < 3 ? 0 : edge < 8 ? 40 * (edge - 2) : 255;
                }
                pixel = premultiplied(a, r, g, b);
            }
            // Rows lie directly behind one another, width pixels each, without padding.
            pixels[static_cast<std::ptrdiff_t>(y) * width + x] = opaque ? (pixel | 0xFF000000) : pixel;
        }
    }
    // The pixels were written through data() and not through the setters, so the change is
    // announced by hand.
    picture->touch();
    return picture;
}

// The second field counts pixels, not channels, and only those whose largest channel difference is
// exactly 1. Anything worse shows in the first field.
struct Difference {
    int largest = 0;
    int offByOne = 0;
};

// Channel differences of two buffers; an opaque buffer's alpha byte is not compared.
Difference compare(BitmapData const& expected, BitmapData const& actual)
{
    Difference difference;
    std::uint32_t const mask = expected.isTransparent() ? 0xFFFFFFFF : 0x00FFFFFF;
    // The size comes from the expected buffer alone; the other must be at least as large or it is
    // read past its end.
    for (int i = 0; i < expected.width() * expected.height(); ++i) {
        std::uint32_t const a = expected.data()[i] & mask;
        std::uint32_t const b = actual.data()[i] & mask;
        int largest = 0;
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        difference.largest = std::max(difference.largest, largest);
        difference.offByOne += largest == 1;
    }
    return difference;
}

// The position is in target pixels and is not scaled. Alpha and clip come last so that most cases
// can leave them out; a case with a clip has to spell out its alpha.
struct PaintCase {
    Picture picture;
    bool opaque;
    int sourceWidth;
    int sourceHeight;
    double scaleX;
    double scaleY;
    double x;
    double y;
    double alpha = 1;
    // A whole-pixel clip (a band of a banded sizing), or a fractional one; none when empty.
    double clip[4] = { 0, 0, 0, 0 };
};

void setUp(cairo_t* cr, PaintCase const& c)
{
    // A clip width of 0 stands for no clip. The rectangle is set before the matrix, so it is in
    // target pixels; after it, the clip would be scaled and moved with the picture.
    if (c.clip[2] > 0) {
        cairo_rectangle(cr, c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
        cairo_clip(cr);
    }
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, c.scaleX, 0, 0, c.scaleY, c.x, c.y);
    cairo_set_matrix(cr, &matrix);
}

// The same paint by Cairo and by the scaler, onto a target with a background.
void expectCairosPixels(PaintCase const& c, int targetWidth, int targetHeight)
{
    SCOPED_TRACE(describe(c.picture) + (c.opaque ? " opaque " : " ") + std::to_string(c.sourceWidth) + "x"
        + std::to_string(c.sourceHeight) + " scale " + std::to_string(c.scaleX) + ","
        + std::to_string(c.scaleY) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    auto picture = makePicture(c.picture, c.sourceWidth, c.sourceHeight, c.opaque);
    // A gradient is opaque whatever the last argument, but this keeps the buffer's alpha channel,
    // so the comparison checks alpha too.
    auto background = makePicture(Picture::Gradient, targetWidth, targetHeight, false);
    auto expected = background->clone();
    auto actual = background->clone();
    {
        // The block ends the surfaces before the buffers they draw into are compared.
        BitmapSurface surface(*expected, BitmapSurface::Use::Draw);
        BitmapSurface source(*picture);
        cairo_t* cr = cairo_create(surface.surface());
        setUp(cr, c);
        // Cairo ties a source to the matrix in force when it is set, so the transform has to be in
        // place by now. The filter belongs to the pattern made here and can only be set
        // afterwards.
        cairo_set_source_surface(cr, source.surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint_with_alpha(cr, c.alpha);
        cairo_destroy(cr);
    }
    {
        BitmapSurface surface(*actual, BitmapSurface::Use::Draw);
        cairo_t* cr = cairo_create(surface.surface());
        setUp(cr, c);
        // The result matters as much as the pixels: false would mean that the scaler had declined
        // a case it is meant to handle.
        ASSERT_TRUE(BoxScaler::paint(cr, *picture, c.alpha));
        cairo_destroy(cr);
    }
    Difference const difference = compare(*expected, *actual);
    EXPECT_LE(difference.largest, 1);
    // Only Pixman's rounding of each weight product may differ: a stray sample would move many.
    EXPECT_LT(difference.offByOne, targetWidth * targetHeight / 50);
}

}

TEST(BoxScaler, paintsWhatCairosGoodFilterPaints)
{
    // The cases cover positions between pixels, a picture running off the left edge, and shrinking
    // to a twentieth. A half is taken here because it stands between pixels, and 0.7 by 0.9
    // because one side is below three quarters. The last two add a band of rows 20 to 36 and a
    // clip with soft edges.
    PaintCase const cases[] = {
        { Picture::Noise, false, 400, 300, 0.56, 0.56, 0, 0 },
        { Picture::Gradient, true, 400, 300, 0.56, 0.56, 3.25, 7.5 },
        { Picture::TransparentEdges, false, 120, 90, 0.74, 0.74, 10.3, 4.7 },
        { Picture::Noise, true, 200, 160, 0.5, 0.5, -20.6, 11.1 },
        { Picture::Gradient, false, 300, 200, 0.33, 0.41, 0.125, 0.875 },
        { Picture::Noise, false, 640, 480, 0.1, 0.1, 5.5, 5.5 },
        { Picture::TransparentEdges, true, 800, 600, 0.05, 0.05, 1.9, 2.2 },
        { Picture::Noise, false, 160, 120, 0.7, 0.9, 4.4, 1.6 },
        { Picture::Gradient, false, 400, 300, 0.56, 0.56, 2.3, 1.7, 0.5 },
        { Picture::Noise, true, 400, 300, 0.3, 0.3, 0, 0, 1, { 0, 20, 200, 17 } },
        { Picture::TransparentEdges, false, 400, 300, 0.45, 0.45, 0.6, 0.2, 0.8, { 10.5, 12.25, 90, 40.5 } },
    };
    // The target has 49,400 pixels, so fewer than 988 of them may be off by one.
    for (PaintCase const& c : cases)
        expectCairosPixels(c, 260, 190);
}

namespace {

// Gives the target size in whole pixels instead of a scale, so the two directions can shrink by
// slightly different amounts, as in 250 x 250 to 12 x 13.
struct CopyCase {
    Picture picture;
    bool opaque;
    int sourceWidth;
    int sourceHeight;
    int width;
    int height;
};

// Brings an image surface into a buffer that compare() can read. The opaque flag decides whether
// alpha is compared later. The surface stays the caller's to destroy.
std::shared_ptr<BitmapData> pixelsOf(cairo_surface_t* surface, bool opaque)
{
    int const width = cairo_image_surface_get_width(surface);
    int const height = cairo_image_surface_get_height(surface);
    auto pixels = BitmapData::create(width, height, { .transparent = !opaque, .fillColor = 0 }).value();
    for (int y = 0; y < height; ++y) {
        // The stride counts bytes and may include padding, so it is added to the byte pointer
        // before the cast; the buffer's own rows are packed.
        auto const* row = reinterpret_cast<std::uint32_t const*>(
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
        std::copy(row, row + width, pixels->data() + static_cast<std::ptrdiff_t>(y) * width);
    }
    return pixels;
}

}

TEST(BoxScaler, makesTheCopiesCairoMakesWithPaddedEdges)
{
    CopyCase const cases[] = {
        { Picture::Noise, true, 400, 300, 224, 168 },
        { Picture::Gradient, true, 1024, 768, 300, 225 },
        { Picture::TransparentEdges, false, 96, 72, 71, 53 },
        { Picture::Noise, false, 640, 480, 32, 24 },
        { Picture::Gradient, false, 333, 201, 100, 180 },
        { Picture::Noise, true, 250, 250, 12, 13 },
    };
    for (CopyCase const& c : cases) {
        SCOPED_TRACE(describe(c.picture) + " " + std::to_string(c.sourceWidth) + "x"
            + std::to_string(c.sourceHeight) + " to " + std::to_string(c.width) + "x"
            + std::to_string(c.height));
        auto picture = makePicture(c.picture, c.sourceWidth, c.sourceHeight, c.opaque);
        cairo_surface_t* expected = BoxScaler::cairoScaledCopy(*picture, c.width, c.height, true);
        cairo_surface_t* actual = BoxScaler::scaledCopy(*picture, c.width, c.height);
        // Null means the scaler declined the size, and there would be nothing to compare.
        ASSERT_NE(actual, nullptr);
        Difference const difference = compare(*pixelsOf(expected, c.opaque), *pixelsOf(actual, c.opaque));
        EXPECT_LE(difference.largest, 1);
        // The allowance shrinks with the copy: 752 for 224 x 168, but only 3 for 12 x 13, so at
        // most two pixels there.
        EXPECT_LT(difference.offByOne, c.width * c.height / 50);
        cairo_surface_destroy(expected);
        cairo_surface_destroy(actual);
    }
}

// A decoded photo is a transparent buffer without a clear pixel: its copies, shrunk or grown, are
// opaque (a plain copy to lay) with the very pixels the copies of an opaque buffer get.
TEST(BoxScaler, copiesOfAPictureWithoutClearPixelsAreOpaque)
{
    auto const opaque = makePicture(Picture::Noise, 400, 300, true);
    auto photo = BitmapData::create(400, 300, { .transparent = true, .fillColor = 0 }).value();
    photo->copyPixels(*opaque, opaque->rect(), 0, 0);
    auto partlyClear = photo->clone();
    // One half clear corner pixel among 120,000 is enough to make the copies keep their alpha.
    partlyClear->setPixel32(0, 0, 0x80FFFFFF);
    struct Copy {
        char const* what;
        int width;
        // A plain function pointer will do because the lambdas below capture nothing.
        cairo_surface_t* (*make)(BitmapData const&, int, int);
    };
    Copy const copies[] = {
        { "shrunk", 224, [](BitmapData const& p, int w, int h) { return BoxScaler::scaledCopy(p, w, h); } },
        { "grown", 560,
            [](BitmapData const& p, int w, int h) { return BoxScaler::cairoScaledCopy(p, w, h, true); } },
    };
    for (Copy const& copy : copies) {
        SCOPED_TRACE(copy.what);
        // Keeps the 4 to 3 shape of the source: 224 x 168 and 560 x 420.
        int const height = copy.width * 3 / 4;
        cairo_surface_t* fromOpaque = copy.make(*opaque, copy.width, height);
        cairo_surface_t* fromPhoto = copy.make(*photo, copy.width, height);
        cairo_surface_t* fromPartlyClear = copy.make(*partlyClear, copy.width, height);
        ASSERT_NE(fromPhoto, nullptr);
        EXPECT_EQ(cairo_image_surface_get_format(fromPhoto), CAIRO_FORMAT_RGB24);
        EXPECT_EQ(cairo_image_surface_get_format(fromPartlyClear), CAIRO_FORMAT_ARGB32);
        // Read as opaque because the fourth byte of an RGB24 pixel is unused and may hold
        // anything. Both copies take the same route, so not even a difference of 1 is allowed.
        Difference const difference = compare(*pixelsOf(fromOpaque, true), *pixelsOf(fromPhoto, true));
        EXPECT_EQ(difference.largest, 0);
        for (cairo_surface_t* surface : { fromOpaque, fromPhoto, fromPartlyClear })
            cairo_surface_destroy(surface);
    }
}

TEST(BoxScaler, leavesToCairoWhatItDrawsOtherwise)
{
    auto picture = makePicture(Picture::Noise, 100, 80, false);
    struct Case {
        char const* what;
        cairo_matrix_t matrix;
    };
    // The matrix lists xx, yx, xy, yy, x0, y0. Here both scales are above three quarters, unlike
    // the accepted 0.7 by 0.9, and the half stands on a whole pixel, unlike the accepted one at
    // -20.6.
    Case const cases[] = {
        { "exactly a half at a whole pixel", { 0.5, 0, 0, 0.5, 3, 4 } },
        { "above three quarters", { 0.8, 0, 0, 0.9, 0.5, 0.5 } },
        { "an enlargement", { 1.5, 0, 0, 0.5, 0, 0 } },
        { "a flip", { -0.5, 0, 0, 0.5, 60, 0 } },
        { "a turn", { 0.3, 0.3, -0.3, 0.3, 40, 0 } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        auto target = BitmapData::create(80, 80, { .transparent = true, .fillColor = 0 }).value();
        BitmapSurface surface(*target, BitmapSurface::Use::Draw);
        cairo_t* cr = cairo_create(surface.surface());
        cairo_set_matrix(cr, &c.matrix);
        EXPECT_FALSE(BoxScaler::paint(cr, *picture, 1));
        cairo_destroy(cr);
        EXPECT_EQ(target->data()[40 * 80 + 20], 0u) << "nothing drawn";
    }
    EXPECT_EQ(BoxScaler::scaledCopy(*picture, 50, 40), nullptr) << "a half, as Cairo draws it bilinear";
    // One column less makes the width 0.49, and although the height is still exactly a half, the
    // scaler takes it.
    cairo_surface_t* copy = BoxScaler::scaledCopy(*picture, 49, 40);
    EXPECT_NE(copy, nullptr);
    cairo_surface_destroy(copy);
}
