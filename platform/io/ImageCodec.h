#pragma once

#include "platform/io/RasterImage.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace rt {

enum class ImageFormat { Unknown, Jpeg, Png };

struct DecodeLimits {
    std::uint64_t maxPixels = 40'000'000;
    int maxJpegScans = 100; // progressive JPEG scans (a usual file has about ten)

    // A picture of this size may decode: neither side empty or past 2^20, the pixels within maxPixels.
    bool admits(std::uint64_t width, std::uint64_t height) const
    {
        return width > 0 && height > 0 && width <= 1u << 20 && height <= 1u << 20
            && width * height <= maxPixels;
    }
};

struct PictureSize {
    int width = 0;
    int height = 0;
};

// JPEG and PNG from and to bytes. Only image data is interpreted; corrupt, truncated or
// oversized input gives nullopt.
class ImageCodec {
public:
    static ImageFormat sniff(std::span<std::uint8_t const> bytes);
    // The size the header gives, without decoding; nullopt for anything else.
    static std::optional<PictureSize> size(std::span<std::uint8_t const> bytes);
    // With `cover` set, a JPEG decodes at 1/2, 1/4 or 1/8 of its size (the decoder's own
    // scaling, far cheaper than the whole picture) when that still covers it on both sides;
    // the limits always apply to the full size.
    static std::optional<RasterImage> decode(
        std::span<std::uint8_t const> bytes, DecodeLimits limits = {}, PictureSize cover = {});
    static std::optional<RasterImage> decodeJpeg(
        std::span<std::uint8_t const> bytes, DecodeLimits limits = {}, PictureSize cover = {});
    // A JPEG straight into opaque 32-bit pixels 0xAARRGGBB (what bitmaps hold), without an RGBA
    // copy: `pixels` gets the output size and gives room for width * height of them, or null to
    // stop. False where decodeJpeg gives nullopt.
    static bool decodeJpegPixels(std::span<std::uint8_t const> bytes,
        std::function<std::uint32_t*(int width, int height)> const& pixels, DecodeLimits limits = {},
        PictureSize cover = {});
    static std::optional<RasterImage> decodePng(
        std::span<std::uint8_t const> bytes, DecodeLimits limits = {});

    // quality runs from 0 to 100; alpha is dropped.
    static std::optional<std::vector<std::uint8_t>> encodeJpeg(RasterImage const&, int quality);
    static std::optional<std::vector<std::uint8_t>> encodePng(RasterImage const&);
};

}
