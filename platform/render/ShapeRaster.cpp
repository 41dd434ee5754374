/*
 * Rasterizes a vector drawing once through Cairo, then replays its pixels onto an opaque buffer
 * without Cairo. `rasterize` sizes a box around the scaled drawing, paints into a new surface and
 * has `findRuns` sort each row into runs before handing the raster out. `blit` walks those runs,
 * clipped, and reads the same surface for copied and blended pixels. Neither changes after that,
 * so one raster can be laid at many positions.
 */
#include "platform/render/ShapeRaster.h"

#include "platform/render/GraphicsPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt {

namespace {

    // Room for antialiased edges around the drawing's box.
    constexpr int s_margin = 2;
    // Opaque pixels of one colour shorter than this are copied with their neighbours.
    constexpr int s_shortestFill = 16;

    // Pixman's x * a / 255, rounded as its compositing rounds.
    std::uint32_t scaled(std::uint32_t x, std::uint32_t a)
    {
        // Adding t >> 8 before the last shift divides by 255 instead of 256: 200 at alpha 127
        // gives 25528, then 25627 >> 8 = 100, the rounded 99.6.
        std::uint32_t t = x * a + 0x80;
        return (t + (t >> 8)) >> 8;
    }

    // A premultiplied pixel over an opaque one.
    std::uint32_t over(std::uint32_t source, std::uint32_t below)
    {
        // The source channels already carry their alpha, so only the pixel below is scaled.
        // Half-opaque red 0x80800000 over white leaves a rest of 127 and gives 0xFFFF7F7F.
        std::uint32_t const rest = 255 - (source >> 24);
        std::uint32_t result = 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8) {
            std::uint32_t const channel = ((source >> shift) & 0xFF) + scaled((below >> shift) & 0xFF, rest);
            result |= std::min<std::uint32_t>(channel, 255) << shift;
        }
        return result;
    }

}

std::unique_ptr<ShapeRaster> ShapeRaster::rasterize(
    Graphics const& graphics, double scaleX, double scaleY, double reach, std::int64_t maxPixels)
{
    Rectangle const bounds = graphics.bounds();
    // The form !(scale > 0) turns away NaN along with zero and negative scales.
    if (graphics.isEmpty() || bounds.isEmpty() || !(scaleX > 0) || !(scaleY > 0))
        return nullptr;
    // Edges round outward to whole pixels, then gain the margin: x = 10 with reach 1 at scale 1.5
    // starts at floor(13.5) - 2 = 11.
    double const left = std::floor((bounds.x - reach) * scaleX) - s_margin;
    double const top = std::floor((bounds.y - reach) * scaleY) - s_margin;
    double const right = std::ceil((bounds.right() + reach) * scaleX) + s_margin;
    double const bottom = std::ceil((bounds.bottom() + reach) * scaleY) + s_margin;
    // Compared as doubles before the casts below, so a huge box is refused before it could
    // overflow an int.
    if ((right - left) * (bottom - top) > static_cast<double>(maxPixels))
        return nullptr;
    PixelRect const box { static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
        static_cast<int>(bottom - top) };
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_matrix_t matrix;
    // Puts the box's corner at surface pixel (0, 0). The shift is whole, so the drawing keeps its
    // place on the pixel grid when `blit` adds the box back.
    cairo_matrix_init(&matrix, scaleX, 0, 0, scaleY, -left, -top);
    cairo_set_matrix(cr, &matrix);
    GraphicsPainter::paint(cr, graphics, { .alpha = 1, .isMask = false });
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::unique_ptr<ShapeRaster> raster(new ShapeRaster(surface, box));
    raster->findRuns();
    return raster;
}

ShapeRaster::ShapeRaster(cairo_surface_t* surface, PixelRect box)
    : m_surface(surface)
    , m_box(box)
{
}

ShapeRaster::~ShapeRaster() { cairo_surface_destroy(m_surface); }

std::uint32_t const* ShapeRaster::row(int y) const
{
    auto const* data = cairo_image_surface_get_data(m_surface);
    return reinterpret_cast<std::uint32_t const*>(
        data + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(m_surface));
}

