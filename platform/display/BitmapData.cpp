/*
 * Converts between the plain ARGB that callers use and the form kept in the pixel vector, and does
 * clipped fills, copies and filters on that vector. create() checks the size before it allocates;
 * the constructor does not. Colours go in through toStored() and come out through unpremultiply(),
 * or with alpha forced to 255 when the buffer is opaque. Fills, copies, filters and single-pixel
 * writes end with touch(), so that drawings notice the change.
 */
#include "platform/display/BitmapData.h"

#include "platform/display/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace rt {

std::uint32_t premultiply(std::uint32_t argb)
{
    std::uint32_t a = argb >> 24;
    if (a == 255)
        return argb;
    if (a == 0)
        return 0;
    // Adding 127 rounds to the nearest value: channel 101 at alpha 128 gives (12928 + 127) / 255 =
    // 51, where plain division gives 50.
    auto channel = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (channel((argb >> 16) & 0xFF) << 16) | (channel((argb >> 8) & 0xFF) << 8)
        | channel(argb & 0xFF);
}

std::uint32_t unpremultiply(std::uint32_t premultiplied)
{
    std::uint32_t a = premultiplied >> 24;
    if (a == 255)
        return premultiplied;
    // A clear pixel has no colour left to recover, and the division below needs an alpha above 0.
    if (a == 0)
        return 0;
    // The round trip is not exact: 51 at alpha 128 gives (13005 + 64) / 128 = 102, though 101 went
    // in. The cap at 255 matters for raw pixels whose channel exceeds their alpha.
    auto channel = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (channel((premultiplied >> 16) & 0xFF) << 16)
        | (channel((premultiplied >> 8) & 0xFF) << 8) | channel(premultiplied & 0xFF);
}

BitmapData::BitmapData(int width, int height, bool transparent)
    : m_width(width)
    , m_height(height)
    , m_transparent(transparent)
    , m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0)
{
}

BitmapData::Created BitmapData::create(double width, double height, Options options)
{
    // Written as negations so that NaN, which fails every comparison, is refused before the casts
    // to int.
    if (!(width >= 1) || !(height >= 1))
        return fail(BitmapError::ZeroSize);
    if (width > s_maxSide || height > s_maxSide)
        return fail(BitmapError::TooLarge);
    int w = static_cast<int>(width);
    int h = static_cast<int>(height);
    // Both sides can pass while the area does not: 8191 by 2048 is 16775168 pixels and fits, 8191
    // by 2049 is 16783359 and fails.
    if (static_cast<std::int64_t>(w) * h > s_maxPixels)
        return fail(BitmapError::TooLarge);
    auto bitmap = std::make_shared<BitmapData>(w, h, options.transparent);
    fillPixels(bitmap->m_pixels.data(), bitmap->m_pixels.size(), bitmap->toStored(options.fillColor));
    return bitmap;
}

std::string BitmapData::describe(BitmapError error)
{
    switch (error) {
    case BitmapError::ZeroSize:
        return "a bitmap needs a width and height of at least one pixel";
    case BitmapError::TooLarge:
        return "a bitmap may have at most 8191 pixels on a side and 16777215 pixels in all";
    }
    return "unknown bitmap error";
}

bool BitmapData::isOpaque() const
{
    return !m_transparent || std::all_of(m_pixels.begin(), m_pixels.end(), [](std::uint32_t pixel) {
        return pixel >> 24 == 0xFF;
    });
}

std::shared_ptr<BitmapData> BitmapData::clone() const
{
    // Made empty and then copied, so the pixels are written once.
    auto copy = std::make_shared<BitmapData>(0, 0, m_transparent);
    // The revision is not copied: the clone counts from 0, so revisions of different buffers
    // cannot be compared.
    copy->m_width = m_width;
    copy->m_height = m_height;
    copy->m_pixels = m_pixels;
    return copy;
}

std::uint32_t BitmapData::toStored(std::uint32_t argb) const
{
    return m_transparent ? premultiply(argb) : (argb | 0xFF000000);
}

