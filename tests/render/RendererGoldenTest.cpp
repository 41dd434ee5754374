/*
 * Draws small display trees and compares the pixels with stored pictures, or with exact values at
 * chosen points. Helpers build a tree, render it into a frame of fixed size and hand back the
 * buffer, so that the same drawing can serve both a golden test and a test of the comparison
 * itself. Those comparison tests feed in a drawing that is slightly wrong and expect a refusal.
 * The last tests leave the stored pictures aside and look at when a frame is redrawn and how one
 * buffer is drawn into another.
 */
#include "tests/support/GoldenImage.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {

std::shared_ptr<BitmapData> blank(int width, int height, std::uint32_t fill = 0)
{
    auto created = BitmapData::create(width, height, { .transparent = true, .fillColor = fill });
    EXPECT_TRUE(created);
    return created.value();
}

// Black on one diagonal and white on the other, so a repeat or a swapped axis offset shows in the
// pattern.
std::shared_ptr<BitmapData> checker()
{
    auto bitmap = blank(2, 2, 0xFFFFFFFF);
    bitmap->setPixel32(0, 0, 0xFF000000);
    bitmap->setPixel32(1, 1, 0xFF000000);
    return bitmap;
}

// A new renderer for each call means no earlier frame can let this one be skipped. The returned
// pointer shares the frame, which therefore outlives the local renderer.
std::shared_ptr<BitmapData> frameOf(DisplayObject const& root, int width, int height)
{
    Renderer renderer;
    renderer.renderFrame(root, width, height, Matrix());
    return renderer.frame();
}

// Two squares in a group drawn at the given alpha (64 by 64).
std::shared_ptr<BitmapData> alphaGroup(double alpha)
{
    auto root = std::make_shared<Sprite>();
    auto group = std::make_shared<Sprite>();
    for (int i = 0; i < 2; ++i) {
        auto square = std::make_shared<Shape>();
        square->graphics().beginFill(i == 0 ? 0xFF0000 : 0x0000FF);
        square->graphics().drawRect(0, 0, 32, 32);
        // The squares start at 8 and 24 and are 32 wide, so they overlap from 24 to 40 both ways.
        // The overlap shows how the group's alpha combines with stacked children.
        square->setX(8 + i * 16);
        square->setY(8 + i * 16);
        group->addChild(square);
    }
    group->setAlpha(alpha);
    root->addChild(group);
    return frameOf(*root, 64, 64);
}

// "سلام خانه ۱۲" shaped and in visual order: the number, then the reversed words.
constexpr char const* homeWithKha = "\u06F1\u06F2 \uFEEA\uFEE7\uFE8E\uFEA7 \uFEE1\uFEFC\uFEB3";
// The same with the initial kha (U+FEA7) drawn without its dot: an initial hah (U+FEA3).
constexpr char const* homeWithHah = "\u06F1\u06F2 \uFEEA\uFEE7\uFE8E\uFEA3 \uFEE1\uFEFC\uFEB3";

// One line of presentation forms in an 18-unit black font on cream (160 by 32).
std::shared_ptr<BitmapData> persianLine(char const* text)
{
    auto root = std::make_shared<Sprite>();
    auto field = std::make_shared<TextField>();
    field->setFieldWidth(160);
    field->setFieldHeight(32);
    field->setDefaultTextFormat({ .size = 18, .color = 0x000000 });
    field->setBackground(true);
    field->setBackgroundColor(0xFFFFEE);
    field->setText(text);
    root->addChild(field);
    return frameOf(*root, 160, 32);
}

}

TEST(RendererGolden, fills)
{
    auto root = std::make_shared<Sprite>();
    auto shape = std::make_shared<Shape>();
    Graphics& g = shape->graphics();
    g.beginFill(0xFF0000);
    g.drawRect(4, 4, 24, 24);
    g.endFill();
    // The circle spans 14 to 42 and so lies over the red square's corner, where the half
    // transparent blue has to mix with red as well as with the background.
    g.beginFill(0x0000FF, 0.5);
    g.drawCircle(28, 28, 14);
    g.endFill();
    // Two nested rectangles in one fill: the even-odd rule leaves a hole.
    g.beginFill(0x008000);
    g.drawRect(36, 4, 24, 24);
    g.drawRect(42, 10, 12, 12);
    g.endFill();
    g.beginFill(0xFF8800);
    g.drawRoundRect(4, 40, 28, 20, 12);
    g.endFill();
    // Scaled by 4, the two-pixel tile repeats every 8 units, so the 20-unit square shows two and a
    // half repeats. Without smoothing the cells keep hard edges.
    g.beginBitmapFill(
        { .bitmap = checker(), .matrix = Matrix(4, 0, 0, 4, 0, 0), .repeat = true, .smooth = false });
    g.drawRect(40, 40, 20, 20);
    g.endFill();
    root->addChild(shape);
    EXPECT_TRUE(matchesGolden(*frameOf(*root, 64, 64), "fills"));
}

