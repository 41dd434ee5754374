#include "tests/support/GoldenImage.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/render/FrameBackground.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace rt;

namespace {

// Laying kept pixels over an opaque frame rounds once where drawing rounds per fill and
// stroke: a channel may differ by 1.
GoldenTolerance const s_rounding { .channel = 1, .pixelShare = 0, .reason = "one rounding instead of two" };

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

    // The frame at `scroll`, after frames scrolling to it (from `from`).
    std::shared_ptr<BitmapData> frame(bool cachesShapes, double scroll, std::optional<double> from = {})
    {
        Renderer renderer;
        renderer.setCachesShapes(cachesShapes);
        for (double at : { from.value_or(scroll + 2), from.value_or(scroll + 1), scroll }) {
            content->setY(-at);
            renderer.renderFrame(*root, 225, 280, Matrix(1.40625, 0, 0, 1.40625, 0, 0), 0xF6F3EE);
        }
        return renderer.frame()->clone();
    }
};

}

// A display frame draws moving repeated drawings from kept pixels at whole pixels: where the
// rows stand on whole pixels it matches the exact frame, the list's window still cuts them,
// and a row moved between pixels shows where the exact frame shows it at the nearest whole
// pixel. Rows standing still draw exactly.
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

// The frame after the last move draws the rows exactly where they came to rest, though nothing
// changed since: a list that stops between pixels does not stay on the nearest whole pixel.
TEST(RendererShapeCache, theFrameAfterTheLastMoveDrawsExactly)
{
    ListFixture list;
    Renderer renderer;
    renderer.setCachesShapes(true);
    Matrix const view(1.40625, 0, 0, 1.40625, 0, 0);
    for (double at : { 34.0, 33.0, 32.2 }) {
        list.content->setY(-at);
        ASSERT_TRUE(renderer.renderFrame(*list.root, 225, 280, view, 0xF6F3EE));
    }
    auto const exact = list.frame(false, 32.2);
    ASSERT_FALSE(imagesMatch(*exact, *renderer.frame(), s_rounding))
        << "the moving frame stands on whole pixels";
    EXPECT_TRUE(renderer.renderFrame(*list.root, 225, 280, view, 0xF6F3EE)) << "drawn again at rest";
    EXPECT_TRUE(imagesMatch(*exact, *renderer.frame(), s_rounding));
    EXPECT_FALSE(renderer.renderFrame(*list.root, 225, 280, view, 0xF6F3EE)) << "then nothing to draw";
}

TEST(RendererShapeCache, aChangedDrawingShowsAtOnce)
{
    ListFixture list;
    Renderer renderer;
    renderer.setCachesShapes(true);
    Matrix const view(1.40625, 0, 0, 1.40625, 0, 0);
    for (int shift : { 2, 1, 0 })
        renderer.renderFrame(*list.root, 225, 280, view.then(Matrix(1, 0, 0, 1, 0, shift)), 0xF6F3EE);
    ASSERT_EQ(renderer.frame()->pixel32(100, 30), 0xFFFFFFFF);
    auto& row = list.rows[0]->graphics();
    row.clear();
    row.beginFill(0x3366CC);
    row.drawRoundRect(0, 0, 140, 28, 12);
    renderer.renderFrame(*list.root, 225, 280, view.then(Matrix(1, 0, 0, 1, 0, 1)), 0xF6F3EE);
    EXPECT_EQ(renderer.frame()->pixel32(100, 31), 0xFF3366CC);
    EXPECT_EQ(renderer.frame()->pixel32(100, 111), 0xFFFFFFFF) << "the other rows keep theirs";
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

// Each line gets the background before anything first draws on it, gaps between drawings
// included, except where the caller covers it; the rest gets it at the end.
TEST(FrameBackground, laysTheBackgroundWhereverNothingOpaqueIsLaidOver)
{
    std::uint32_t const old = 0xFF123456;
    std::uint32_t const background = 0xFFF6F3EE;
    auto frame = BitmapData::create(20, 3, { .transparent = false, .fillColor = old }).value();
    FrameBackground lazy;
    lazy.start(*frame, background);
    // Line 0: two drawings apart, then one across both; line 1: a covered stretch.
    lazy.prepareLine(0, 2, 5, 0, 0);
    lazy.prepareLine(0, 12, 15, 0, 0);
    frame->setPixel32(3, 0, 0xFF0000FF);
    lazy.prepareLine(0, 0, 20, 0, 0);
    lazy.prepareLine(1, 4, 16, 6, 10);
    lazy.prepare({ 18, 1, 5, 1 });
    lazy.finish();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 20; ++x) {
            std::uint32_t expected = background;
            if (y == 0 && x == 3)
                expected = 0xFF0000FF;
            if (y == 1 && x >= 6 && x < 10)
                expected = old;
            EXPECT_EQ(frame->pixel32(x, y), expected) << x << "," << y;
        }
    }
}

