/*
 * Draws smoothed strokes over a photo and merges them into one bitmap. startDraw picks a layer and
 * resets the spring, lineTo moves its target, frame ticks call penStep to add line segments, and
 * stopDraw finishes the line and leads to flatten. flatten captures the drawing group through
 * exportBitmap, clears both stroke layers and puts the capture beneath them. The group itself
 * stays unmoved and unscaled, so its coordinates are also the surface's.
 */
#include "src/toolkit/drawPad/Paper.h"

#include "src/host/AppContext.h"
#include "src/toolkit/support/Drawing.h"

#include "platform/core/EventLoop.h"
#include "platform/core/EventType.h"

#include <cmath>

namespace app {

namespace {

    std::shared_ptr<rt::Bitmap> emptyDrawing() { return std::make_shared<rt::Bitmap>(nullptr, true); }

}

Paper::Paper(std::uint32_t, std::shared_ptr<rt::BitmapData> defaultImage,
    std::shared_ptr<rt::BitmapData> firstDrawnImage, std::optional<rt::Rectangle> backAlignRect)
    : m_photo(std::make_shared<rt::Bitmap>(std::move(defaultImage), true))
    , m_drawing(std::make_shared<rt::Sprite>())
    , m_flattened(std::make_shared<rt::Bitmap>(std::move(firstDrawnImage), true))
    , m_pen(std::make_shared<rt::Shape>())
    , m_eraser(std::make_shared<rt::Shape>())
{
    // 1-2. The photo, then the drawing group: flattened drawing, pen layer, eraser layer.
    addChild(m_photo);
    addChild(m_drawing);
    m_drawing->addChild(m_flattened);
    m_drawing->addChild(m_pen);
    m_drawing->addChild(m_eraser);
    // 3. The photo fits the rectangle from its top-left corner; the drawing scales with it.
    if (backAlignRect && std::isfinite(backAlignRect->width) && m_photo->bitmapData()) {
        // One scale serves both directions: a 1000 by 500 photo in a 500 by 200 rectangle gets 0.5
        // from the width and 0.4 from the height, so 0.4 wins and it shows at 400 by 200.
        auto const& photo = *m_photo->bitmapData();
        double scaleX = backAlignRect->width / photo.width();
        double scaleY = scaleX;
        if (std::isfinite(backAlignRect->height))
            scaleY = scaleX = std::min(scaleX, backAlignRect->height / photo.height());
        for (auto* layer : { m_photo.get(), m_flattened.get() }) {
            layer->setScaleX(scaleX);
            layer->setScaleY(scaleY);
        }
    }
    // 4. The pen moves on frame ticks until the surface leaves the display tree.
    m_frameTick = addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) {
        if (m_draw)
            penStep();
    });
    m_subscriptions += addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event&) { unload(); });
}

rt::Shape* Paper::currentLayer() const
{
    switch (m_layer) {
    case Layer::Pen:
        return m_pen.get();
    case Layer::Eraser:
        return m_eraser.get();
    case Layer::None:
        break;
    }
    return nullptr;
}

// Does nothing once the surface has been unloaded. It sets m_layer and m_draw together, which is
// what lets penStep use currentLayer() without a null check.
void Paper::startDraw(std::uint32_t color, double thickness, double X, double Y, StrokeOptions options)
{
    if (m_unloaded)
        return;
    // Strokes that follow quickly stay on their layer and are flattened together after the last
    // one.
    m_flattenTimer.cancel();
    m_layer = options.isRubber ? Layer::Eraser : Layer::Pen;
    auto& graphics = currentLayer()->graphics();
    graphics.lineStyle(thickness,
        { .color = color,
            .alpha = 1,
            .caps = rt::CapsStyle::Round,
            .joints = rt::JointStyle::Round,
            .miterLimit = 3 });
    if (options.bitmapData) {
        // The bitmap gets the photo's scale, so painting with the photo's own pixels lines up with
        // the photo below.
        double scale = m_photo->scaleX();
        graphics.lineBitmapStyle({ .bitmap = std::move(options.bitmapData),
            .matrix = rt::Matrix(scale, 0, 0, scale, 0, 0),
            .repeat = false,
            .smooth = true });
    }
    graphics.moveTo(X, Y);
    // Spring and last drawn point start at the touch with no speed, so nothing carries over from
    // the previous stroke.
    m_lastPoint = m_stablePoint = { X, Y };
    m_Vx = m_Vy = 0;
    m_draw = true;
    // The nudge makes a tap without movement leave a dot.
    m_myX = X + 2;
    m_myY = Y;
}

// Moves just the spring's target; the line itself grows in penStep.
void Paper::lineTo(double X, double Y)
{
    m_myX = X;
    m_myY = Y;
}

void Paper::penStep()
{
    auto& graphics = currentLayer()->graphics();
    for (int step = 0; step < resolutions; ++step) {
        // Each step adds 1/30 of the remaining distance to the speed and then keeps 70 percent of
        // it. With the target 30 away and no speed, the point moves 0.7, then about 1.17.
        m_Vx = (m_Vx + (m_myX - m_stablePoint.x) / Fu) * Mu;
        m_Vy = (m_Vy + (m_myY - m_stablePoint.y) / Fu) * Mu;
        m_stablePoint.x += m_Vx;
        m_stablePoint.y += m_Vy;
        // Short moves add up until they pass one unit: in that example the first step draws
        // nothing and the second, at about 1.87, draws a segment.
        if (std::hypot(m_stablePoint.x - m_lastPoint.x, m_stablePoint.y - m_lastPoint.y) > minPointsDelta) {
            graphics.lineTo(m_stablePoint.x, m_stablePoint.y);
            m_lastPoint = m_stablePoint;
        }
    }
}

