#pragma once

#include "platform/core/Value.h"
#include "platform/display/BitmapData.h"

#include <cstdint>
#include <memory>
#include <string>

namespace app {

struct ChangeSizeOptions {
    // One scale for both axes.
    bool keepRatio = true;
    // With the ratio kept: the whole picture inside the frame (else the frame filled, the
    // overflow cut).
    bool keepAllImageInFrame = false;
    // The canvas is the frame's size (else exactly the scaled picture's).
    bool changePhotoDymention = true;
};

// Pixel work on bitmaps: grey, rescale, turn, and JPEG, PNG or Base64 of a whole bitmap.
// Sizes drop their fractions; a result that cannot be a bitmap (under one pixel, or past the
// buffer's limits) is null.
class BitmapEffects {
public:
    BitmapEffects() = delete;

    // The fill of every canvas changeSize makes.
    static inline std::uint32_t backGroundColor = 0;

    // Every colour channel becomes the luminance times that channel's percent; alpha stays.
    static std::shared_ptr<rt::BitmapData> setGrayScale(std::shared_ptr<rt::BitmapData> bitmap,
        double RedPercent = 1, double GreenPercent = 1, double BluePercent = 1);
    static std::shared_ptr<rt::BitmapData> changeSize(
        rt::BitmapData const& bitmap, double newWidth, double newHeight, ChangeSizeOptions options = {});
    // Turns by `rad` degrees, clockwise on the screen, onto a canvas of the turned bounds.
    static std::shared_ptr<rt::BitmapData> rotateBitmapData(rt::BitmapData const& bitmap, double rad = 90);

    static rt::Bytes createJPG(rt::BitmapData const& bitmap, int quality = 100);
    static rt::Bytes createPNG(rt::BitmapData const& bitmap);
    // One line of standard Base64 of the bitmap's JPEG.
    static std::string createBase64(rt::BitmapData const& bitmap, int quality = 100);
};

}