TEST(RendererGolden, strokesWithRoundCaps)
{
    auto shape = std::make_shared<Shape>();
    Graphics& g = shape->graphics();
    g.lineStyle(8,
        { .color = 0x202080,
            .alpha = 1,
            .caps = CapsStyle::Round,
            .joints = JointStyle::Round,
            .miterLimit = 3 });
    g.moveTo(10, 10);
    g.lineTo(54, 10);
    g.lineTo(30, 34);
    g.lineStyle(6,
        { .color = 0xC00000,
            .alpha = 0.7,
            .caps = CapsStyle::Round,
            .joints = JointStyle::Round,
            .miterLimit = 3 });
    g.moveTo(8, 56);
    g.curveTo(32, 20, 56, 56);
    // Without caps this line ends exactly at y = 26 and y = 44; round caps would add 5 units, half
    // the width, at both ends.
    g.lineStyle(10,
        { .color = 0x008000,
            .alpha = 1,
            .caps = CapsStyle::None,
            .joints = JointStyle::Miter,
            .miterLimit = 3 });
    g.moveTo(46, 26);
    g.lineTo(46, 44);
    auto root = std::make_shared<Sprite>();
    root->addChild(shape);
    EXPECT_TRUE(matchesGolden(*frameOf(*root, 64, 64), "strokes-round-caps"));
}

TEST(RendererGolden, masksClipByTheMaskShape)
{
    auto root = std::make_shared<Sprite>();
    auto content = std::make_shared<Shape>();
    content->graphics().beginFill(0x3366CC);
    content->graphics().drawRect(0, 0, 64, 32);
    // A second beginFill without an endFill starts a new fill, so the two halves keep their own
    // colours.
    content->graphics().beginFill(0xCC6633);
    content->graphics().drawRect(0, 32, 64, 32);
    content->graphics().endFill();
    auto mask = std::make_shared<Shape>();
    // An invisible fill still masks.
    mask->graphics().beginFill(0x000000, 0);
    mask->graphics().drawCircle(0, 0, 24);
    mask->graphics().endFill();
    // The circle is drawn about its own origin and moved here, so the mask's position counts as
    // well as its shape. It ends up covering 8 to 56 and cuts both colours.
    mask->setX(32);
    mask->setY(32);
    root->addChild(content);
    root->addChild(mask);
    content->setMask(mask);
    EXPECT_TRUE(matchesGolden(*frameOf(*root, 64, 64), "mask-circle"));
}

TEST(RendererGolden, containerAlphaReachesEveryChild)
{
    EXPECT_TRUE(matchesGolden(*alphaGroup(0.5), "alpha-group"));
}