// Gives the spring 20 times 10 more steps to settle on the target. An eraser stroke is flattened
// at once, since it cuts the drawing only then; a pen stroke waits for the timer.
void Paper::stopDraw()
{
    if (!m_draw)
        return;
    // The line catches up with the finger.
    for (int step = 0; step < 20; ++step)
        penStep();
    m_draw = false;
    if (m_layer == Layer::Eraser) {
        flatten();
        return;
    }
    m_flattenTimer = AppContext::current().loop().setTimeout(captureDilay, [this] { flatten(); });
}

void Paper::flatten()
{
    // Must come before the export: exportBitmap calls flatten while the timer is active, so the
    // two would call each other without end.
    m_flattenTimer.cancel();
    auto flattened = exportBitmap(
        { .exportMinArea = true, .withBackGround = false, .resolution = autoCaptureResolution });
    // The strokes are already in the captured bitmap; left here they would be drawn twice.
    m_pen->graphics().clear();
    m_eraser->graphics().clear();
    replaceFlattened(std::move(flattened));
    m_eraser->setBlendMode(rt::BlendMode::Normal);
}

// A null bitmap becomes an empty one, so m_flattened can always be dereferenced. Index 0 keeps it
// under the pen and eraser layers.
void Paper::replaceFlattened(std::shared_ptr<rt::Bitmap> bitmap)
{
    m_drawing->removeChild(*m_flattened);
    m_flattened = bitmap ? std::move(bitmap) : emptyDrawing();
    m_drawing->addChildAt(m_flattened, 0);
}

std::shared_ptr<rt::Bitmap> Paper::exportBitmap(ExportOptions options)
{
    // 1. Resolution 0: the photo's own pixels.
    double resolution = options.resolution == 0 ? 1 / m_photo->scaleX() : options.resolution;
    // 2. Pending strokes go into the drawing first.
    if (m_flattenTimer.isActive())
        flatten();
    // 3. The subject, without its mask.
    rt::DisplayObject& subject = options.withBackGround ? static_cast<rt::DisplayObject&>(*this) : *m_drawing;
    auto mask = subject.mask();
    subject.setMask(nullptr);
    // 4. The area, in the surface's coordinates.
    rt::Rectangle area;
    auto const& photo = m_photo->bitmapData();
    if (options.exportMinArea || !photo) {
        // The margin of 2 on every side leaves room at the edges of the captured bounds.
        area = options.withBackGround ? localBounds() : m_drawing->boundsInParent();
        area = { area.x - drawingMargin, area.y - drawingMargin, area.width + 2 * drawingMargin,
            area.height + 2 * drawingMargin };
    } else {
        double scale = m_photo->scaleX();
        area
            = { m_photo->x() * scale, m_photo->y() * scale, photo->width() * scale, photo->height() * scale };
    }
    // 5. Eraser strokes cut through what lies below them.
    if (m_layer == Layer::Eraser)
        m_eraser->setBlendMode(rt::BlendMode::Erase);
    // 6-7. Drawn at the resolution, shown at the area's place and size.
    std::shared_ptr<rt::Bitmap> exported;
    // For the 400 by 200 photo area at scale 0.4, resolution 0 has become 2.5, which gives 1000 by
    // 500 pixels; the scale of 1 / 2.5 below shows them at 400 by 200 again.
    if (auto pixels = rt::BitmapData::create(area.width * resolution, area.height * resolution)) {
        auto canvas = pixels.value();
        canvas->fillRect(canvas->rect(), 0);
        Drawing::renderer().draw(*canvas, subject,
            { .matrix = rt::Matrix(resolution, 0, 0, resolution, -area.x * resolution, -area.y * resolution),
                .smoothing = true });
        exported = std::make_shared<rt::Bitmap>(std::move(canvas), true);
        exported->setScaleX(1 / resolution);
        exported->setScaleY(1 / resolution);
        exported->setPosition({ area.x, area.y });
    }
    // Runs even when no bitmap could be created, in which case the result is null; a return placed
    // earlier would leave the subject without its mask.
    subject.setMask(mask);
    return exported;
}

void Paper::clear()
{
    m_pen->graphics().clear();
    m_eraser->graphics().clear();
    replaceFlattened(emptyDrawing());
    m_draw = false;
}

// The given object itself becomes the drawing, at its own position and scale, so a result of
// exportBitmap lands where it was captured.
void Paper::importBitmap(std::shared_ptr<rt::Bitmap> bitmap)
{
    if (!bitmap)
        return;
    bitmap->setSmoothing(true);
    m_pen->graphics().clear();
    m_eraser->graphics().clear();
    replaceFlattened(std::move(bitmap));
}

void Paper::canselCurrentOpenDraw()
{
    // There is no layer before the first stroke.
    if (auto* layer = currentLayer())
        layer->graphics().clear();
    m_draw = false;
}

void Paper::unload()
{
    // Never set back, so the surface stays unusable for drawing even if it is added to the stage
    // again.
    m_unloaded = true;
    m_draw = false;
    m_flattenTimer.cancel();
    m_frameTick.cancel();
}

}
