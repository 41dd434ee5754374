/*
 * Checks the geometry of single display objects: bounds, size, coordinate conversion, hit tests,
 * masks and the split of a matrix into its parts. Bounds are measured in the space of a chosen
 * object, so the same box gives different rectangles depending on the transforms in between. Width
 * and height are read in the parent's space and are set by changing the scale. Most expected
 * values follow from scaling first, then turning, then moving. Hit tests also take account of
 * visibility and masks, which the stage's list of objects under a point reflects.
 */
#include "tests/display/DisplayTestSupport.h"

#include <gtest/gtest.h>

using namespace rt;
using namespace rt::test;

TEST(DisplayObject, boundsAndSizeFollowNestedScalesAndRotation)
{
    StageFixture f;
    auto outer = named("outer");
    auto inner = named("inner");
    auto box = filledRect(0, 0, 100, 50);
    outer->addChild(inner);
    inner->addChild(box);
    f.stage->addChild(outer);

    outer->setPosition({ 10, 20 });
    outer->setScaleX(2);
    inner->setRotation(90);
    inner->setScaleY(0.5);

    // inner turns the box a quarter: 100 wide becomes 100 tall, 50 tall becomes 25 wide.
    expectRect(box->bounds(inner.get()), { 0, 0, 100, 50 });
    // The scale acts before the turn, and a quarter turn takes (x, y) to (-y, x). The corner (100,
    // 50) becomes (100, 25) and then (-25, 100), so the box lies to the left of the origin.
    expectRect(inner->bounds(outer.get()), { -25, 0, 25, 100 });
    EXPECT_NEAR(inner->width(), 25, 1e-9);
    EXPECT_NEAR(inner->height(), 100, 1e-9);
    // outer doubles x and moves by (10, 20) on the stage.
    expectRect(box->bounds(f.stage.get()), { -40, 20, 50, 100 });
    // The inner width of 25 is doubled by the outer scale.
    EXPECT_NEAR(outer->width(), 50, 1e-9);
    // Bounds from one branch into another.
    auto other = named("other");
    // Going through the stage, the rectangle at (-40, 20) is shifted by (-100, -100) and ends at
    // (-140, -80).
    other->setPosition({ 100, 100 });
    f.stage->addChild(other);
    expectRect(box->bounds(other.get()), { -140, -80, 50, 100 });
}

TEST(DisplayObject, settingWidthOrHeightChangesTheScaleOnThatAxis)
{
    auto sprite = named("sprite");
    sprite->addChild(filledRect(0, 0, 40, 20));
    // 100 / 40 gives the scale 2.5. The height set below gives 10 / 20 = 0.5 and must leave the
    // width alone.
    sprite->setWidth(100);
    EXPECT_DOUBLE_EQ(sprite->scaleX(), 2.5);
    EXPECT_DOUBLE_EQ(sprite->scaleY(), 1);
    sprite->setHeight(10);
    EXPECT_DOUBLE_EQ(sprite->scaleY(), 0.5);
    EXPECT_DOUBLE_EQ(sprite->width(), 100);

    // Turned by 30 degrees the width mixes both axes; it still comes out as asked.
    sprite->setRotation(30);
    // The width is now 40 * scaleX * cos 30 + 20 * scaleY * sin 30, about 86.6 + 5 = 91.6.
    // Multiplying scaleX by 80 / 91.6 would miss slightly, at about 80.6, because the 5 from the
    // other axis does not scale with it.
    sprite->setWidth(80);
    EXPECT_NEAR(sprite->width(), 80, 1e-9);

    auto empty = named("empty");
    // Without content there is no width to divide by, so the request leaves the scale at 1 instead
    // of making it infinite.
    empty->setWidth(50);
    EXPECT_EQ(empty->scaleX(), 1);
    EXPECT_EQ(empty->width(), 0);
}

TEST(DisplayObject, boundsFollowChangesDeepInTheTree)
{
    auto top = named("top");
    auto middle = named("middle");
    auto leaf = std::make_shared<Shape>();
    top->addChild(middle);
    middle->addChild(leaf);
    // Reading the width before anything is drawn matters: a container that remembered this 0 would
    // fail the next checks unless changes further down reset it.
    EXPECT_EQ(top->width(), 0);

    leaf->graphics().beginFill(0);
    leaf->graphics().drawRect(0, 0, 10, 10);
    EXPECT_EQ(top->width(), 10);
    leaf->setX(30);
    expectRect(top->localBounds(), { 30, 0, 10, 10 });
    // The leaf's offset is scaled together with its size: x goes from 30 to 90 and the width from
    // 10 to 30.
    middle->setScaleX(3);
    expectRect(top->localBounds(), { 90, 0, 30, 10 });
    middle->removeChild(*leaf);
    EXPECT_EQ(top->width(), 0);
}