TEST(RendererGolden, eraseBlendingCutsThroughWhatIsBelow)
{
    auto picture = blank(64, 64);
    Renderer renderer;
    auto drawing = std::make_shared<Sprite>();
    auto pen = std::make_shared<Shape>();
    pen->graphics().beginFill(0x00A0A0);
    pen->graphics().drawRect(4, 4, 56, 56);
    pen->graphics().endFill();
    auto eraser = std::make_shared<Shape>();
    eraser->graphics().lineStyle(12,
        { .color = 0xFFFFFF,
            .alpha = 1,
            .caps = CapsStyle::Round,
            .joints = JointStyle::Round,
            .miterLimit = 3 });
    eraser->graphics().moveTo(12, 12);
    eraser->graphics().lineTo(52, 52);
    // The eraser's white colour leaves no trace: with this mode its coverage takes alpha away from
    // the pen's square below it.
    eraser->setBlendMode(BlendMode::Erase);
    drawing->addChild(pen);
    drawing->addChild(eraser);
    renderer.draw(*picture, *drawing);
    // (32, 32) lies on the diagonal stroke and loses all its alpha, while (52, 8) is about 31
    // units from it, far beyond the half width of 6.
    EXPECT_EQ(picture->pixel32(32, 32) >> 24, 0u);
    EXPECT_EQ(picture->pixel32(52, 8), 0xFF00A0A0);

    // Erasing a buffer with a whole subtree as the brush.
    auto stamped = blank(64, 64, 0xFF804000);
    auto circle = std::make_shared<Shape>();
    circle->graphics().beginFill(0);
    circle->graphics().drawCircle(32, 32, 16);
    // Here the blend mode comes with the draw call and applies to the source as a whole; the
    // circle itself has none set.
    renderer.draw(*stamped, *circle, { .blendMode = BlendMode::Erase });
    EXPECT_EQ(stamped->pixel32(32, 32), 0u);
    auto opaque = BitmapData::create(8, 8, { .transparent = false, .fillColor = 0xFF804000 }).value();
    // The shift of -28 brings the circle's centre to (4, 4), and its radius of 16 covers the whole
    // 8 by 8 buffer. An opaque buffer has no alpha to lose, so its colour stays.
    renderer.draw(
        *opaque, *circle, { .matrix = Matrix(1, 0, 0, 1, -28, -28), .blendMode = BlendMode::Erase });
    EXPECT_EQ(opaque->pixel32(4, 4), 0xFF804000);
    EXPECT_TRUE(matchesGolden(*picture, "erase-stroke"));
}

TEST(RendererGolden, subtreeCapturedAtResolutionTwo)
{
    auto root = std::make_shared<Sprite>();
    auto badge = std::make_shared<Sprite>();
    badge->graphics().beginFill(0x2E7D32);
    badge->graphics().drawRoundRect(0, 0, 40, 20, 10);
    badge->graphics().endFill();
    auto label = std::make_shared<TextField>();
    label->setFieldWidth(40);
    label->setFieldHeight(20);
    label->setDefaultTextFormat({ .size = 11, .color = 0xFFFFFF, .bold = true });
    label->setText("OK 12");
    badge->addChild(label);
    badge->setX(100);
    badge->setRotation(10);
    root->addChild(badge);
    Renderer renderer;
    // The capture is taken in the badge's own space: 40 by 20 at resolution 2 gives 80 by 40. Its
    // x of 100 and its rotation must not enter, or the size would change.
    auto captured = renderer.capture(*badge, 2);
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured.value().bitmap->width(), 80);
    EXPECT_EQ(captured.value().bitmap->height(), 40);
    EXPECT_TRUE(matchesGolden(*captured.value().bitmap, "capture-resolution-2"));
    auto png = renderer.png(*badge, 2);
    // A PNG starts with a signature of 8 bytes whose second is 'P'; the assertion also guards the
    // index below.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
}

TEST(RendererGolden, persianLineInPresentationFormsDrawsLeftToRight)
{
    // The text arrives already in visual order, so reordering it once more would put the number on
    // the wrong side.
    EXPECT_TRUE(matchesGolden(*persianLine(homeWithKha), "persian-line"));
}

// The comparison itself: near-exact by default, so that small faults show.
TEST(GoldenComparison, aPersianLetterMissingOneDotFails)
{
    auto golden = loadGolden("persian-line");
    ASSERT_TRUE(golden);
    EXPECT_TRUE(imagesMatch(*golden, *persianLine(homeWithKha)));
    EXPECT_FALSE(imagesMatch(*golden, *persianLine(homeWithHah))) << "kha without its dot is hah";
}

TEST(GoldenComparison, anAlphaOfPointSixInsteadOfPointFiveFails)
{
    auto golden = loadGolden("alpha-group");
    ASSERT_TRUE(golden);
    EXPECT_TRUE(imagesMatch(*golden, *alphaGroup(0.5)));
    EXPECT_FALSE(imagesMatch(*golden, *alphaGroup(0.6)));
}

