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
                for (int x = 0; x < 60; x += 3) {
                    g.beginFill(x % 2 ? 0x112233 : 0x445566);
                    g.drawRect(x, 30, 2, 8);
                }
            } },
    };
}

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
    EXPECT_FALSE(ShapeRaster::rasterize(large, 1, 1, 0, 5'000)) << "over the pixels allowed";
    EXPECT_FALSE(ShapeRaster::rasterize(large, 0, 1, 0, 1'000'000)) << "no size";
}

namespace {

// Ten list rows at a scroll offset, under the list's window (a rectangular mask).
struct ListFixture {
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> content = std::make_shared<Sprite>();
    std::shared_ptr<Shape> window = std::make_shared<Shape>();
    std::vector<std::shared_ptr<Shape>> rows;

    ListFixture()
    {
        root->addChild(content);
        for (int n = 0; n < 10; ++n) {
            auto row = std::make_shared<Shape>();
            row->graphics().beginFill(0xFFFFFF);
            row->graphics().lineStyle(2, { .color = 0xE3DED6 });
            row->graphics().drawRoundRect(0, 0, 140, 28, 12);
            // 32 units are 45 pixels: the rows stand on whole pixels.
            row->setX(6.4);
            row->setY(n * 32);
            content->addChild(row);
            rows.push_back(row);
        }
        window->graphics().beginFill(0, 0);
        window->graphics().drawRect(0, 0, 160, 200);
        root->addChild(window);
        content->setMask(window);
    }

    std::shared_ptr<BitmapData> frame(bool cachesShapes, double scroll, int frames = 2)
    {
        content->setY(-scroll);
        Renderer renderer;
        renderer.setCachesShapes(cachesShapes);
        for (int n = 0; n < frames; ++n) {
            renderer.invalidate();
            renderer.renderFrame(*root, 225, 280, Matrix(1.40625, 0, 0, 1.40625, 0, 0), 0xF6F3EE);
        }
        return renderer.frame()->clone();
    }
};

}

// A display frame draws repeated drawings from kept pixels at whole pixels: where the rows
// stand on whole pixels it matches the exact frame, the list's window still cuts them, and a
// row moved between pixels shows where the exact frame shows it at the nearest whole pixel.
TEST(RendererShapeCache, displayFramesMatchExactFramesAtWholePixels)
{
    ListFixture list;
    for (double scroll : { 0.0, 32.0, 64.0 }) {
        EXPECT_TRUE(imagesMatch(*list.frame(false, scroll), *list.frame(true, scroll), s_rounding))
            << "scrolled " << scroll;
    }
    auto const between = list.frame(true, 32.2);
    EXPECT_TRUE(imagesMatch(*list.frame(false, 32), *between, s_rounding))
        << "0.28 pixels off goes to the whole pixel";
}

TEST(RendererShapeCache, aChangedDrawingShowsAtOnce)
{
    ListFixture list;
    Renderer renderer;
    renderer.setCachesShapes(true);
    Matrix const view(1.40625, 0, 0, 1.40625, 0, 0);
    renderer.renderFrame(*list.root, 225, 280, view, 0xF6F3EE);
    renderer.renderFrame(*list.root, 225, 280, view.then(Matrix(1, 0, 0, 1, 0, 1)), 0xF6F3EE);
    ASSERT_EQ(renderer.frame()->pixel32(100, 30), 0xFFFFFFFF);
    auto& row = list.rows[0]->graphics();
    row.clear();
    row.beginFill(0x3366CC);
    row.drawRoundRect(0, 0, 140, 28, 12);
    renderer.renderFrame(*list.root, 225, 280, view, 0xF6F3EE);
    EXPECT_EQ(renderer.frame()->pixel32(100, 30), 0xFF3366CC);
    EXPECT_EQ(renderer.frame()->pixel32(100, 110), 0xFFFFFFFF) << "the other rows keep theirs";
}

// Where the pixels cannot go straight onto the frame (a soft window edge, a round mask, a
// drawing at partial alpha) the display frame draws as the exact frame does.
TEST(RendererShapeCache, softEdgesMasksAndAlphaStillDrawExactly)
{
    struct Case {
        char const* what;
        std::function<void(ListFixture&)> change;
    };
    Case const cases[] = {
        { "window edge between pixels", [](ListFixture& list) { list.window->setY(0.3); } },
        { "round mask",
            [](ListFixture& list) {
                list.window->graphics().clear();
                list.window->graphics().beginFill(0);
                list.window->graphics().drawCircle(80, 90, 70);
            } },
        { "half transparent rows", [](ListFixture& list) { list.content->setAlpha(0.5); } },
    };
    for (Case const& c : cases) {
        ListFixture list;
        c.change(list);
        EXPECT_TRUE(imagesMatch(*list.frame(false, 32), *list.frame(true, 32), s_rounding)) << c.what;
    }
}
