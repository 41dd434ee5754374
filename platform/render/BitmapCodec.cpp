/*
 * Converts between BitmapData, whose pixels are 32-bit ARGB words with premultiplied alpha, and
 * the plain RGBA bytes that ImageCodec works with. Encoding goes through toRaster. Decoding goes
 * through fromRaster, except that a JPEG is written straight into a new bitmap. Code that fills a
 * bitmap through data() calls touch() once the pixels are complete.
 */
#include "platform/render/BitmapCodec.h"

#include <algorithm>

namespace rt {

DecodeLimits BitmapCodec::withinBitmaps(DecodeLimits limits)
{
    // The limit can only be lowered, so a caller's stricter one stays in force.
    limits.maxPixels = std::min<std::uint64_t>(limits.maxPixels, BitmapData::s_maxPixels);
    return limits;
}

Result<std::shared_ptr<BitmapData>, BitmapError> BitmapCodec::fromRaster(RasterImage const& image)
{
    auto created = BitmapData::create(image.width, image.height);
    if (!created)
        return created;
    auto bitmap = created.value();
    auto count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    // A raster with too few bytes would be read past its end; surplus bytes are ignored.
    if (image.rgba.size() < count * 4)
        return fail(BitmapError::ZeroSize);
    std::uint32_t* pixels = bitmap->data();
    std::uint8_t const* rgba = image.rgba.data();
    for (std::size_t i = 0; i < count; ++i, rgba += 4) {
        // The bytes 255, 0, 0, 128 become the word 0x80FF0000, which is then premultiplied. At
        // alpha 255 premultiplying changes nothing, so it is skipped.
        std::uint32_t alpha = rgba[3];
        std::uint32_t argb
            = alpha << 24 | std::uint32_t(rgba[0]) << 16 | std::uint32_t(rgba[1]) << 8 | rgba[2];
        pixels[i] = alpha == 255 ? argb : premultiply(argb);
    }
    bitmap->touch();
    return bitmap;
}

RasterImage BitmapCodec::toRaster(BitmapData const& bitmap)
{
    auto count = static_cast<std::size_t>(bitmap.width()) * static_cast<std::size_t>(bitmap.height());
    RasterImage image { .width = bitmap.width(), .height = bitmap.height(), .rgba = {} };
    image.rgba.resize(count * 4);
    std::uint32_t const* pixels = bitmap.data();
    std::uint8_t* rgba = image.rgba.data();
    for (std::size_t i = 0; i < count; ++i, rgba += 4) {
        std::uint32_t stored = pixels[i];
        // Fully opaque pixels are the same in both forms and need no division by alpha.
        std::uint32_t argb = stored >> 24 == 255 ? stored : unpremultiply(stored);
        rgba[0] = static_cast<std::uint8_t>(argb >> 16);
        rgba[1] = static_cast<std::uint8_t>(argb >> 8);
        rgba[2] = static_cast<std::uint8_t>(argb);
        rgba[3] = static_cast<std::uint8_t>(argb >> 24);
    }
    return image;
}

std::shared_ptr<BitmapData> BitmapCodec::decode(
    std::span<std::uint8_t const> bytes, DecodeLimits limits, PictureSize cover)
{
    limits = withinBitmaps(limits);
    if (ImageCodec::sniff(bytes) == ImageFormat::Jpeg)
        return decodeJpeg(bytes, limits, cover);
    auto image = ImageCodec::decode(bytes, limits, cover);
    if (!image)
        return nullptr;
    auto bitmap = fromRaster(*image);
    return bitmap ? bitmap.value() : nullptr;
}

// A JPEG is opaque: its pixels go straight into the bitmap, with no RGBA copy to convert.
std::shared_ptr<BitmapData> BitmapCodec::decodeJpeg(
    std::span<std::uint8_t const> bytes, DecodeLimits limits, PictureSize cover)
{
    std::shared_ptr<BitmapData> bitmap;
    // The decoder asks for its memory through this callback once it knows the size. A null return
    // says that no bitmap of that size can be made.
    bool const decoded = ImageCodec::decodeJpegPixels(
        bytes,
        [&bitmap](int width, int height) -> std::uint32_t* {
            auto created = BitmapData::create(width, height);
            if (!created)
                return nullptr;
            bitmap = created.value();
            return bitmap->data();
        },
        limits, cover);
    // A partly filled bitmap is dropped here.
    if (!decoded)
        return nullptr;
    bitmap->touch();
    return bitmap;
}

std::optional<std::vector<std::uint8_t>> BitmapCodec::encodeJpeg(BitmapData const& bitmap, int quality)
{
    return ImageCodec::encodeJpeg(toRaster(bitmap), quality);
}

std::optional<std::vector<std::uint8_t>> BitmapCodec::encodePng(BitmapData const& bitmap)
{
    return ImageCodec::encodePng(toRaster(bitmap));
}

}