// A display frame drawn after a busy one shows only its own content, whatever draws it: no
// pixel of the frame before survives where the background should be.
TEST(RendererDisplayFrames, aFrameShowsNothingOfTheFrameBefore)
{
    auto noise = [] {
        auto pixels = BitmapData::create(120, 90, { .transparent = false, .fillColor = 0 }).value();
        for (int y = 0; y < 90; ++y) {
            for (int x = 0; x < 120; ++x)
                pixels->setPixel32(
                    x, y, 0xFF000000 | static_cast<std::uint32_t>(x * 2654435761u ^ y * 40503u));
        }
        return std::make_shared<Bitmap>(pixels, false);
    };
    auto row = [](double x, double y) {
        auto shape = std::make_shared<Shape>();
        shape->graphics().beginFill(0xFFFFFF);
        shape->graphics().lineStyle(2, { .color = 0xE3DED6 });
        shape->graphics().drawRoundRect(0, 0, 50, 20, 8);
        shape->setX(x);
        shape->setY(y);
        return shape;
    };
    struct Case {
        char const* what;
        std::function<std::shared_ptr<DisplayObject>()> make;
    };
    Case const cases[] = {
        { "nothing", [] { return std::make_shared<Sprite>(); } },
        { "kept rows apart on the same lines",
            [&] {
                auto holder = std::make_shared<Sprite>();
                holder->addChild(row(2, 10));
                holder->addChild(row(66, 10));
                holder->addChild(row(30, 50));
                return holder;
            } },
        { "a picture and a text",
            [] {
                auto holder = std::make_shared<Sprite>();
                auto pixels
                    = BitmapData::create(10, 10, { .transparent = true, .fillColor = 0x80FF0000 }).value();
                auto picture = std::make_shared<Bitmap>(pixels, true);
                picture->setX(40.3);
                picture->setY(20);
                holder->addChild(picture);
                auto text = std::make_shared<TextField>();
                text->setFieldWidth(40);
                text->setFieldHeight(16);
                text->setText("abc");
                text->setY(60);
                holder->addChild(text);
                return holder;
            } },
        { "opaque rectangles over the view, between pixels and under a window",
            [] {
                auto holder = std::make_shared<Sprite>();
                auto rectangle = [&holder](double x, double y, double width, double height, double alpha) {
                    auto shape = std::make_shared<Shape>();
                    shape->graphics().beginFill(0x336699, alpha);
                    shape->graphics().drawRect(x, y, width, height);
                    holder->addChild(shape);
                    return shape;
                };
                rectangle(-30, -20, 200, 70, 1);
                rectangle(10.4, 55.6, 50.3, 20.2, 1);
                rectangle(70.5, 52, 30, 30, 0.5);
                auto windowed = rectangle(0, 78, 120, 40, 1);
                auto window = std::make_shared<Shape>();
                window->graphics().beginFill(0);
                window->graphics().drawRect(5.5, 80.3, 100.2, 6.4);
                holder->addChild(window);
                windowed->setMask(window);
                return holder;
            } },
        { "a round mask and a turned clip",
            [&] {
                auto holder = std::make_shared<Sprite>();
                auto masked = std::make_shared<Sprite>();
                masked->addChild(row(0, 0));
                auto mask = std::make_shared<Shape>();
                mask->graphics().beginFill(0);
                mask->graphics().drawCircle(20, 10, 12);
                holder->addChild(masked);
                holder->addChild(mask);
                masked->setMask(mask);
                auto turned = std::make_shared<Sprite>();
                turned->addChild(row(0, 0));
                turned->setX(60);
                turned->setY(40);
                turned->setRotationY(30);
                holder->addChild(turned);
                return holder;
            } },
    };
    for (Case const& c : cases) {
        auto root = std::make_shared<Sprite>();
        auto busy = noise();
        root->addChild(busy);
        Renderer display;
        display.setCachesShapes(true);
        display.renderFrame(*root, 120, 90, Matrix(), 0xF6F3EE);
        root->removeChild(*busy);
        root->addChild(c.make());
        Renderer exact;
        exact.renderFrame(*root, 120, 90, Matrix(), 0xF6F3EE);
        // Twice: the second frame lays the rows from kept pixels.
        for (int frame = 0; frame < 2; ++frame) {
            display.invalidate();
            display.renderFrame(*root, 120, 90, Matrix(), 0xF6F3EE);
            EXPECT_TRUE(imagesMatch(*exact.frame(), *display.frame(), s_rounding))
                << c.what << " frame " << frame;
        }
    }
}

