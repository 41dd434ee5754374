/*
 * Checks that pixels kept by ShapeRaster can stand in for drawing the same Graphics again. The
 * drawings from drawings() go down two paths, through a Renderer frame and through rasterize
 * followed by blit onto a white bitmap, and the two images are compared. A second blit through a
 * clip is then compared with the first, pixel by pixel. The last test covers the inputs for which
 * rasterize returns nothing.
 */
#include "platform/render/ShapeRaster.h"
#include "tests/support/GoldenImage.h"

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace rt;

namespace {

// Laying kept pixels over an opaque frame rounds once where drawing rounds per fill and
// stroke: a channel may differ by 1.
GoldenTolerance const s_rounding { .channel = 1, .pixelShare = 0, .reason = "one rounding instead of two" };

struct Drawing {
    char const* what;
    std::function<void(Graphics&)> draw;
};

std::vector<Drawing> drawings()
{
    return {
        { "rounded row with its border",
            [](Graphics& g) {
                g.beginFill(0xFFFFFF);
                g.lineStyle(2, { .color = 0xE3DED6 });
                g.drawRoundRect(3, 2, 70, 30, 12);
            } },
        { "translucent circles overlapping",
            [](Graphics& g) {
                g.beginFill(0xFF0000, 0.5);
                g.drawCircle(20, 20, 15);
                g.beginFill(0x0000FF, 0.7);
                g.drawCircle(35, 25, 15);
            } },
        { "thick miter tip",
            [](Graphics& g) {
                // The half angle at the tip has sine 15/57, so the miter is about 3.8 line widths
                // long, just under the limit of 4.
                g.lineStyle(8, { .color = 0x208020, .joints = JointStyle::Miter, .miterLimit = 4 });
                g.moveTo(5, 5);
                g.lineTo(60, 20);
                g.lineTo(5, 35);
            } },
        { "hairline and a striped fill",
            [](Graphics& g) {
                g.lineStyle(0, { .color = 0x000000 });
                g.moveTo(0, 0);
                g.lineTo(70, 38);
                g.clearLineStyle();
                // The odd step makes x alternate between even and odd, so neighbouring stripes
                // differ in colour: 0 gives 0x445566, 3 gives 0x112233. Each is 2 wide with a gap
                // of 1.
                for (int x = 0; x < 60; x += 3) {
                    g.beginFill(x % 2 ? 0x112233 : 0x445566);
                    g.drawRect(x, 30, 2, 8);
                }
            } },
    };
}

// Opaque white, because the comparison with the frame also covers pixels that no drawing touches.
std::shared_ptr<BitmapData> white(int width, int height)
{
    return BitmapData::create(width, height, { .transparent = false, .fillColor = 0xFFFFFFFF }).value();
}

}

// Kept pixels laid at a whole-pixel origin match the drawing drawn there, at any scale, and a
// clip leaves everything outside it as it was.
TEST(ShapeRaster, laidPixelsMatchTheDrawingAndKeepToTheClip)
{
    for (Drawing const& drawing : drawings()) {
        for (double scale : { 1.40625, 0.625, 2.0 }) {
            SCOPED_TRACE(std::string(drawing.what) + " at " + std::to_string(scale));
            auto shape = std::make_shared<Shape>();
            drawing.draw(shape->graphics());
            auto root = std::make_shared<Sprite>();
            root->addChild(shape);
            Renderer renderer;
            renderer.renderFrame(*root, 200, 120, Matrix(scale, 0, 0, scale, 7, 5));

            auto raster = ShapeRaster::rasterize(shape->graphics(), scale, scale, 12, 1'000'000);
            ASSERT_TRUE(raster);
            auto laid = white(200, 120);
            // The origin 7, 5 repeats the translation of the matrix above; any other origin would
            // shift the two images apart.
            raster->blit(laid->data(), laid->width(), { 0, 0, 200, 120 }, 7, 5);
            EXPECT_TRUE(imagesMatch(*renderer.frame(), *laid, s_rounding));

            PixelRect const clip { 20, 10, 30, 25 };
            auto clipped = white(200, 120);
            raster->blit(clipped->data(), clipped->width(), clip, 7, 5);
            int wrong = 0;
            for (int y = 0; y < 120; ++y) {
                for (int x = 0; x < 200; ++x) {
                    bool const inside
                        = x >= clip.x && x < clip.x + clip.width && y >= clip.y && y < clip.y + clip.height;
                    // Adds 1 for each wrong pixel. The clip spans x 20 to 49 and y 10 to 34, so x
                    // = 50 must still be white.
                    wrong += clipped->pixel32(x, y) != (inside ? laid->pixel32(x, y) : 0xFFFFFFFF);
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(ShapeRaster, nothingToKeepGivesNoRaster)
{
    Graphics empty;
    EXPECT_FALSE(ShapeRaster::rasterize(empty, 1, 1, 0, 1'000'000));
    Graphics large;
    large.beginFill(0);
    large.drawRect(0, 0, 100, 100);
    // At scale 1 the square needs 100 * 100 = 10,000 pixels, twice the limit given here.
    EXPECT_FALSE(ShapeRaster::rasterize(large, 1, 1, 0, 5'000)) << "over the pixels allowed";
    EXPECT_FALSE(ShapeRaster::rasterize(large, 0, 1, 0, 1'000'000)) << "no size";
}
