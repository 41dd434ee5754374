/*
 * Checks the recorded vector drawing through what it reports: bounds, hit tests, the command list,
 * the revision and change notices. Drawing calls append commands under the current fill or line
 * style, and the queries are then asked of the finished recording. Points are picked close to
 * edges, holes and stroke borders, where a wrong rule would show.
 */
#include "platform/display/Graphics.h"
#include "tests/display/DisplayTestSupport.h"

#include <gtest/gtest.h>

using namespace rt;
using rt::test::expectRect;

TEST(Graphics, boundsOfFillsStrokesAndCurves)
{
    Graphics filled;
    // Zero alpha does not shrink the bounds; they follow the geometry and not what can be seen.
    filled.beginFill(0xFF0000, 0);
    filled.drawRect(10, 20, 30, 40);
    expectRect(filled.bounds(), { 10, 20, 30, 40 }, 1e-6);

    Graphics stroked;
    stroked.lineStyle(4);
    stroked.moveTo(0, 0);
    stroked.lineTo(100, 0);
    // The stroke adds half its thickness on each side and past both ends: x runs from -2 to 102, y
    // from -2 to 2.
    expectRect(stroked.bounds(), { -2, -2, 104, 4 }, 1e-6);

    Graphics circle;
    circle.beginFill(0);
    circle.drawCircle(50, 50, 10);
    expectRect(circle.bounds(), { 40, 40, 20, 20 }, 1e-6);

    // The curve peaks at y = 50 halfway, between the flattened samples' reach.
    Graphics arch;
    // Thickness 0 still counts as one unit wide, so the 100 by 50 curve box grows by 0.5 on each
    // side.
    arch.lineStyle(0);
    arch.moveTo(0, 0);
    arch.curveTo(50, 100, 100, 0);
    expectRect(arch.bounds(), { -0.5, -0.5, 101, 51 }, 1e-6);

    Graphics moveOnly;
    moveOnly.moveTo(5, 5);
    EXPECT_TRUE(moveOnly.bounds().isEmpty());
}

TEST(Graphics, hitTestFollowsFillsEvenOddAndStrokes)
{
    Graphics frame;
    frame.beginFill(0x000000, 0.8);
    frame.drawRect(0, 0, 100, 100);
    frame.drawRect(25, 25, 50, 50);
    frame.endFill();
    frame.lineStyle(2);
    frame.moveTo(200, 0);
    frame.lineTo(200, 100);

    struct Case {
        Point point;
        bool hit;
    };
    // The inner square is covered twice, so even-odd filling makes (50, 50) a hole. The line at x
    // = 200 is 2 thick and reaches 201, so 200.9 hits and 201.5 misses.
    for (Case c : std::initializer_list<Case> { { { 10, 10 }, true }, { { 50, 50 }, false },
             { { 80, 50 }, true }, { { 150, 50 }, false }, { { 200.9, 50 }, true }, { { 201.5, 50 }, false },
             { { -1, 50 }, false } })
        EXPECT_EQ(frame.hitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
}

TEST(Graphics, invisibleFillStillHits)
{
    Graphics g;
    g.beginFill(0xFFFFFF, 0);
    g.drawRoundRect(0, 0, 40, 20, 10);
    EXPECT_TRUE(g.hitTest({ 20, 10 }));
    EXPECT_FALSE(g.hitTest({ 0.2, 0.2 })); // cut away by the rounded corner
    expectRect(g.bounds(), { 0, 0, 40, 20 }, 1e-6);
}

TEST(Graphics, recordsShapesAsPathCommandsAndClearEmpties)
{
    Graphics g;
    g.beginFill(0x123456);
    g.drawRect(0, 0, 1, 1);
    // One command is the fill and five are the rectangle. The assertion stops the test here on a
    // shorter list, as the next lines index into it.
    ASSERT_EQ(g.commands().size(), 6u);
    EXPECT_TRUE(std::holds_alternative<Graphics::SolidFill>(g.commands()[0]));
    EXPECT_TRUE(std::holds_alternative<Graphics::MoveTo>(g.commands()[1]));
    uint64_t before = g.revision();
    g.clear();
    EXPECT_TRUE(g.isEmpty());
    // Clearing counts as a change, so the revision goes up and does not start over.
    EXPECT_GT(g.revision(), before);
    EXPECT_FALSE(g.hitTest({ 0.5, 0.5 }));
}

TEST(Graphics, aNewFillClosesTheOpenOne)
{
    // Two fills that overlap do not cancel each other as one even-odd fill would.
    Graphics g;
    g.beginFill(0xFF0000);
    g.drawRect(0, 0, 10, 10);
    g.beginFill(0x00FF00);
    g.drawRect(5, 5, 10, 10);
    EXPECT_TRUE(g.hitTest({ 7, 7 }));
}

TEST(Graphics, copyFromTakesTheDrawingAndTellsTheNewOwner)
{
    Graphics source;
    source.beginFill(0);
    source.drawCircle(0, 0, 5);
    int changes = 0;
    Graphics copy;
    // Set before the copy so that the copy itself is counted: one notice for the whole drawing,
    // not one for each command.
    copy.setChangeHandler([&changes] { ++changes; });
    copy.copyFrom(source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(copy.commands().size(), source.commands().size());
    EXPECT_TRUE(copy.hitTest({ 1, 1 }));
    source.clear();
    // The copy holds its own commands, so clearing the source neither notifies it nor counts here.
    EXPECT_EQ(changes, 1);
}

TEST(Graphics, bitmapPaintedFillsAndLinesCountLikeSolidOnes)
{
    Graphics g;
    // Even with no bitmap to paint, the fill's area takes hits and counts towards the bounds.
    g.beginBitmapFill({ .bitmap = nullptr, .matrix = {}, .repeat = false, .smooth = true });
    g.drawRect(0, 0, 10, 10);
    g.endFill();
    g.lineStyle(6);
    g.lineBitmapStyle(
        { .bitmap = nullptr, .matrix = Matrix(2, 0, 0, 2, 0, 0), .repeat = false, .smooth = true });
    g.moveTo(50, 0);
    g.lineTo(50, 10);
    EXPECT_TRUE(g.hitTest({ 5, 5 }));
    EXPECT_TRUE(g.hitTest({ 52.5, 5 }));
    EXPECT_FALSE(g.hitTest({ 30, 5 }));
    // The fill spans 0 to 10 both ways; the line, 6 thick, spans x 47 to 53 and y -3 to 13.
    // Together that is 53 by 16 from (0, -3).
    expectRect(g.bounds(), { 0, -3, 53, 16 }, 1e-6);
    // Index 8 follows the fill (0), the rectangle's five commands (1 to 5), the end of the fill
    // (6) and the line style (7). A different kind of command there would give null.
    auto* paint = std::get_if<Graphics::LineBitmapStyle>(&g.commands()[8]);
    ASSERT_TRUE(paint);
    EXPECT_EQ(paint->paint.matrix.a, 2);
}
