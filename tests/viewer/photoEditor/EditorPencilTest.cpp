/*
 * Draws with a simulated pointer in the pencil tool and checks the strokes through the pixels of
 * the current picture. Tests open the tool on a photo, stroke or erase in editor units, tap parts
 * by name, and look up the pixel under an editor point with committedAt. That reads the current
 * history state, so save, exit, undo and redo all decide what it sees.
 */
#include "src/viewer/photoEditor/EditorPencil.h"
#include "src/toolkit/drawPad/Paper.h"

#include "tests/support/GoldenImage.h"
#include "tests/viewer/photoEditor/EditorFixture.h"

#include <vector>

namespace app {
namespace {

    // The sample photo shows at 4.8 units a pixel, from y 156 in the editor.
    constexpr double shownScale = 4.8;
    constexpr double shownTop = 156;

    class EditorPencilTest : public test::EditorFixture {
    protected:
        // Passing PhotoEdit::image() opens the tool again on what was saved before, with the
        // earlier strokes now part of the photo.
        EditorPencil& openPencil(std::shared_ptr<rt::BitmapData> photo = test::samplePhoto())
        {
            edit(std::move(photo));
            tapNamed("pen_tools_mc");
            auto pencil = std::dynamic_pointer_cast<EditorPencil>(toolbar().currentEditor());
            EXPECT_TRUE(pencil);
            return *pencil;
        }
        // Moves go left to right in steps of 20, so fromX must not exceed toX; 100 to 600 makes 26
        // moves.
        void stroke(double fromX, double toX, double y)
        {
            auto& input = stage().input();
            input.pointerDown({ fromX, y });
            for (double x = fromX; x <= toX; x += 20) {
                input.pointerMove({ x, y });
                m_loop.advanceTicks(1);
            }
            input.pointerUp({ toX, y });
            m_loop.advanceTicks(15);
        }
        // The picture pixel under an editor point.
        std::uint32_t committedAt(double x, double y)
        {
            // Point (300, 300) gives pixel (62, 30): 300 / 4.8 is 62.5, cut to 62, and 144 / 4.8
            // is 30. This holds only for pictures shown like the 160 by 120 sample.
            return PhotoEdit::getImage()->pixel32(int(x / shownScale), int((y - shownTop) / shownScale));
        }
    };

    TEST_F(EditorPencilTest, namesGiveThePenColoursAndSizes)
    {
        struct Pen {
            char const* name;
            std::uint32_t color;
        };
        // A repeated prefix is skipped and reading stops at the first character that is no hex
        // digit, so F28C28zz still gives F28C28; with no digits at all the colour is 0.
        for (auto const& pen : std::vector<Pen> { { "pen_00000", 0 }, { "pen_C62828", 0xC62828 },
                 { "pen_", 0 }, { "pen_xyz", 0 }, { "pen_pen_FF", 0xFF }, { "pen_F28C28zz", 0xF28C28 } })
            EXPECT_EQ(EditorPencil::penColor(pen.name), pen.color) << pen.name;
        struct Size {
            char const* name;
            unsigned width;
        };
        // Sizes are stricter than colours: trailing letters spoil the whole number, so 12abc gives
        // 0 and not 12.
        for (auto const& size : std::vector<Size> { { "size_20", 20 }, { "size_size_4", 4 }, { "size_", 0 },
                 { "size_abc", 0 }, { "size_12abc", 0 } })
            EXPECT_EQ(EditorPencil::sizeOf(size.name), size.width) << size.name;
    }

    TEST_F(EditorPencilTest, opensWithTheBlackPenTenUnitsWideAndSavesOneState)
    {
        auto photo = test::samplePhoto();
        auto& pencil = openPencil(photo);
        ASSERT_TRUE(pencil.selectedTool());
        EXPECT_EQ(pencil.selectedTool()->name(), "pen_00000");
        // Frame 2 marks the chosen pen or size, frame 1 one that is not chosen.
        EXPECT_EQ(pencil.selectedTool()->currentFrame(), 2);
        EXPECT_EQ(pencil.penThickness(), 10);
        EXPECT_EQ(Obj::get<rt::MovieClip>("size_10", Obj::get<rt::MovieClip>("toolbar2_mc", &pencil).get())
                      ->currentFrame(),
            2);
        stroke(100, 600, 300);
        tapNamed("save_mc");
        EXPECT_FALSE(toolbar().currentEditor());
        ASSERT_EQ(PhotoEdit::imageHistory().size(), 2u);
        // Ten units are about two picture pixels: black on the line, untouched 14 units off it.
        EXPECT_EQ(committedAt(300, 300) & 0xFFFFFF, 0u);
        EXPECT_EQ(
            committedAt(300, 314), photo->pixel32(int(300 / shownScale), int((314 - shownTop) / shownScale)));
        EXPECT_TRUE(matchesGolden(*PhotoEdit::getImage(), "editor-pencil-stroke"));
        PhotoEdit::undo();
        EXPECT_EQ(committedAt(300, 300), photo->pixel32(int(300 / shownScale), 30));
        PhotoEdit::redo();
        EXPECT_EQ(committedAt(300, 300) & 0xFFFFFF, 0u);
    }