// A frame its caller still holds keeps its pixels while the next frames are drawn; once
// nobody else holds it, the next frame is drawn into the same buffer.
TEST(RendererDisplayFrames, aHeldFrameKeepsItsPixelsAndAFreedOneIsDrawnIntoAgain)
{
    auto root = std::make_shared<Sprite>();
    auto square = std::make_shared<Shape>();
    square->graphics().beginFill(0x3366CC);
    square->graphics().drawRect(0, 0, 20, 20);
    root->addChild(square);
    for (bool display : { true, false }) {
        Renderer renderer;
        renderer.setCachesShapes(display);
        renderer.renderFrame(*root, 60, 40, Matrix());
        auto held = renderer.frame();
        for (double x : { 10, 20, 30 }) {
            square->setX(x);
            renderer.renderFrame(*root, 60, 40, Matrix());
        }
        EXPECT_NE(renderer.frame(), held);
        EXPECT_EQ(held->pixel32(5, 5), 0xFF3366CC) << display;
        EXPECT_EQ(held->pixel32(35, 5), 0xFFFFFFFF) << display;
        EXPECT_EQ(renderer.frame()->pixel32(35, 5), 0xFF3366CC) << display;
        EXPECT_EQ(renderer.frame()->pixel32(5, 5), 0xFFFFFFFF) << display;

        BitmapData const* buffer = renderer.frame().get();
        square->setX(0);
        renderer.renderFrame(*root, 60, 40, Matrix());
        EXPECT_EQ(renderer.frame().get(), buffer) << display;
        EXPECT_EQ(renderer.frame()->pixel32(5, 5), 0xFF3366CC) << display;
        EXPECT_EQ(renderer.frame()->pixel32(35, 5), 0xFFFFFFFF) << display;
    }
}

namespace {

// Content partly and wholly under an opaque rectangle drawn after it (a page over the app's
// background), with the rectangle standing between pixels and a badge drawn on it.
struct PageOverContent {
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<Shape> page = std::make_shared<Shape>();
    Matrix const view { 2, 0, 0, 2, 0, 0 };

    PageOverContent()
    {
        auto backdrop = std::make_shared<Shape>();
        backdrop->graphics().beginFill(0xF6F3EE);
        backdrop->graphics().drawRect(-40, -40, 220, 200);
        root->addChild(backdrop);
        auto ring = std::make_shared<Shape>();
        ring->graphics().beginFill(0x3366CC);
        ring->graphics().lineStyle(3, { .color = 0x112233 });
        ring->graphics().drawCircle(60, 45, 38);
        root->addChild(ring);
        auto text = std::make_shared<TextField>();
        text->setFieldWidth(40);
        text->setFieldHeight(16);
        text->setText("abc");
        text->setX(50);
        text->setY(40);
        root->addChild(text);
        page->graphics().beginFill(0xFFFFFF);
        // Two pixels a unit: at (40.3, 40.4) pixels, 181.8 by 121.7 pixels large.
        page->graphics().drawRect(0, 0, 90.9, 60.85);
        page->setX(20.15);
        page->setY(20.2);
        root->addChild(page);
        auto badge = std::make_shared<Shape>();
        badge->graphics().beginFill(0xCC3333);
        badge->graphics().drawRoundRect(30, 30, 40, 20, 6);
        root->addChild(badge);
    }
};

}

// What an opaque rectangle drawn later covers is left out of a display frame's drawing: the
// frame is the exact frame pixel for pixel, the rectangle's soft edges over what lies below
// included.
TEST(RendererDisplayFrames, whatAnOpaqueRectangleCoversLaterIsLeftOutUnseen)
{
    PageOverContent scene;
    Renderer exact;
    exact.renderFrame(*scene.root, 240, 180, scene.view, 0xFFFFFF);
    Renderer display;
    display.setCachesShapes(true);
    display.renderFrame(*scene.root, 240, 180, scene.view, 0xFFFFFF);
    EXPECT_TRUE(imagesMatch(*exact.frame(), *display.frame(), { .channel = 0, .pixelShare = 0 }));
    scene.page->setAlpha(0.9);
    exact.renderFrame(*scene.root, 240, 180, scene.view, 0xFFFFFF);
    display.renderFrame(*scene.root, 240, 180, scene.view, 0xFFFFFF);
    EXPECT_TRUE(imagesMatch(*exact.frame(), *display.frame(), { .channel = 0, .pixelShare = 0 }))
        << "a translucent page hides nothing";
}

// A moving page is laid from kept pixels at the nearest whole pixel; what it covers there is
// still left out, and nothing of the frame before shows through.
TEST(RendererDisplayFrames, aMovingOpaqueRectangleHidesOnlyWhatItCovers)
{
    PageOverContent scene;
    Renderer display;
    display.setCachesShapes(true);
    // Up and to the left, so that what the page showed before lies where it leaves.
    for (double shift : { 2, 1, 0 }) {
        scene.page->setX(20.15 + shift);
        scene.page->setY(20.2 + shift);
        display.renderFrame(*scene.root, 240, 180, scene.view, 0xFFFFFF);
    }
    scene.page->setX(20);
    scene.page->setY(20);
    Renderer exact;
    exact.renderFrame(*scene.root, 240, 180, scene.view, 0xFFFFFF);
    EXPECT_TRUE(imagesMatch(*exact.frame(), *display.frame(), s_rounding)) << "the page laid at (20, 20)";
}