TEST(GoldenComparison, aLooserToleranceNeedsItsReason)
{
    auto golden = loadGolden("alpha-group");
    ASSERT_TRUE(golden);
    // Going from 0.5 to 0.6 moves a channel by about 0.1 * 255, or 26 steps, which is inside the
    // tolerance of 40. The two calls below differ only in the stated reason, so it is the missing
    // reason that makes the first one fail.
    auto lighter = alphaGroup(0.6);
    EXPECT_FALSE(imagesMatch(*golden, *lighter, { .channel = 40, .pixelShare = 0.001, .reason = {} }));
    EXPECT_TRUE(imagesMatch(*golden, *lighter,
        { .channel = 40,
            .pixelShare = 0.001,
            .reason = "shows that a stated looser tolerance is honoured" }));
}

TEST(Renderer, anUnchangedFrameIsNotDrawnAgain)
{
    auto root = std::make_shared<Sprite>();
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0xFF0000);
    shape->graphics().drawRect(0, 0, 10, 10);
    root->addChild(shape);
    auto field = std::make_shared<TextField>();
    root->addChild(field);
    auto pixels = blank(4, 4, 0xFF00FF00);
    auto bitmap = std::make_shared<Bitmap>(pixels);
    root->addChild(bitmap);
    Renderer renderer;
    // renderFrame returns true when it drew and false when it found nothing changed.
    EXPECT_TRUE(renderer.renderFrame(*root, 20, 20, Matrix()));
    EXPECT_FALSE(renderer.renderFrame(*root, 20, 20, Matrix()));
    struct Change {
        char const* what;
        std::function<void()> apply;
    };
    // The pixel change goes through the shared buffer and not through the Bitmap that shows it, so
    // the renderer has to notice changes in the buffer too.
    const Change changes[] = {
        { "move", [&shape] { shape->setX(3); } },
        { "alpha", [&shape] { shape->setAlpha(0.5); } },
        { "drawing", [&shape] { shape->graphics().lineTo(5, 5); } },
        { "text", [&field] { field->setText("x"); } },
        { "pixels", [&pixels] { pixels->setPixel32(0, 0, 0); } },
        { "child", [&root] { root->addChild(std::make_shared<Shape>()); } },
        { "visibility", [&bitmap] { bitmap->setVisible(false); } },
    };
    // The changes pile up on one tree. Each must cause one redraw and then settle, or the next
    // change could pass on a redraw left over from the last.
    for (auto const& change : changes) {
        change.apply();
        EXPECT_TRUE(renderer.renderFrame(*root, 20, 20, Matrix())) << change.what;
        EXPECT_FALSE(renderer.renderFrame(*root, 20, 20, Matrix())) << change.what;
    }
    // The tree is unchanged here; a new view matrix alone has to cause a redraw.
    EXPECT_TRUE(renderer.renderFrame(*root, 20, 20, Matrix(2, 0, 0, 2, 0, 0)));
}

TEST(Renderer, drawingIntoABufferHonoursMatrixClipAndColourTransform)
{
    auto source = blank(4, 4, 0xFFFF0000);
    auto target = blank(16, 16);
    Renderer renderer;
    // Scaled by 2 and moved by 4, the source would cover 4 to 12. The clip is in target units and
    // ends at x = 8, so (9, 5) stays empty although the picture reaches it.
    renderer.draw(
        *target, *source, { .matrix = Matrix(2, 0, 0, 2, 4, 4), .clipRect = Rectangle(0, 0, 8, 16) });
    EXPECT_EQ(target->pixel32(5, 5), 0xFFFF0000);
    EXPECT_EQ(target->pixel32(9, 5), 0u);
    EXPECT_EQ(target->pixel32(3, 5), 0u);
    ColorTransform tint;
    // Red times 0 and blue plus 255 turn the red source pure blue, and 255 * 0.5 gives an alpha of
    // about 128.
    tint.redMultiplier = 0;
    tint.blueOffset = 255;
    tint.alphaMultiplier = 0.5;
    renderer.draw(*target, *source, { .matrix = Matrix(1, 0, 0, 1, 12, 12), .colorTransform = tint });
    std::uint32_t tinted = target->pixel32(13, 13);
    EXPECT_NEAR(static_cast<int>(tinted >> 24), 128, 2);
    EXPECT_EQ(tinted & 0x00FFFFFF, 0x0000FFu);
    // Source and target are the same buffer: the red at (5, 5) has to arrive at (1, 1) although
    // the call writes into what it reads.
    renderer.draw(*target, *target, { .matrix = Matrix(1, 0, 0, 1, -4, -4) });
    EXPECT_EQ(target->pixel32(1, 1), 0xFFFF0000);
}