    TEST_F(EditorPencilTest, aStrokeStartingOutsideThePictureDrawsNothing)
    {
        auto photo = test::samplePhoto();
        openPencil(photo);
        // At y 120 the line runs 36 units above the picture, more than the 5 units the pen reaches
        // to either side.
        stroke(100, 600, 120);
        tapNamed("save_mc");
        EXPECT_TRUE(matchesGolden(*PhotoEdit::getImage(), "editor-pencil-untouched"));
        EXPECT_EQ(committedAt(300, 300), photo->pixel32(int(300 / shownScale), 30));
    }

    TEST_F(EditorPencilTest, theEraserTakesBackThisOpeningsStrokesOnly)
    {
        auto photo = test::samplePhoto();
        openPencil(photo);
        stroke(100, 600, 300);
        tapNamed("save_mc");
        auto& pencil = openPencil(PhotoEdit::image());
        stroke(100, 600, 500);
        tapNamed("eraser_mc");
        EXPECT_EQ(pencil.selectedTool()->name(), "eraser_mc");
        // Across both lines: the new one goes, the committed one stays.
        auto& input = stage().input();
        input.pointerDown({ 300, 200 });
        for (double y = 200; y <= 600; y += 10) {
            input.pointerMove({ 300, y });
            m_loop.advanceTicks(1);
        }
        input.pointerUp({ 300, 600 });
        tapNamed("save_mc");
        EXPECT_EQ(committedAt(300, 300) & 0xFFFFFF, 0u);
        EXPECT_EQ(
            committedAt(300, 500), photo->pixel32(int(300 / shownScale), int((500 - shownTop) / shownScale)));
        // The eraser passed at x 300 only, so the new line is still there at x 500. Row 71 is the
        // last of the photo's dark band, so the comparison is with the band's grey, not with the
        // gradient.
        EXPECT_NE(committedAt(500, 500) & 0xFFFFFF, photo->pixel32(int(500 / shownScale), 71) & 0xFFFFFF);
        EXPECT_TRUE(matchesGolden(*PhotoEdit::getImage(), "editor-pencil-erased"));
    }

    TEST_F(EditorPencilTest, resetArmsOnTheFirstTapAndClearsOnTheSecond)
    {
        auto photo = test::samplePhoto();
        auto& pencil = openPencil(photo);
        auto const* reset = pencil.resetButton();
        stroke(100, 600, 300);
        tapNamed("reset_mc");
        EXPECT_EQ(reset->currentFrame(), 2);
        stage().input().pointerDown({ 400, 20 });
        stage().input().pointerUp({ 400, 20 });
        EXPECT_EQ(reset->currentFrame(), 1) << "a press elsewhere disarms";
        // Arming starts over after the press elsewhere: the first of these taps arms the button
        // again and the second clears the stroke.
        tapNamed("reset_mc");
        tapNamed("reset_mc");
        EXPECT_EQ(reset->currentFrame(), 1);
        tapNamed("save_mc");
        EXPECT_EQ(committedAt(300, 300), photo->pixel32(int(300 / shownScale), 30));
    }

    TEST_F(EditorPencilTest, exitLeavesThePictureAndKeepsTheDrawingOneRedoAway)
    {
        auto photo = test::samplePhoto();
        openPencil(photo);
        stroke(100, 600, 300);
        tapNamed("exit_mc");
        EXPECT_FALSE(toolbar().currentEditor());
        EXPECT_TRUE(PhotoEdit::isOpen());
        // Unlike the crop tool's exit, this one leaves a state behind: the drawing stays in the
        // history after the current index, so index 0 is the untouched photo and one redo brings
        // the line back.
        EXPECT_EQ(PhotoEdit::imageIndex(), 0u);
        EXPECT_EQ(committedAt(300, 300), photo->pixel32(int(300 / shownScale), 30));
        EXPECT_TRUE(PhotoEdit::redo());
        EXPECT_EQ(committedAt(300, 300) & 0xFFFFFF, 0u);
    }

    TEST_F(EditorPencilTest, aTallPictureFitsAboveTheSizeStripAndHidesThePreview)
    {
        auto& pencil = openPencil(test::samplePhoto(100, 400));
        // The free height is the page less the toolbar and the size strip. The picture is 1 to 4,
        // so height limits it, its width is a quarter of that, and the spare width is split evenly
        // between the sides.
        double area = page.height - toolbar().H() - pencil.secondToolbarRect().height;
        EXPECT_FALSE(PhotoEdit::previewPage()->isVisible());
        EXPECT_NEAR(pencil.imageRect().height, area, 1e-9);
        EXPECT_NEAR(pencil.imageRect().width, area / 4, 1e-9);
        EXPECT_NEAR(pencil.imageRect().x, (768 - area / 4) / 2, 1e-9);
        EXPECT_NEAR(pencil.secondToolbarRect().y + pencil.secondToolbarRect().height,
            page.height - toolbar().H(), 1e-9);
        tapNamed("exit_mc");
        EXPECT_TRUE(PhotoEdit::previewPage()->isVisible());
    }

    TEST_F(EditorPencilTest, aSizeTapChangesThePenWidth)
    {
        auto& pencil = openPencil();
        tapNamed("size_36");
        EXPECT_EQ(pencil.penThickness(), 36);
        auto const* strip = Obj::get<rt::MovieClip>("toolbar2_mc", &pencil).get();
        EXPECT_EQ(Obj::get<rt::MovieClip>("size_36", strip)->currentFrame(), 2);
        // The size chosen at opening must lose its mark when another is tapped.
        EXPECT_EQ(Obj::get<rt::MovieClip>("size_10", strip)->currentFrame(), 1);
    }

}
}
