/*
 * Drives Paper through strokes, erasing, export, import and clearing, and checks the result either
 * in its layers' recorded graphics or in the pixels of an exported bitmap. Most tests put a paper
 * over a generated photo, draw with the fixture's stroke helper, move the loop's clock and then
 * compare colours within a tolerance. Time matters throughout: the pen moves only as ticks pass,
 * and finished pen strokes wait 200 ms in the pen layer before they become the flattened drawing.
 * Positions are in layout units, which equal photo pixels except where the photo is scaled to fit.
 */
#include "src/toolkit/drawPad/Paper.h"

#include "tests/support/AppContextFixture.h"

#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace app {
namespace {

    // A photo of distinct colours: every pixel differs from its neighbours.
    std::shared_ptr<rt::BitmapData> photo(int width, int height)
    {
        // The fill is opaque black because the colours written below carry no alpha bits of their
        // own.
        auto bitmap = rt::BitmapData::create(width, height, { .transparent = false, .fillColor = 0xFF000000 })
                          .value();
        // Red grows with x and green with y while blue stays at 0x40, so a shifted or scaled copy
        // shows up as a colour difference. In a 200 by 150 photo the pixel at (100, 75) has red
        // 127 and green 127.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bitmap->setPixel(
                    x, y, std::uint32_t(x * 255 / width) << 16 | std::uint32_t(y * 255 / height) << 8 | 0x40);
        return bitmap;
    }

    // Compares the four channels one by one, alpha included, and accepts a difference equal to the
    // tolerance. With a tolerance of 4, 0xFF04FF00 matches 0xFF00FF00 and 0xFF05FF00 does not.
    bool close(std::uint32_t a, std::uint32_t b, int tolerance)
    {
        for (int shift : { 0, 8, 16, 24 }) {
            if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance)
                return false;
        }
        return true;
    }

    // Walks the layer's commands in order and lets each line overwrite the one before, so the last
    // drawn line wins. Other commands are skipped, and a layer without lines gives (0, 0).
    rt::Point lastSegmentEnd(rt::Shape const& layer)
    {
        rt::Point end {};
        for (auto const& command : layer.graphics().commands()) {
            if (auto const* line = std::get_if<rt::Graphics::LineTo>(&command))
                end = line->to;
        }
        return end;
    }

    class PaperTest : public test::AppContextFixture {
    protected:
        // The paper goes on the stage before it is returned, since a test that takes it off again
        // finds that it no longer draws.
        std::shared_ptr<Paper> makePaper(std::shared_ptr<rt::BitmapData> picture, rt::Rectangle fit)
        {
            auto paper = std::make_shared<Paper>(0, std::move(picture), nullptr, fit);
            stage().addChild(paper);
            return paper;
        }

        // Draws a horizontal stroke from left to right, one point every 10 units with one tick
        // after each, toX included when the steps land on it. A stroke from 20 to 60 therefore
        // takes five ticks, which count towards any flattening delay already running. The clock
        // does not move after stopDraw(), so callers control the wait exactly.
        void stroke(Paper& paper, double fromX, double toX, double y, std::uint32_t color, double thickness,
            StrokeOptions options = {})
        {
            paper.startDraw(color, thickness, fromX, y, std::move(options));
            for (double x = fromX; x <= toX; x += 10) {
                paper.lineTo(x, y);
                m_loop.advanceTicks(1);
            }
            paper.stopDraw();
        }
    };

    // Replays the pen's motion independently and compares it with the drawn line. Three ticks of
    // ten steps make the 30 steps of the loop below.
    TEST_F(PaperTest, thePenFollowsTheFingerThroughTheDampedSpring)
    {
        auto paper = makePaper(photo(200, 150), { 0, 0, 200, 150 });
        paper->startDraw(0xFF0000, 10, 20, 20);
        paper->lineTo(120, 50);
        m_loop.advanceTicks(3);

        // The rule, step by step: 10 steps per frame, each one speed += distance / 30, speed *= 0.7.
        double penX = 20, penY = 20, speedX = 0, speedY = 0, drawnX = 20, drawnY = 20;
        // Speed is updated before position, and the damping also covers the new acceleration;
        // another order would give other numbers. In the first step speedX is 100 / 30 * 0.7 =
        // 2.33 and speedY is 0.7, so the pen reaches (22.33, 20.7).
        for (int step = 0; step < 30; ++step) {
            speedX = (speedX + (120 - penX) / 30) * 0.7;
            speedY = (speedY + (50 - penY) / 30) * 0.7;
            penX += speedX;
            penY += speedY;
            // A line is added only once the pen is more than one unit from the last drawn point,
            // so the drawn end can trail the pen itself. The first step covers about 2.44 units
            // and is drawn.
            if (std::hypot(penX - drawnX, penY - drawnY) > 1) {
                drawnX = penX;
                drawnY = penY;
            }
        }
        rt::Point end = lastSegmentEnd(paper->penLayer());
        EXPECT_NEAR(end.x, drawnX, 1e-9);
        EXPECT_NEAR(end.y, drawnY, 1e-9);
        // After three frames the line must still lag behind the finger, which leaves something for
        // stopDraw() to catch up.
        EXPECT_LT(end.x, 120);

        // Stopping catches the line up with the finger.
        paper->stopDraw();
        end = lastSegmentEnd(paper->penLayer());
        EXPECT_NEAR(end.x, 120, 1.5);
        EXPECT_NEAR(end.y, 50, 1.5);
    }

    // No lineTo() comes between start and stop, so the dot has to come from the tap alone.
    TEST_F(PaperTest, aTapLeavesADotOfTheStrokesThickness)
    {
        auto paper = makePaper(photo(200, 150), { 0, 0, 200, 150 });
        paper->startDraw(0x0000FF, 10, 50, 50);
        paper->stopDraw();
        m_loop.advance(200);
        auto exported
            = paper->exportBitmap({ .exportMinArea = false, .withBackGround = false, .resolution = 1 });
        ASSERT_TRUE(exported);
        // The dot's radius is 5: (51, 50) lies one unit from its centre, while (51, 60) lies about
        // ten away and must stay transparent because the export has no background.
        EXPECT_TRUE(close(exported->bitmapData()->pixel32(51, 50), 0xFF0000FF, 8));
        EXPECT_EQ(exported->bitmapData()->pixel32(51, 60) >> 24, 0u);
    }

    // The second stroke restarts the delay. By the check at 199 ms more than 200 ms have passed
    // since the first stroke ended, yet both must still be in the pen layer.
    TEST_F(PaperTest, penStrokesFlattenTogether200MsAfterTheLastAndAnEraserAtOnce)
    {
        auto paper = makePaper(photo(200, 150), { 0, 0, 200, 150 });
        stroke(*paper, 20, 60, 30, 0xFF0000, 6);
        m_loop.advance(100);
        stroke(*paper, 20, 60, 80, 0x00FF00, 6);
        m_loop.advance(199);
        EXPECT_FALSE(paper->penLayer().graphics().isEmpty());
        m_loop.advance(1);
        EXPECT_TRUE(paper->penLayer().graphics().isEmpty());
        auto const& flattened = paper->flattenedDrawing();
        ASSERT_TRUE(flattened.bitmapData());
        // Both strokes are in the one flattened bitmap, two units beyond them on every side,
        // at twice the layout resolution.
        rt::Rectangle bounds = flattened.boundsInParent();
        // The left edge is the stroke's start less half its thickness and the margin, 20 - 3 - 2 =
        // 15. The height spans both strokes, 80 - 30 = 50, plus one thickness and two margins,
        // which is 60 units or about 120 pixels.
        EXPECT_NEAR(bounds.x, 20 - 3 - 2, 0.5);
        EXPECT_NEAR(bounds.y, 30 - 3 - 2, 0.5);
        EXPECT_NEAR(bounds.height, 50 + 6 + 4, 1);
        EXPECT_NEAR(flattened.bitmapData()->height(), 2 * bounds.height, 1);

        stroke(*paper, 100, 140, 50, 0x0000FF, 6);
        // The clock stands still from the end of the blue stroke, so only the eraser, not the
        // delay, can empty the pen layer here.
        paper->startDraw(0, 20, 150, 120, { .bitmapData = nullptr, .isRubber = true });
        paper->stopDraw();
        // The eraser took the waiting pen stroke into the drawing with it.
        EXPECT_TRUE(paper->penLayer().graphics().isEmpty());
        EXPECT_TRUE(paper->eraserLayer().graphics().isEmpty());
        EXPECT_EQ(paper->eraserLayer().blendMode(), rt::BlendMode::Normal);
    }

    TEST_F(PaperTest, aStrokeThenAnEraseOverItGivesBackThePhotosPixels)
    {
        auto picture = photo(200, 150);
        auto paper = makePaper(picture, { 0, 0, 200, 150 });
        // The photo is not scaled here, so layout units and exported pixels coincide and (100, 75)
        // is the middle of this stroke.
        stroke(*paper, 40, 160, 75, 0xFF00FF, 10);
        m_loop.advance(200);
        auto drawnOn
            = paper->exportBitmap({ .exportMinArea = false, .withBackGround = true, .resolution = 0 });
        ASSERT_TRUE(drawnOn);
        EXPECT_TRUE(close(drawnOn->bitmapData()->pixel32(100, 75), 0xFFFF00FF, 8));

        // The photo is handed over as the eraser's bitmap. At thickness 30 the eraser covers y 60
        // to 90, well beyond the pen's 70 to 80.
        stroke(*paper, 40, 160, 75, 0, 30, { .bitmapData = picture, .isRubber = true });
        auto restored
            = paper->exportBitmap({ .exportMinArea = false, .withBackGround = true, .resolution = 0 });
        ASSERT_TRUE(restored);
        ASSERT_EQ(restored->bitmapData()->width(), 200);
        int differing = 0;
        // The checked area reaches past the pen stroke on all sides but stays within the eraser's
        // width, so leftover colour at the stroke's edges would be counted too. Counting gives one
        // failure instead of one per pixel.
        for (int y = 68; y <= 82; ++y)
            for (int x = 30; x <= 170; ++x)
                differing += !close(restored->bitmapData()->pixel32(x, y), picture->pixel32(x, y), 4);
        EXPECT_EQ(differing, 0);
    }

    TEST_F(PaperTest, exportAtResolutionZeroHasThePhotosOwnPixelSize)
    {
        // The fit keeps the photo's proportions: the smaller of 100 / 400 and 100 / 300 is 0.25,
        // giving 100 by 75.
        auto paper = makePaper(photo(400, 300), { 0, 0, 100, 100 });
        EXPECT_DOUBLE_EQ(paper->width(), 100);
        EXPECT_DOUBLE_EQ(paper->height(), 75);
        stroke(*paper, 10, 50, 20, 0x000000, 4);
        auto exported
            = paper->exportBitmap({ .exportMinArea = false, .withBackGround = true, .resolution = 0 });
        ASSERT_TRUE(exported);
        EXPECT_EQ(exported->bitmapData()->width(), 400);
        EXPECT_EQ(exported->bitmapData()->height(), 300);
        // The stroke is scaled up four times with the photo.
        EXPECT_TRUE(close(exported->bitmapData()->pixel32(120, 80), 0xFF000000, 8));
        // The bitmap has 400 pixels across, but the exported object still measures 100 layout
        // units.
        EXPECT_DOUBLE_EQ(exported->width(), 100);
    }

    TEST_F(PaperTest, theAreaDecidesWhetherAStrokeOutsideThePhotoIsKept)
    {
        auto paper = makePaper(photo(100, 100), { 0, 0, 100, 100 });
        // The whole stroke lies right of the photo, which ends at x = 100.
        stroke(*paper, 120, 160, 50, 0x00AA00, 6);
        auto byPhoto
            = paper->exportBitmap({ .exportMinArea = false, .withBackGround = true, .resolution = 1 });
        auto byBounds
            = paper->exportBitmap({ .exportMinArea = true, .withBackGround = true, .resolution = 1 });
        ASSERT_TRUE(byPhoto && byBounds);
        EXPECT_EQ(byPhoto->bitmapData()->width(), 100);
        EXPECT_GT(byBounds->bitmapData()->width(), 160);
        // The bounds start two units left of and above the photo, so a layout point is found two
        // pixels further along: (140, 50) is read at (142, 52).
        EXPECT_DOUBLE_EQ(byBounds->x(), -2);
        EXPECT_TRUE(close(byBounds->bitmapData()->pixel32(2 + 140, 2 + 50), 0xFF00AA00, 8));
    }

    TEST_F(PaperTest, clearLeavesThePhotoAlone)
    {
        auto picture = photo(120, 90);
        auto paper = makePaper(picture, { 0, 0, 120, 90 });
        stroke(*paper, 10, 100, 45, 0xFFFFFF, 12);
        // Clearing comes straight after the stroke, while it is still waiting in the pen layer.
        paper->clear();
        auto exported
            = paper->exportBitmap({ .exportMinArea = false, .withBackGround = true, .resolution = 1 });
        ASSERT_TRUE(exported);
        for (int x = 10; x < 100; x += 7)
            EXPECT_TRUE(close(exported->bitmapData()->pixel32(x, 45), picture->pixel32(x, 45), 4)) << x;
    }

    TEST_F(PaperTest, leavingTheStageStopsThePenAndThePendingFlattening)
    {
        auto paper = makePaper(photo(100, 100), { 0, 0, 100, 100 });
        stroke(*paper, 10, 50, 50, 0xFF0000, 4);
        stage().removeChild(*paper);
        // This is well past the 200 ms delay. The stroke staying in the pen layer shows that the
        // pending flattening was dropped, not merely postponed.
        m_loop.advance(500);
        EXPECT_FALSE(paper->penLayer().graphics().isEmpty());
        EXPECT_FALSE(paper->flattenedDrawing().bitmapData());

        stage().addChild(paper);
        // Returning to the stage does not revive the paper: startDraw() has no effect.
        paper->startDraw(0xFF0000, 4, 10, 10);
        EXPECT_FALSE(paper->isDrawing());
    }

    TEST_F(PaperTest, anImportedDrawingReplacesTheStrokesAndCancellingDropsTheOpenOnes)
    {
        auto paper = makePaper(photo(100, 100), { 0, 0, 100, 100 });
        stroke(*paper, 10, 50, 20, 0xFF0000, 4);
        auto drawing = std::make_shared<rt::Bitmap>(
            rt::BitmapData::create(10, 10, { .transparent = true, .fillColor = 0xFF00FF00 }).value());
        drawing->setPosition({ 30, 30 });
        paper->importBitmap(drawing);
        EXPECT_TRUE(paper->penLayer().graphics().isEmpty());
        // The paper takes over the very object it is given, keeps its position and turns its
        // smoothing on.
        EXPECT_EQ(&paper->flattenedDrawing(), drawing.get());
        EXPECT_TRUE(drawing->smoothing());
        EXPECT_DOUBLE_EQ(drawing->x(), 30);

        paper->startDraw(0x0000FF, 4, 60, 60);
        paper->lineTo(90, 60);
        m_loop.advanceTicks(2);
        // Cancelling drops the unfinished stroke from the pen layer, and rewind() then reports
        // false.
        paper->canselCurrentOpenDraw();
        EXPECT_FALSE(paper->isDrawing());
        EXPECT_TRUE(paper->penLayer().graphics().isEmpty());
        EXPECT_FALSE(paper->rewind());

        // Hiding the photo takes precedence over withBackGround in the export. The imported square
        // covers 30 to 40 on both axes, so (35, 35) is inside it and (10, 10) is empty.
        paper->setBackVisible(false);
        auto exported
            = paper->exportBitmap({ .exportMinArea = false, .withBackGround = true, .resolution = 1 });
        ASSERT_TRUE(exported);
        // Without the photo only the imported drawing shows.
        EXPECT_EQ(exported->bitmapData()->pixel32(10, 10) >> 24, 0u);
        EXPECT_TRUE(close(exported->bitmapData()->pixel32(35, 35), 0xFF00FF00, 4));
    }

}
}
