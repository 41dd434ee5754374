#pragma once

#include <cstdint>
#include <vector>

namespace rt {

// Decoded picture: straight (not premultiplied) 8-bit RGBA rows, top row first.
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba {};
};

}
