#pragma once

#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

struct StrokeOptions {
    // Paints the line with this bitmap (placed like the photo) instead of its colour.
    std::shared_ptr<rt::BitmapData> bitmapData {};
    // Draws on the eraser layer, which cuts through the drawing when it is flattened.
    bool isRubber = false;
};

struct ExportOptions {
    // Captures the subject's bounds grown by the margin (else the photo's area).
    bool exportMinArea = false;
    // The photo too (else the drawing alone).
    bool withBackGround = true;
    // Pixels per unit; 0 is the photo's own resolution.
    double resolution = 1;
};

// A surface to draw on freehand over a photo. The pen follows the finger through a damped
// spring on frame ticks; an eraser stroke shows the photo again. Strokes are flattened into
// one bitmap shortly after they end.
class Paper : public rt::Sprite {
public:
    static constexpr double drawingMargin = 2;
    static constexpr double Fu = 30;
    static constexpr double Mu = 0.7;
    static constexpr double minPointsDelta = 1;
    static constexpr int resolutions = 10;
    static constexpr double autoCaptureResolution = 2;
    static constexpr double captureDilay = 200;

    // The colour is not used. The photo is fitted into the rectangle from its top-left
    // corner with one scale (an infinite height fits the width alone).
    explicit Paper(std::uint32_t backGroundColor, std::shared_ptr<rt::BitmapData> defaultImage = nullptr,
        std::shared_ptr<rt::BitmapData> firstDrawnImage = nullptr,
        std::optional<rt::Rectangle> backAlignRect = std::nullopt);

    void startDraw(std::uint32_t color, double thickness, double X, double Y, StrokeOptions options = {});
    void lineTo(double X, double Y);
    void stopDraw();
    void clear();
    std::shared_ptr<rt::Bitmap> exportBitmap(ExportOptions options);
    void importBitmap(std::shared_ptr<rt::Bitmap> bitmap);
    void canselCurrentOpenDraw();
    // The surface keeps no history.
    bool rewind() const { return false; }
    bool backVisible() const { return m_photo->isVisible(); }
    void setBackVisible(bool visible) { m_photo->setVisible(visible); }

    bool isDrawing() const { return m_draw; }
    rt::Bitmap const& flattenedDrawing() const { return *m_flattened; }
    rt::Shape const& penLayer() const { return *m_pen; }
    rt::Shape const& eraserLayer() const { return *m_eraser; }

private:
    enum class Layer { None, Pen, Eraser };

    void penStep();
    void flatten();
    void replaceFlattened(std::shared_ptr<rt::Bitmap> bitmap);
    void unload();
    rt::Shape* currentLayer() const;

    std::shared_ptr<rt::Bitmap> m_photo;
    std::shared_ptr<rt::Sprite> m_drawing;
    std::shared_ptr<rt::Bitmap> m_flattened;
    std::shared_ptr<rt::Shape> m_pen;
    std::shared_ptr<rt::Shape> m_eraser;
    rt::Point m_stablePoint {};
    double m_Vx = 0;
    double m_Vy = 0;
    double m_myX = 0;
    double m_myY = 0;
    rt::Point m_lastPoint {};
    bool m_draw = false;
    Layer m_layer = Layer::None;
    bool m_unloaded = false;
    rt::Subscription m_flattenTimer;
    rt::Subscription m_frameTick;
    rt::SubscriptionBag m_subscriptions;
};

}