// The alpha of a stretch's first pixel decides its kind. Clear stretches add no run, so a fully
// clear row has equal start entries; m_rowStarts ends up with height + 1 of them.
void ShapeRaster::findRuns()
{
    m_rowStarts.assign(1, 0);
    for (int y = 0; y < m_box.height; ++y) {
        std::uint32_t const* pixels = row(y);
        int x = 0;
        while (x < m_box.width) {
            std::uint32_t const alpha = pixels[x] >> 24;
            int end = x + 1;
            if (alpha == 0) {
                while (end < m_box.width && (pixels[end] >> 24) == 0)
                    ++end;
            } else if (alpha < 255) {
                while (end < m_box.width && (pixels[end] >> 24) != 0 && (pixels[end] >> 24) != 255)
                    ++end;
                m_runs.push_back({ x, end - x, Kind::Blend, 0 });
            } else {
                while (end < m_box.width && pixels[end] == pixels[x])
                    ++end;
                if (end - x >= s_shortestFill) {
                    m_runs.push_back({ x, end - x, Kind::Fill, pixels[x] });
                } else {
                    // Opaque pixels up to the next clear, blended or long uniform stretch.
                    while (end < m_box.width && (pixels[end] >> 24) == 255) {
                        // Looks ahead at most 16 pixels: a shorter stretch of one colour joins the
                        // copy, any other is left to become a fill. Five red, three blue and
                        // twenty green pixels give a copy of 8 and a fill of 20.
                        int same = end + 1;
                        while (
                            same < m_box.width && same - end < s_shortestFill && pixels[same] == pixels[end])
                            ++same;
                        if (same - end >= s_shortestFill)
                            break;
                        end = same;
                    }
                    m_runs.push_back({ x, end - x, Kind::Copy, 0 });
                }
            }
            x = end;
        }
        // Must come before the push below, while the last entry still marks where this row's runs
        // begin.
        m_opaque.push_back(longestOpaqueStretch(m_rowStarts.back(), m_runs.size()));
        m_rowStarts.push_back(m_runs.size());
    }
}

std::pair<int, int> ShapeRaster::longestOpaqueStretch(std::size_t begin, std::size_t end) const
{
    std::pair<int, int> longest { 0, 0 };
    std::pair<int, int> current { 0, 0 };
    for (std::size_t i = begin; i < end; ++i) {
        Run const& run = m_runs[i];
        if (run.kind == Kind::Blend) {
            current = { 0, 0 };
            continue;
        }
        // Fill and copy runs that touch count as one stretch; a jump in x means clear pixels lie
        // between. A copy over 0 to 8 and a fill over 8 to 28 give (0, 28).
        if (current.second != run.x)
            current = { run.x, run.x };
        current.second = run.x + run.length;
        if (current.second - current.first > longest.second - longest.first)
            longest = current;
    }
    return longest;
}

void ShapeRaster::blit(std::uint32_t* pixels, int stride, PixelRect const& clip, int x, int y) const
{
    int const originX = x + m_box.x;
    int const originY = y + m_box.y;
    // The clip is the only bound on what is written, so it must lie within the buffer. Rows are
    // cut here, columns for each run.
    int const firstRow = std::max(0, clip.y - originY);
    int const endRow = std::min(m_box.height, clip.y + clip.height - originY);
    for (int r = firstRow; r < endRow; ++r) {
        std::uint32_t* target = pixels + static_cast<std::ptrdiff_t>(originY + r) * stride;
        std::uint32_t const* source = row(r);
        for (std::size_t i = m_rowStarts[r]; i < m_rowStarts[r + 1]; ++i) {
            Run const& run = m_runs[i];
            int const from = std::max(originX + run.x, clip.x);
            int const to = std::min(originX + run.x + run.length, clip.x + clip.width);
            if (from >= to)
                continue;
            std::uint32_t const* read = source + (from - originX);
            switch (run.kind) {
            case Kind::Fill:
                BitmapData::fillPixels(target + from, static_cast<std::size_t>(to - from), run.color);
                break;
            case Kind::Copy:
                std::memcpy(target + from, read, static_cast<std::size_t>(to - from) * sizeof(std::uint32_t));
                break;
            case Kind::Blend:
                // Needs opaque pixels below: `over` ignores their alpha and writes 255.
                for (int column = from; column < to; ++column, ++read)
                    target[column] = over(*read, target[column]);
                break;
            }
        }
    }
}

}
