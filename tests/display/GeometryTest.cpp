/*
 * Checks the geometry value types by hand-worked numbers: how matrices compose, invert and map
 * bounds, how rectangles unite and intersect at their edges, and how colour transforms combine.
 * Results that pass through trigonometry are compared with a small tolerance, the others exactly.
 */
#include "platform/display/ColorTransform.h"
#include "platform/display/Matrix.h"
#include "platform/display/Rectangle.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace rt;

namespace {

void expectNear(Point actual, Point expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

}

TEST(Matrix, createBoxScalesThenRotatesThenTranslates)
{
    Matrix m = Matrix::createBox(2, 3, std::numbers::pi / 2, 10, 20);
    // (1, 0) scaled to (2, 0), turned a quarter to (0, 2), moved by (10, 20).
    expectNear(m.transformPoint({ 1, 0 }), { 10, 22 });
    // (0, 1) scales to (0, 3), turns to (-3, 0) and moves to (7, 20).
    expectNear(m.transformPoint({ 0, 1 }), { 7, 20 });
}

TEST(Matrix, thenAppliesTheOtherTransformAfterThisOne)
{
    Matrix scale { 2, 0, 0, 2, 0, 0 };
    Matrix move { 1, 0, 0, 1, 5, 0 };
    // Scaling first takes (1, 1) to (2, 2) and then (7, 2); moving first takes it to (6, 1) and
    // then (12, 2).
    expectNear(scale.then(move).transformPoint({ 1, 1 }), { 7, 2 });
    expectNear(move.then(scale).transformPoint({ 1, 1 }), { 12, 2 });
}

TEST(Matrix, invertedUndoesTheTransformAndSingularGivesZero)
{
    Matrix m = Matrix::createBox(1.5, -0.5, 0.3, -7, 4);
    Point p { 3.25, -8 };
    expectNear(m.inverted().transformPoint(m.transformPoint(p)), p);
    // The determinant is 1 * 0 - 0 * 0 = 0, so no inverse exists; the expected result drops the
    // translation too.
    Matrix flat { 1, 0, 0, 0, 3, 3 };
    EXPECT_FALSE(flat.isInvertible());
    EXPECT_EQ(flat.inverted(), Matrix(0, 0, 0, 0, 0, 0));
}

TEST(Matrix, transformBoundsCoversAllCorners)
{
    Matrix quarter = Matrix::createBox(1, 1, std::numbers::pi / 4, 0, 0);
    Rectangle r = quarter.transformBounds({ 0, 0, 10, 10 });
    // The turned corners are (0, 0), (7.07, 7.07), (-7.07, 7.07) and (0, 14.14), so the box starts
    // left of the origin.
    double half = 10 * std::sqrt(0.5);
    EXPECT_NEAR(r.x, -half, 1e-9);
    EXPECT_NEAR(r.width, 2 * half, 1e-9);
    EXPECT_NEAR(r.y, 0, 1e-9);
    EXPECT_NEAR(r.height, 2 * half, 1e-9);
}

TEST(Rectangle, uniteIgnoresEmptyAndIntersectionOfDisjointIsEmpty)
{
    Rectangle a { 0, 0, 10, 10 };
    EXPECT_EQ(a.unite({}), a);
    EXPECT_EQ(Rectangle {}.unite(a), a);
    EXPECT_EQ(a.unite({ 20, -5, 5, 5 }), Rectangle(0, -5, 25, 15));
    // Rectangles that merely touch, here at x = 10, share no area.
    EXPECT_TRUE(a.intersection({ 10, 0, 5, 5 }).isEmpty());
    EXPECT_EQ(a.intersection({ 5, 5, 10, 10 }), Rectangle(5, 5, 5, 5));
    EXPECT_TRUE(a.contains(0, 0));
    // The left and top edges belong to the rectangle, the right edge does not.
    EXPECT_FALSE(a.contains(10, 5));
}

TEST(ColorTransform, colorSetsOffsetsAndKeepsAlpha)
{
    ColorTransform tint;
    tint.alphaMultiplier = 0.5;
    tint.setColor(0x336699);
    EXPECT_EQ(tint.redMultiplier, 0);
    EXPECT_EQ(tint.redOffset, 0x33);
    EXPECT_EQ(tint.blueOffset, 0x99);
    EXPECT_EQ(tint.alphaMultiplier, 0.5);
    EXPECT_EQ(tint.color(), 0x336699u);

    ColorTransform half;
    half.redMultiplier = 0.5;
    half.redOffset = 10;
    ColorTransform both = half.concatenated(tint);
    // The argument acts first: tint's offset 51 is halved to 25.5, then half adds its own 10,
    // giving 35.5.
    EXPECT_EQ(both.redOffset, 10 + 0.5 * 0x33);
}
