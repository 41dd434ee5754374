/*
 * Checks how a bitmap is laid over a quad and wrapped round a sphere by reading the recorded
 * drawing commands instead of rendering pixels. One free helper counts the bitmap fills in a
 * drawing and another makes the plain-coloured source picture. The drag tests put a sphere on a
 * stage driven by a virtual loop: pointer input goes to the stage, one tick passes after each
 * move, and the sphere's angles are read back. A press has to come before the moves that are to
 * turn it.
 */
#include "src/viewer/bitmaps/BitmapSphere.h"
#include "src/viewer/bitmaps/BitmapTransformer.h"

#include "platform/core/EventType.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/display/Stage.h"
#include "platform/display/StageInput.h"

#include <gtest/gtest.h>

namespace app {
namespace {

    int bitmapFills(rt::Graphics const& drawing)
    {
        int count = 0;
        for (auto const& command : drawing.commands())
            count += std::holds_alternative<rt::Graphics::BitmapFill>(command) ? 1 : 0;
        return count;
    }

    std::shared_ptr<rt::BitmapData> picture(int width, int height)
    {
        auto made = rt::BitmapData::create(width, height, { .transparent = false, .fillColor = 0xFF3366AA });
        return made.value();
    }

    TEST(BitmapTransformer, mapsAQuadAsTwoTrianglesACellWithTheCornersInPlace)
    {
        auto bitmap = picture(100, 50);
        // A cell is two triangles, so 1 by 1 gives 2 fills and 5 by 5 gives 25 * 2 = 50.
        for (auto [cells, triangles] : { std::pair { 1, 2 }, std::pair { 5, 50 } }) {
            BitmapTransformer transformer(100, 50, cells, cells);
            rt::Graphics drawing;
            transformer.mapBitmapData(bitmap, { 10, 10 }, { 210, 30 }, { 200, 130 }, { 0, 110 }, drawing);
            EXPECT_EQ(bitmapFills(drawing), triangles) << cells;
        }
        // The first triangle's fill carries source (0,0), (0,50), (100,0) onto the corners.
        BitmapTransformer transformer(100, 50, 1, 1);
        rt::Graphics drawing;
        transformer.mapBitmapData(bitmap, { 10, 10 }, { 210, 30 }, { 200, 130 }, { 0, 110 }, drawing);
        // std::get throws unless the first recorded command is a bitmap fill, so this also pins
        // what is drawn first.
        auto const& fill = std::get<rt::Graphics::BitmapFill>(drawing.commands().front());
        auto near = [](rt::Point a, rt::Point b) {
            return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9;
        };
        EXPECT_TRUE(near(fill.paint.matrix.transformPoint({ 0, 0 }), { 10, 10 }));
        EXPECT_TRUE(near(fill.paint.matrix.transformPoint({ 0, 50 }), { 0, 110 }));
        EXPECT_TRUE(near(fill.paint.matrix.transformPoint({ 100, 0 }), { 210, 30 }));
        EXPECT_FALSE(fill.paint.repeat);
    }

    TEST(BitmapSphere, radiusFirstViewAndTheFarHalfOnly)
    {
        BitmapSphere sphere(picture(1000, 500));
        // The radius is the picture's width over a full turn, cut to a whole number: 1000 / 2π =
        // 159.15 gives 159.
        EXPECT_DOUBLE_EQ(sphere.rad(), 159);
        EXPECT_DOUBLE_EQ(sphere.curTheta(), 180);
        EXPECT_DOUBLE_EQ(sphere.curPhi(), 60);
        EXPECT_GT(sphere.drawnCells(), 30);
        EXPECT_LT(sphere.drawnCells(), 70) << "about half the sphere";
        EXPECT_EQ(bitmapFills(sphere.ball()->graphics()), 2 * sphere.drawnCells());
        // destroy() empties the drawing, yet the ball can still be asked for it afterwards.
        sphere.destroy();
        EXPECT_TRUE(sphere.ball()->graphics().isEmpty());
    }

    class SphereDrag : public testing::Test {
    protected:
        SphereDrag()
        {
            m_sphere->setX(400);
            m_sphere->setY(400);
            m_stage->addChild(m_sphere);
        }

        void press(double x, double y) { m_stage->input().pointerDown({ x, y }); }
        void move(double x, double y)
        {
            m_stage->input().pointerMove({ x, y });
            m_loop.advanceTicks(1);
        }
        void release(double x, double y) { m_stage->input().pointerUp({ x, y }); }

        rt::VirtualEventLoop m_loop;
        // Declared after m_loop because the stage is built on it; members are made in this order
        // and go in reverse.
        std::shared_ptr<rt::Stage> m_stage
            = std::make_shared<rt::Stage>(m_loop, rt::Size { 800, 800 }, rt::Size { 800, 800 });
        std::shared_ptr<BitmapSphere> m_sphere = std::make_shared<BitmapSphere>(picture(2000, 1000));
    };

    // Presses keep off x 400: the meridian there is the edge between two tiles.
    TEST_F(SphereDrag, turnsByHalfThePointerMovementAndTiltsWithinBounds)
    {
        press(410, 410);
        move(510, 410);
        EXPECT_DOUBLE_EQ(m_sphere->curTheta(), 230) << "100 pixels right turn by 50 degrees";
        // 200 pixels down tilt by 100 degrees: 60 + 100 = 160.
        move(510, 610);
        EXPECT_DOUBLE_EQ(m_sphere->curPhi(), 160);
        // Another 50 pixels would give 185.
        move(510, 660);
        EXPECT_DOUBLE_EQ(m_sphere->curPhi(), 180) << "the tilt stops at 180";
        // 500 pixels up would take off 250 degrees.
        move(510, 160);
        EXPECT_DOUBLE_EQ(m_sphere->curPhi(), 0) << "and at 0";
        release(510, 160);
        move(310, 160);
        EXPECT_DOUBLE_EQ(m_sphere->curTheta(), 230) << "a release stops the turn";
    }

    TEST_F(SphereDrag, lockedSphereDoesNotTurnAndLeavingTheBoardStops)
    {
        m_sphere->lock();
        press(410, 410);
        move(510, 410);
        EXPECT_DOUBLE_EQ(m_sphere->curTheta(), 180);
        // The locked drag is ended before unlocking, so the next press starts a fresh one from
        // 180.
        release(510, 410);
        m_sphere->unLock();
        press(410, 410);
        move(430, 410);
        EXPECT_DOUBLE_EQ(m_sphere->curTheta(), 190);
        move(5, 5);
        EXPECT_FALSE(m_sphere->isTurning()) << "the pointer left the board";
        release(5, 5);
        // The pointer is back over the board with nothing pressed, so 190 must hold.
        move(410, 410);
        EXPECT_DOUBLE_EQ(m_sphere->curTheta(), 190);
    }

}
}
