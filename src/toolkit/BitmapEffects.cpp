/*
 * Greys, rescales and turns pixel bitmaps, and packs them as JPEG, PNG or Base64. New canvases
 * come from one helper that turns a refused size into null, and the callers hand that null on.
 * setGrayScale changes the bitmap it is given, while scaling and turning leave the source alone
 * and build a new one. changeSize is a single run of BandedChangeSize: the constructor fixes
 * scale, offset and canvas, then drawNext fills rows until isDone(). rotateBitmapData copies
 * pixels for quarter turns and resamples for other angles.
 */
#include "src/toolkit/BitmapEffects.h"

#include "src/toolkit/support/Drawing.h"

#include "platform/display/ColorMatrixFilter.h"
#include "platform/io/Base64.h"
#include "platform/render/BitmapCodec.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace app {

namespace {

    std::shared_ptr<rt::BitmapData> canvas(double width, double height, rt::BitmapData::Options options)
    {
        auto created = rt::BitmapData::create(width, height, options);
        return created ? created.value() : nullptr;
    }

    // Turns by whole quarter turns clockwise, pixel for pixel.
    std::shared_ptr<rt::BitmapData> turnQuarters(rt::BitmapData const& source, int quarters)
    {
        // The count must be 0 to 3. Even a turn by nothing gives a clone, so the result is a
        // bitmap of its own.
        if (quarters == 0)
            return source.clone();
        int width = source.width();
        int height = source.height();
        bool swaps = quarters % 2 == 1;
        auto turned = canvas(swaps ? height : width, swaps ? width : height,
            { .transparent = source.isTransparent(), .fillColor = 0 });
        if (!turned)
            return nullptr;
        std::uint32_t const* from = source.data();
        std::uint32_t* to = turned->data();
        int turnedWidth = turned->width();
        // Blocks keep both the rows read and the rows written in the cache.
        constexpr int block = 64;
        for (int blockY = 0; blockY < height; blockY += block) {
            for (int blockX = 0; blockX < width; blockX += block) {
                int endY = std::min(blockY + block, height);
                int endX = std::min(blockX + block, width);
                for (int y = blockY; y < endY; ++y) {
                    std::uint32_t const* row = from + static_cast<std::size_t>(y) * width;
                    for (int x = blockX; x < endX; ++x) {
                        // For one quarter (x, y) goes to (height - 1 - y, x): in a picture 3 wide
                        // and 2 high the top-left pixel lands at (1, 0), the top-right corner of
                        // the 2 by 3 result. The last branch serves three quarters.
                        int toX = quarters == 1 ? height - 1 - y : quarters == 2 ? width - 1 - x : y;
                        int toY = quarters == 1 ? x : quarters == 2 ? height - 1 - y : width - 1 - x;
                        to[static_cast<std::size_t>(toY) * turnedWidth + toX] = row[x];
                    }
                }
            }
        }
        turned->touch();
        return turned;
    }

}

std::shared_ptr<rt::BitmapData> BitmapEffects::setGrayScale(
    std::shared_ptr<rt::BitmapData> bitmap, double RedPercent, double GreenPercent, double BluePercent)
{
    if (!bitmap)
        return bitmap;
    // The weights add up to 1, so white stays white at percents of 1. With RedPercent 0.5 a
    // luminance of 200 gives a red of 100.
    constexpr double red = 0.2225;
    constexpr double green = 0.7169;
    constexpr double blue = 0.0606;
    auto row = [](double percent) {
        return std::array<double, 5> { red * percent, green * percent, blue * percent, 0, 0 };
    };
    rt::ColorMatrixFilter::Matrix matrix {};
    std::array<std::array<double, 5>, 4> rows { row(RedPercent), row(GreenPercent), row(BluePercent),
        std::array<double, 5> { 0, 0, 0, 1, 0 } };
    // The flat matrix holds five factors per output channel, so row i starts at index i * 5.
    for (std::size_t i = 0; i < rows.size(); ++i)
        std::copy(rows[i].begin(), rows[i].end(), matrix.begin() + static_cast<long>(i * 5));
    bitmap->applyFilter(rt::ColorMatrixFilter(matrix));
    return bitmap;
}

std::shared_ptr<rt::BitmapData> BitmapEffects::changeSize(
    rt::BitmapData const& bitmap, double newWidth, double newHeight, ChangeSizeOptions options)
{
    // The source outlives this call: a share that owns nothing.
    BandedChangeSize sizing(std::shared_ptr<rt::BitmapData const>(std::shared_ptr<void>(), &bitmap), newWidth,
        newHeight, options);
    // This budget clamps to the full height, so one call draws the whole canvas without a clip.
    sizing.drawNext(std::numeric_limits<std::int64_t>::max());
    return sizing.result();
}

