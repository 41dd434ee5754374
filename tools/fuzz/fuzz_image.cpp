#include "platform/io/ImageCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // A small cap keeps each run fast; the cap itself is part of what is tested.
    rt::DecodeLimits limits { .maxPixels = 4'000'000 };
    std::span<std::uint8_t const> bytes(data, size);
    for (auto decoded :
        { rt::ImageCodec::decodeJpeg(bytes, limits), rt::ImageCodec::decodePng(bytes, limits) }) {
        if (decoded && decoded->rgba.size() != static_cast<std::size_t>(decoded->width) * decoded->height * 4)
            __builtin_trap();
    }
    return 0;
}
