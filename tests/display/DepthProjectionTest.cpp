#include "tests/display/DisplayTestSupport.h"

#include "platform/display/Homography.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rt;
using namespace rt::test;

namespace {

Point seen(DisplayObject const& object, Point local)
{
    auto plane = object.planeInParent();
    EXPECT_TRUE(plane);
    auto point = plane ? plane->transformPoint(local) : std::nullopt;
    EXPECT_TRUE(point);
    return point.value_or(Point { NAN, NAN });
}

}

TEST(Homography, composesAndInvertsLikeTheAffineMatrices)
{
    Matrix move(2, 0, 0, 3, 10, 20);
    Matrix turn = Matrix::createBox(1, 1, 0.5, -4, 7);
    Homography both = Homography::fromMatrix(move).then(turn);
    Point expected = turn.transformPoint(move.transformPoint({ 5, -6 }));
    auto actual = both.transformPoint({ 5, -6 });
    ASSERT_TRUE(actual);
    EXPECT_NEAR(actual->x, expected.x, 1e-9);
    EXPECT_NEAR(actual->y, expected.y, 1e-9);
    auto back = both.inverted()->transformPoint(*actual);
    EXPECT_NEAR(back->x, 5, 1e-9);
    EXPECT_NEAR(back->y, -6, 1e-9);
    EXPECT_FALSE(Homography::fromMatrix(Matrix(0, 0, 0, 0, 1, 1)).inverted());
}

TEST(DepthProjection, aFlatObjectHasNoPlaneAndAZTurnAloneStaysFlat)
{
    auto clip = std::make_shared<Sprite>();
    clip->setRotationZ(30);
    EXPECT_FALSE(clip->planeInParent());
    EXPECT_EQ(clip->rotation(), 30);
    clip->setRotationY(360);
    EXPECT_FALSE(clip->isTurnedInSpace());
}

TEST(DepthProjection, aTurnAboutYNarrowsAndTheNearEdgeGrows)
{
    StageFixture f;
    auto holder = std::make_shared<Sprite>();
    holder->setPosition({ 300, 300 });
    holder->setDepthProjection(DepthProjection { .fieldOfView = 60, .projectionCenter = {} });
    auto card = std::make_shared<Sprite>();
    holder->addChild(card);
    f.stage->addChild(holder);

    card->setRotationY(60);
    // The focal length is half the stage width over tan(30 degrees).
    double focal = 768 / 2 / std::tan(std::numbers::pi / 6);
    // x = 100 turns to x = 50 at depth -86.6 (towards the viewer), so it is seen larger.
    double z = -100 * std::sin(std::numbers::pi / 3);
    Point edge = seen(*card, { 100, 0 });
    EXPECT_NEAR(edge.x, 50 * focal / (focal + z), 1e-9);
    EXPECT_NEAR(edge.y, 0, 1e-9);
    Point lower = seen(*card, { 100, 40 });
    EXPECT_NEAR(lower.y, 40 * focal / (focal + z), 1e-9);
    // The axis itself does not move.
    EXPECT_NEAR(seen(*card, { 0, 40 }).y, 40, 1e-9);
}

TEST(DepthProjection, theVanishingPointOfAnAncestorIsCarriedIntoTheParent)
{
    StageFixture f;
    auto holder = std::make_shared<Sprite>();
    holder->setDepthProjection(DepthProjection { .fieldOfView = 90, .projectionCenter = { 50, 0 } });
    auto inner = std::make_shared<Sprite>();
    inner->setX(50);
    auto card = std::make_shared<Sprite>();
    card->setRotationX(90);
    holder->addChild(inner);
    inner->addChild(card);
    f.stage->addChild(holder);
    // Turned edge-on about x, the card's points at depth y recede towards the vanishing point,
    // which lies at the card's own origin in the parent's space.
    Point far = seen(*card, { 20, -10 });
    double focal = 768 / 2.0;
    EXPECT_NEAR(far.x, 20 * focal / (focal - 10), 1e-9);
    EXPECT_NEAR(far.y, 0, 1e-9);
}