std::uint32_t BitmapData::pixel32(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    std::uint32_t stored = m_pixels[static_cast<std::size_t>(y) * m_width + x];
    // The renderer leaves the top byte of opaque buffers undefined.
    return m_transparent ? unpremultiply(stored) : (stored | 0xFF000000);
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_pixels[static_cast<std::size_t>(y) * m_width + x] = toStored(argb);
    touch();
}

void BitmapData::setPixel(int x, int y, std::uint32_t rgb)
{
    // The old alpha is kept on a transparent buffer, so a fully clear pixel stays clear and the
    // new colour is lost in premultiply().
    std::uint32_t alpha = m_transparent ? (pixel32(x, y) & 0xFF000000) : 0xFF000000;
    setPixel32(x, y, alpha | (rgb & 0x00FFFFFF));
}

PixelRect PixelRect::intersection(PixelRect const& other) const
{
    // Right and bottom edges are exclusive: rectangles covering x 0 to 4 and 4 to 8 give left 4
    // and right 4, which is empty.
    int const left = std::max(x, other.x);
    int const top = std::max(y, other.y);
    int const right = std::min(x + width, other.x + other.width);
    int const bottom = std::min(y + height, other.y + other.height);
    if (right <= left || bottom <= top)
        return {};
    return { left, top, right - left, bottom - top };
}

PixelRect BitmapData::clip(PixelRect r, int width, int height)
{
    return r.intersection({ 0, 0, width, height });
}

void BitmapData::fillRect(PixelRect area, std::uint32_t argb)
{
    PixelRect r = clip(area, m_width, m_height);
    std::uint32_t stored = toStored(argb);
    // An area wholly outside clips to height 0 and writes nothing, yet the revision still grows.
    for (int y = r.y; y < r.y + r.height; ++y)
        fillPixels(data() + static_cast<std::ptrdiff_t>(y) * m_width + r.x, static_cast<std::size_t>(r.width),
            stored);
    touch();
}

void BitmapData::fillPixels(std::uint32_t* first, std::size_t count, std::uint32_t raw)
{
    // wmemset fits only where wchar_t has 32 bits, as on Linux; with 16 bits it would write half
    // pixels.
    if constexpr (sizeof(wchar_t) == sizeof(std::uint32_t))
        std::wmemset(reinterpret_cast<wchar_t*>(first), static_cast<wchar_t>(raw), count);
    else
        std::fill_n(first, count, raw);
}

void BitmapData::copyPixels(BitmapData const& source, PixelRect sourceRect, int destX, int destY)
{
    PixelRect from = clip(sourceRect, source.m_width, source.m_height);
    // The destination moves by what clipping cut from the source: a source x of -2 with destX 10
    // starts reading at 0 and writing at 12.
    destX += from.x - sourceRect.x;
    destY += from.y - sourceRect.y;
    PixelRect to = clip({ destX, destY, from.width, from.height }, m_width, m_height);
    // Clipping at the destination moves the reading point in turn: with destX -3, to.x is 0 and
    // reading starts 3 pixels further right.
    int offsetX = from.x + (to.x - destX);
    int offsetY = from.y + (to.y - destY);
    for (int row = 0; row < to.height; ++row) {
        for (int column = 0; column < to.width; ++column) {
            std::uint32_t value
                = source
                      .m_pixels[static_cast<std::size_t>(offsetY + row) * source.m_width + offsetX + column];
            // An opaque source may hold anything in its top byte, so alpha is set to 255, which
            // makes the value valid in either kind of buffer. A transparent source entering an
            // opaque buffer is unmultiplied, so it keeps its plain colour instead of one darkened
            // by alpha. Between transparent buffers the raw value fits as it is.
            if (!source.m_transparent)
                value |= 0xFF000000;
            else if (!m_transparent)
                value = toStored(unpremultiply(value));
            m_pixels[static_cast<std::size_t>(to.y + row) * m_width + to.x + column] = value;
        }
    }
    touch();
}

void BitmapData::applyFilter(ColorMatrixFilter const& filter)
{
    // The matrix works on plain colours, hence the conversion both ways. On an opaque buffer
    // toStored() discards the alpha that the filter computes.
    for (auto& stored : m_pixels)
        stored = toStored(filter.apply(m_transparent ? unpremultiply(stored) : (stored | 0xFF000000)));
    touch();
}

}
