#pragma once

#include "platform/core/Value.h"
#include "platform/display/BitmapData.h"

#include <cstdint>
#include <memory>
#include <optional>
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

    // changeSize made a band of rows at a time, so that a large picture can be sized over
    // several frames; the finished canvas is what changeSize gives but for rounding (a channel
    // a step or two off where neighbouring pixels differ sharply).
    class BandedChangeSize {
    public:
        // The canvas is null when the result cannot be a bitmap.
        BandedChangeSize(std::shared_ptr<rt::BitmapData const> source, double newWidth, double newHeight,
            ChangeSizeOptions options = {});

        bool isValid() const { return m_canvas != nullptr; }
        bool isDone() const { return !m_canvas || m_nextRow >= m_canvas->height(); }
        // Draws the next rows, covering about `sourcePixels` pixels of the source (one row at
        // least); the rest of the canvas stays transparent until its turn.
        void drawNext(std::int64_t sourcePixels);
        // The canvas; complete once isDone().
        std::shared_ptr<rt::BitmapData> const& result() const { return m_canvas; }

    private:
        std::shared_ptr<rt::BitmapData const> m_source;
        std::shared_ptr<rt::BitmapData> m_canvas;
        double m_scaleX = 1;
        double m_scaleY = 1;
        double m_offsetX = 0;
        double m_offsetY = 0;
        int m_nextRow = 0;
    };
    // Turns by `rad` degrees, clockwise on the screen, onto a canvas of the turned bounds.
    static std::shared_ptr<rt::BitmapData> rotateBitmapData(rt::BitmapData const& bitmap, double rad = 90);

    static rt::Bytes createJPG(rt::BitmapData const& bitmap, int quality = 100);
    static rt::Bytes createPNG(rt::BitmapData const& bitmap);
    // One line of standard Base64 of the bitmap's JPEG.
    static std::string createBase64(rt::BitmapData const& bitmap, int quality = 100);
};

}