BitmapEffects::BandedChangeSize::BandedChangeSize(std::shared_ptr<rt::BitmapData const> source,
    double newWidth, double newHeight, ChangeSizeOptions options)
    : m_source(std::move(source))
{
    // The source is read without a null check, so the caller must pass a bitmap.
    m_scaleX = newWidth / m_source->width();
    m_scaleY = newHeight / m_source->height();
    if (options.keepRatio) {
        // The smaller scale fits the picture inside the frame, the larger fills it. A 400 by 200
        // source in a 100 by 100 frame has scales 0.25 and 0.5: fitting gives 100 by 50, filling
        // gives 200 by 100.
        double scale
            = options.keepAllImageInFrame ? std::min(m_scaleX, m_scaleY) : std::max(m_scaleX, m_scaleY);
        m_scaleX = scale;
        m_scaleY = scale;
    }
    double canvasWidth = m_source->width() * m_scaleX;
    double canvasHeight = m_source->height() * m_scaleY;
    if (options.changePhotoDymention) {
        // Centres the picture. A negative offset cuts the overflow evenly: 200 wide in a frame of
        // 100 starts at -50.
        m_offsetX = (newWidth - canvasWidth) / 2;
        m_offsetY = (newHeight - canvasHeight) / 2;
        canvasWidth = newWidth;
        canvasHeight = newHeight;
    }
    m_canvas = canvas(canvasWidth, canvasHeight, { .transparent = true, .fillColor = backGroundColor });
    if (!m_canvas)
        m_source.reset();
}

void BitmapEffects::BandedChangeSize::drawNext(std::int64_t sourcePixels)
{
    if (isDone())
        return;
    int const height = m_canvas->height();
    // A 4000 by 3000 source on a canvas 300 high costs 40000 source pixels per row, so a budget of
    // 1000000 draws 25 rows.
    double const sourcePixelsPerRow = double(m_source->width()) * m_source->height() / height;
    // At least one row is drawn even for a budget of zero, so a loop until isDone() ends. The
    // upper bound keeps the cast to int in range.
    double const rows
        = std::clamp(std::floor(double(sourcePixels) / sourcePixelsPerRow), 1.0, double(height));
    int const endRow = std::min(height, m_nextRow + static_cast<int>(rows));
    // The whole canvas at once draws without a clip. A band is cut on whole rows and sampled
    // from the whole source; Cairo places its sampling grid from the band's first row, so a
    // channel may come out a rounding step or two off the whole draw.
    std::optional<rt::Rectangle> band;
    if (m_nextRow > 0 || endRow < height)
        band = rt::Rectangle { 0, double(m_nextRow), double(m_canvas->width()), double(endRow - m_nextRow) };
    Drawing::renderer().draw(*m_canvas, *m_source,
        { .matrix = rt::Matrix(m_scaleX, 0, 0, m_scaleY, m_offsetX, m_offsetY),
            .clipRect = band,
            .smoothing = true });
    // Once the last row is drawn the source is let go, while the canvas stays available through
    // result().
    m_nextRow = endRow;
    if (isDone())
        m_source.reset();
}

std::shared_ptr<rt::BitmapData> BitmapEffects::rotateBitmapData(rt::BitmapData const& bitmap, double rad)
{
    double turns = std::fmod(rad, 360.0);
    // Exact multiples of 90 skip resampling and so stay sharp. A turn of -90 becomes 270, which is
    // three quarters.
    if (std::fmod(turns, 90.0) == 0)
        return turnQuarters(bitmap, static_cast<int>(turns < 0 ? turns + 360 : turns) / 90);
    double angle = rad / 180 * std::numbers::pi;
    double sine = std::sin(angle);
    double cosine = std::cos(angle);
    double width = bitmap.width();
    double height = bitmap.height();
    // The bounds of the turned rectangle: 100 by 50 at 30 degrees needs about 111.6 by 93.3.
    auto result = canvas(std::abs(width * cosine) + std::abs(height * sine),
        std::abs(width * sine) + std::abs(height * cosine),
        { .transparent = bitmap.isTransparent(), .fillColor = 0xFFFFFF });
    if (!result)
        return nullptr;
    // Turning about the top-left corner moves parts of the picture to negative coordinates. The
    // shift brings the leftmost and topmost corners back to 0; in the 30 degree example shiftX is
    // 25 and shiftY is 0.
    double shiftX = 0;
    double shiftY = 0;
    if (sine > 0)
        shiftX = sine * height;
    else
        shiftY = std::abs(sine * width);
    if (cosine < 0) {
        shiftY += std::abs(cosine * height);
        shiftX += std::abs(cosine * width);
    }
    Drawing::renderer().draw(*result, bitmap,
        { .matrix = rt::Matrix(cosine, sine, -sine, cosine, shiftX, shiftY), .smoothing = true });
    return result;
}

rt::Bytes BitmapEffects::createJPG(rt::BitmapData const& bitmap, int quality)
{
    // A failed encode gives empty bytes, so callers must test for emptiness.
    return rt::BitmapCodec::encodeJpeg(bitmap, quality).value_or(rt::Bytes {});
}

rt::Bytes BitmapEffects::createPNG(rt::BitmapData const& bitmap)
{
    return rt::BitmapCodec::encodePng(bitmap).value_or(rt::Bytes {});
}

std::string BitmapEffects::createBase64(rt::BitmapData const& bitmap, int quality)
{
    // The platform's encoder takes raw bytes; the app's own Base64 class takes text and breaks its
    // lines.
    return rt::Base64::encode(createJPG(bitmap, quality));
}

}
