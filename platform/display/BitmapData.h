#pragma once

#include "platform/core/Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class ColorMatrixFilter;

// A whole-pixel rectangle inside a pixel buffer.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(PixelRect const&) const = default;
    // The pixels both cover; empty (all zero) when they do not meet.
    PixelRect intersection(PixelRect const&) const;
    bool contains(PixelRect const& inner) const
    {
        return inner.x >= x && inner.y >= y && inner.x + inner.width <= x + width
            && inner.y + inner.height <= y + height;
    }
};

enum class BitmapError {
    ZeroSize,
    TooLarge,
};

// A pixel buffer shared by everything that shows it. Pixels are kept premultiplied in the
// native 32-bit ARGB layout the renderer draws with; the pixel accessors speak plain
// (unmultiplied) ARGB as callers expect.
class BitmapData {
public:
    // Largest side and largest pixel count a buffer may have.
    static constexpr int s_maxSide = 8191;
    static constexpr std::int64_t s_maxPixels = 16'777'215;

    struct Options {
        bool transparent = true;
        std::uint32_t fillColor = 0xFFFFFFFF;
    };

    using Created = Result<std::shared_ptr<BitmapData>, BitmapError>;

    // Sizes with a fraction drop it. Fails with ZeroSize or TooLarge, never throws.
    static Created create(double width, double height, Options options);
    static Created create(double width, double height) { return create(width, height, Options {}); }
    static std::string describe(BitmapError);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isTransparent() const { return m_transparent; }
    // Whether every pixel is fully opaque: always for a buffer that is not transparent, and for a
    // transparent one that holds no clear or partly clear pixel (a decoded photo). Reads the pixels.
    bool isOpaque() const;
    PixelRect rect() const { return { 0, 0, m_width, m_height }; }

    std::shared_ptr<BitmapData> clone() const;

    // ARGB without premultiplication; outside the buffer reads 0 and writes are ignored.
    std::uint32_t pixel32(int x, int y) const;
    std::uint32_t pixel(int x, int y) const { return pixel32(x, y) & 0x00FFFFFF; }
    void setPixel32(int x, int y, std::uint32_t argb);
    void setPixel(int x, int y, std::uint32_t rgb);

    void fillRect(PixelRect, std::uint32_t argb);
    // Sets `count` raw pixels to one raw value, with the C library's widest stores.
    static void fillPixels(std::uint32_t* first, std::size_t count, std::uint32_t raw);
    // Copies a source rectangle unblended, clipped to both buffers.
    void copyPixels(BitmapData const& source, PixelRect sourceRect, int destX, int destY);
    void applyFilter(ColorMatrixFilter const&);

    // Raw premultiplied pixels for the renderer and codecs; touch() after writing them.
    std::uint32_t* data() { return m_pixels.data(); }
    std::uint32_t const* data() const { return m_pixels.data(); }
    int stride() const { return m_width * 4; }
    void touch() { ++m_revision; }
    // Grows with every change, so that a drawing of this buffer knows when it is stale.
    std::uint64_t revision() const { return m_revision; }

    BitmapData(int width, int height, bool transparent);

private:
    std::uint32_t toStored(std::uint32_t argb) const;
    static PixelRect clip(PixelRect, int width, int height);

    int m_width;
    int m_height;
    bool m_transparent;
    std::uint64_t m_revision = 0;
    std::vector<std::uint32_t> m_pixels;
};

std::uint32_t premultiply(std::uint32_t argb);
std::uint32_t unpremultiply(std::uint32_t premultiplied);

}
