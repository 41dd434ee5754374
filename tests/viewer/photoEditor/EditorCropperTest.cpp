/*
 * Drives the crop tool with one-finger drags and checks both the frame and the picture that a save
 * commits. Tests open the tool on the sample photo, drag if they need to, and tap save or exit.
 * The frame is in editor units and the cut in photo pixels, 4.8 units to a pixel, so expected
 * values convert between the two.
 */
#include "src/viewer/photoEditor/EditorCropper.h"

#include "tests/support/GoldenImage.h"
#include "tests/viewer/photoEditor/EditorFixture.h"

#include <vector>

namespace app {
namespace {

    // The 160 by 120 sample photo shows at (0, 156, 768, 576).
    constexpr rt::Rectangle shown { 0, 156, 768, 576 };

    class EditorCropperTest : public test::EditorFixture {
    protected:
        // The reference holds only as long as the tool is open, so tests read it before the tap
        // that closes the tool.
        EditorCropper& openCropper()
        {
            edit(test::samplePhoto());
            tapNamed("crop_mc");
            auto cropper = std::dynamic_pointer_cast<EditorCropper>(toolbar().currentEditor());
            EXPECT_TRUE(cropper);
            return *cropper;
        }
        // A one-finger drag; the frame follows on frame ticks.
        void drag(rt::Point from, std::vector<rt::Point> const& through)
        {
            // The list needs at least one point, as the release happens at its last one. A tick
            // after each move lets the frame take every point in turn.
            auto& input = stage().input();
            input.pointerDown(from);
            m_loop.advanceTicks(1);
            for (auto point : through) {
                input.pointerMove(point);
                m_loop.advanceTicks(1);
            }
            input.pointerUp(through.back());
            m_loop.advanceTicks(1);
        }
    };

    TEST_F(EditorCropperTest, theFrameFollowsTheGrabbedEdgesCornersOrWhole)
    {
        struct Case {
            char const* grab;
            rt::Point from;
            std::vector<rt::Point> through;
            rt::Rectangle frame;
        };
        // The frame follows the distance dragged, not the finger itself. In the first case the
        // grab is at 10, so 900 puts the left edge at 890, past the right one at 768; they swap,
        // and 950 takes the new right edge to 940.
        std::vector<Case> const cases {
            { "left edge past the right one: they swap and the drag goes on with the new right edge",
                { 10, 400 }, { { 400, 400 }, { 900, 400 }, { 950, 400 } }, { 768, 156, 940 - 768, 576 } },
            { "the middle moves the whole frame, out of the area too", { 400, 400 }, { { 900, 450 } },
                { 500, 206, 768, 576 } },
            { "a corner band moves its two edges", { 760, 725 }, { { 660, 675 } }, { 0, 156, 668, 526 } },
            { "above the frame in its middle column: only the top", { 400, 100 }, { { 400, 150 } },
                { 0, 206, 768, 526 } },
        };
        for (auto const& c : cases) {
            auto& cropper = openCropper();
            EXPECT_EQ(cropper.rs(), shown);
            drag(c.from, c.through);
            EXPECT_EQ(cropper.rs(), c.frame) << c.grab;
            EXPECT_FALSE(cropper.cropActive());
            tapNamed("exit_mc");
            EXPECT_EQ(PhotoEdit::imageHistory().size(), 1u) << "exit commits nothing";
        }
    }

    TEST_F(EditorCropperTest, savingAtOnceCommitsTheWholePictureAgain)
    {
        openCropper();
        tapNamed("save_mc");
        ASSERT_EQ(PhotoEdit::imageHistory().size(), 2u);
        auto cut = PhotoEdit::getImage();
        EXPECT_EQ(cut->width(), 160);
        EXPECT_EQ(cut->height(), 120);
        EXPECT_TRUE(matchesGolden(*cut, "editor-crop-whole"));
    }

    TEST_F(EditorCropperTest, aCutBeyondThePictureHasTransparentMarginsThatATurnWhitens)
    {
        openCropper();
        // 384 units are 80 pixels, so column 10 of the cut is photo column 90, while column 150
        // would be 230, beyond the photo's 160, and stays transparent.
        drag({ 400, 400 }, { { 784, 400 } });
        tapNamed("save_mc");
        auto cut = PhotoEdit::getImage();
        ASSERT_EQ(cut->width(), 160);
        EXPECT_EQ(cut->pixel32(10, 10), test::samplePhoto()->pixel32(90, 10));
        EXPECT_EQ(cut->pixel32(150, 10) >> 24, 0u);
        EXPECT_TRUE(matchesGolden(*cut, "editor-crop-beyond"));
        PhotoEdit::rotate(90);
        // In the turned picture, 120 by 160, this pixel comes from (150, 109) of the cut, inside
        // the margin.
        EXPECT_EQ(PhotoEdit::getImage()->pixel32(10, 150), 0xFFFFFFFFu);
    }

    TEST_F(EditorCropperTest, theFrameStopsAtThreeTimesThePicturePerSide)
    {
        auto& cropper = openCropper();
        // The opposite corner stays at (768, 732). The last point asks for a width of 768 + 3010 =
        // 3778, but the frame stops at 2304, which is 480 pixels.
        drag({ 10, 160 }, { { -1000, -300 }, { -3000, -1500 } });
        EXPECT_EQ(cropper.rs(), (rt::Rectangle { 768 - 3 * 768, 732 - 3 * 576, 3 * 768, 3 * 576 }));
        tapNamed("save_mc");
        auto cut = PhotoEdit::getImage();
        EXPECT_EQ(cut->width(), 480);
        EXPECT_EQ(cut->height(), 360);
        EXPECT_EQ(cut->pixel32(479, 359), test::samplePhoto()->pixel32(159, 119));
        EXPECT_EQ(cut->pixel32(0, 0) >> 24, 0u);
        EXPECT_TRUE(matchesGolden(*cut, "editor-crop-clamp"));
    }

    TEST_F(EditorCropperTest, aFrameUnderOnePixelKeepsTheToolOpen)
    {
        auto& cropper = openCropper();
        // The drag covers 765 units, so the right edge goes from 768 to 3 and 0.625 of a pixel is
        // left.
        drag({ 760, 400 }, { { 300, 400 }, { -5, 400 } });
        EXPECT_LT(cropper.rs().width / 4.8, 1);
        tapNamed("save_mc");
        EXPECT_EQ(toolbar().currentEditor().get(), &cropper);
        EXPECT_EQ(PhotoEdit::imageHistory().size(), 1u);
        tapNamed("exit_mc");
        EXPECT_FALSE(toolbar().currentEditor());
    }

}
}
