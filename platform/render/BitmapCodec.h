#pragma once

#include "platform/core/Result.h"
#include "platform/display/BitmapData.h"
#include "platform/io/ImageCodec.h"
#include "platform/io/RasterImage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace rt {

// Pixel buffers to and from decoded pictures and their JPEG and PNG bytes. Decoding reads
// picture data only and stays within the pixel buffer's size limits.
class BitmapCodec {
public:
    BitmapCodec() = delete;

    // The largest picture a pixel buffer can hold.
    static constexpr DecodeLimits s_bitmapLimits { .maxPixels = BitmapData::s_maxPixels };

    // The limits with the pixel count cut to what a buffer can hold.
    static DecodeLimits withinBitmaps(DecodeLimits);

    static Result<std::shared_ptr<BitmapData>, BitmapError> fromRaster(RasterImage const&);
    static RasterImage toRaster(BitmapData const&);

    // JPEG or PNG bytes as a transparent buffer; null for anything else, for truncated or
    // corrupt data and for a picture past the limits or past the buffer's size limits. A JPEG
    // may come smaller when `cover` is set (see ImageCodec::decode).
    static std::shared_ptr<BitmapData> decode(
        std::span<std::uint8_t const> bytes, DecodeLimits limits = s_bitmapLimits, PictureSize cover = {});

    // Quality runs from 0 to 100; transparency is dropped.
    static std::optional<std::vector<std::uint8_t>> encodeJpeg(BitmapData const&, int quality);
    static std::optional<std::vector<std::uint8_t>> encodePng(BitmapData const&);

private:
    static std::shared_ptr<BitmapData> decodeJpeg(
        std::span<std::uint8_t const> bytes, DecodeLimits limits, PictureSize cover);
};

}
