#pragma once

#include "platform/io/RasterImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rt {

enum class ImageFormat { Unknown, Jpeg, Png };

struct DecodeLimits {
    std::uint64_t maxPixels = 40'000'000;
};

// JPEG and PNG from and to bytes. Only image data is interpreted; corrupt, truncated or
// oversized input gives nullopt.
class ImageCodec {
public:
    static ImageFormat sniff(std::span<std::uint8_t const> bytes);
    static std::optional<RasterImage> decode(std::span<std::uint8_t const> bytes, DecodeLimits limits = {});
    static std::optional<RasterImage> decodeJpeg(
        std::span<std::uint8_t const> bytes, DecodeLimits limits = {});
    static std::optional<RasterImage> decodePng(
        std::span<std::uint8_t const> bytes, DecodeLimits limits = {});

    // quality runs from 0 to 100; alpha is dropped.
    static std::optional<std::vector<std::uint8_t>> encodeJpeg(RasterImage const&, int quality);
    static std::optional<std::vector<std::uint8_t>> encodePng(RasterImage const&);
};

}