TEST(DisplayObject, hiddenChildrenCountInBoundsButNotUnderThePoint)
{
    StageFixture f;
    auto hidden = filledRect(0, 0, 50, 50);
    hidden->setVisible(false);
    f.stage->addChild(hidden);
    // An invisible child still widens its container, though it cannot be found under a point.
    EXPECT_EQ(f.stage->width(), 50);
    EXPECT_TRUE(f.stage->objectsUnderPoint({ 10, 10 }).empty());
}

TEST(DisplayObject, localAndGlobalPointsConvertBothWays)
{
    StageFixture f;
    auto sprite = named("sprite");
    sprite->setPosition({ 100, 50 });
    sprite->setScaleX(2);
    sprite->setRotation(90);
    f.stage->addChild(sprite);
    // (10, 0) is doubled to (20, 0), turned to (0, 20) and moved by (100, 50), which gives (100,
    // 70).
    Point global = sprite->localToGlobal({ 10, 0 });
    EXPECT_NEAR(global.x, 100, 1e-9);
    EXPECT_NEAR(global.y, 70, 1e-9);
    Point back = sprite->globalToLocal(global);
    EXPECT_NEAR(back.x, 10, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST(DisplayObject, hitTestPointByShapeOrByBounds)
{
    StageFixture f;
    auto ring = std::make_shared<Shape>();
    ring->graphics().beginFill(0, 0);
    ring->graphics().drawCircle(50, 50, 50);
    f.stage->addChild(ring);
    // A corner of the bounding box lies outside the circle.
    EXPECT_TRUE(ring->hitTestPoint({ 3, 3 }, HitTest::Bounds));
    // (3, 3) is about 66.5 away from the centre at (50, 50), outside the radius of 50 but inside
    // the 100 by 100 box.
    EXPECT_FALSE(ring->hitTestPoint({ 3, 3 }, HitTest::Shape));
    EXPECT_TRUE(ring->hitTestPoint({ 50, 50 }, HitTest::Shape));
    EXPECT_FALSE(ring->hitTestPoint({ 120, 50 }, HitTest::Bounds));
}

TEST(DisplayObject, maskCutsHitsAndIsNotListedItself)
{
    StageFixture f;
    auto content = filledRect(0, 0, 100, 100);
    auto mask = filledRect(0, 0, 50, 50);
    f.stage->addChild(content);
    f.stage->addChild(mask);
    content->setMask(mask);
    auto under = [&](Point p) { return f.stage->objectsUnderPoint(p); };
    // Content and mask both cover this point and both are on the stage, yet only the content is
    // listed while the mask is in use.
    ASSERT_EQ(under({ 10, 10 }).size(), 1u);
    EXPECT_EQ(under({ 10, 10 })[0], content);
    // Inside the content but past the mask's edge at 50, so the cut-away part takes no hits.
    EXPECT_TRUE(under({ 80, 80 }).empty());
    EXPECT_FALSE(content->hitTestPoint({ 80, 80 }, HitTest::Shape));
    // Without the role of a mask the second rectangle is an ordinary object again and is listed
    // too.
    content->setMask(nullptr);
    EXPECT_EQ(under({ 10, 10 }).size(), 2u);
}

TEST(DisplayObject, matrixRoundTripsThroughPositionScaleAndRotation)
{
    auto sprite = named("sprite");
    // The angle is in radians, while rotation() answers in degrees, about 28.65. The mirroring
    // must come back as a negative scaleY; a negative scaleX with another half turn would describe
    // the same matrix.
    sprite->setMatrix(Matrix::createBox(2, -3, 0.5, 7, 8));
    EXPECT_NEAR(sprite->x(), 7, 1e-12);
    EXPECT_NEAR(sprite->scaleX(), 2, 1e-12);
    EXPECT_NEAR(sprite->scaleY(), -3, 1e-12);
    EXPECT_NEAR(sprite->rotation(), 0.5 * 180 / 3.141592653589793, 1e-9);
    // Angles are brought into the half turn on either side of zero, so 270 reads back as -90.
    // Alpha above 1 is cut to 1.
    sprite->setRotation(270);
    EXPECT_EQ(sprite->rotation(), -90);
    sprite->setAlpha(1.5);
    EXPECT_EQ(sprite->alpha(), 1);
}
