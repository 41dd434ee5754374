/*
 * Drives the photo editor through the PhotoEdit calls and the named buttons, and checks what comes
 * back: the undo history, the image after a save or cancel, the preview's place, the open tool,
 * the input mode and the photo library. A test opens the editor with edit() or PhotoEdit::Edit(),
 * may change the picture by quarter turns, and may end with a tap, a back key or save(). m_calls
 * counts runs of the callback given at the opening. Decoding, fades and library writes finish
 * later, so tests run m_loop before checking them.
 */
#include "src/shell/stageManager/StageManager.h"
#include "src/toolkit/BitmapEffects.h"
#include "src/toolkit/Obj.h"
#include "src/viewer/photoEditor/EditorCropper.h"

#include "tests/viewer/photoEditor/EditorFixture.h"

#include "platform/backend/headless/HeadlessPhotoLibrary.h"
#include "platform/core/EventType.h"

#include <fstream>
#include <string>
#include <vector>

namespace app {
namespace {

    class PhotoEditTest : public test::EditorFixture { };

    std::uint32_t topLeft(std::shared_ptr<rt::BitmapData> const& bitmap) { return bitmap->pixel32(0, 0); }

    // One history step of the table: what to do, then the states and the position after it.
    struct Step {
        // Only "rotate" and "undo" are compared by name; other text runs as a redo.
        char const* action;
        std::size_t states;
        std::size_t index;
        // What undo() or redo() must return: false at either end of the history, where the number
        // of states and the index stay as they were. Rotate rows keep true, because the loop
        // leaves its own flag at true for them.
        bool moved = true;
    };

    TEST_F(PhotoEditTest, historyFollowsEditUndoRedoAndCommit)
    {
        edit(test::samplePhoto());
        // edit() leaves one state at index 0, so the first turn gives two states at index 1. Near
        // the end two undos lead back to index 0, and the next turn drops both later states,
        // leaving 2 and not 4.
        std::vector<Step> const steps {
            { "rotate", 2, 1 },
            { "rotate", 3, 2 },
            { "undo", 3, 1 },
            { "undo", 3, 0 },
            { "undo", 3, 0, false },
            { "redo", 3, 1 },
            // A commit after undo drops the redo tail.
            { "rotate", 3, 2 },
            { "redo", 3, 2, false },
            { "undo", 3, 1 },
            { "undo", 3, 0 },
            { "rotate", 2, 1 },
            { "redo", 2, 1, false },
        };
        for (auto const& step : steps) {
            std::string action = step.action;
            bool moved = true;
            if (action == "rotate")
                PhotoEdit::rotate(90);
            else if (action == "undo")
                moved = PhotoEdit::undo();
            else
                moved = PhotoEdit::redo();
            EXPECT_EQ(moved, step.moved) << action;
            EXPECT_EQ(PhotoEdit::imageHistory().size(), step.states) << action;
            EXPECT_EQ(PhotoEdit::imageIndex(), step.index) << action;
            // Compares pointers: the preview must show the very bitmap the history holds, not an
            // equal copy.
            EXPECT_EQ(PhotoEdit::previewPage()->picture(), PhotoEdit::imageHistory()[step.index]) << action;
        }
    }

    TEST_F(PhotoEditTest, cancelRunsTheCallbackOnceAndLeavesNoImage)
    {
        EXPECT_EQ(PhotoEdit::image(), nullptr);
        edit(test::samplePhoto());
        // Two turns leave three states to drop, yet the callback must run once and not once per
        // state.
        PhotoEdit::rotate(90);
        PhotoEdit::rotate(90);
        tapNamed("exit_mc");
        EXPECT_EQ(m_calls, 1);
        EXPECT_EQ(PhotoEdit::image(), nullptr);
        EXPECT_TRUE(PhotoEdit::imageHistory().empty());
        EXPECT_FALSE(PhotoEdit::isOpen());
        EXPECT_FALSE(m_editor->isVisible());
    }

    TEST_F(PhotoEditTest, saveGivesTheLastCommittedStateAsNewCopiesUntilTheNextEdit)
    {
        auto photo = test::samplePhoto(160, 120);
        edit(photo);
        PhotoEdit::rotate(90);
        PhotoEdit::rotate(90);
        // One of the two turns is undone, so the 160 by 120 photo must come out turned once, as
        // 120 by 160.
        PhotoEdit::undo();
        tapNamed("save_mc");
        EXPECT_EQ(m_calls, 1);
        auto first = PhotoEdit::image();
        auto second = PhotoEdit::image();
        ASSERT_TRUE(first && second);
        EXPECT_NE(first, second);
        EXPECT_EQ(first->width(), 120);
        EXPECT_EQ(first->height(), 160);
        EXPECT_EQ(topLeft(first), topLeft(second));
        // Changing a read copy changes nothing held.
        first->setPixel32(0, 0, 0xFF00FF00);
        EXPECT_NE(topLeft(PhotoEdit::image()), 0xFF00FF00);
        // Sixty frames after the save the picture must still be readable; the next edit() is what
        // replaces it.
        m_loop.advanceTicks(60);
        EXPECT_EQ(PhotoEdit::image()->width(), 120);
        edit(test::samplePhoto(40, 30));
        EXPECT_EQ(PhotoEdit::image()->width(), 40);
    }

    TEST_F(PhotoEditTest, aTurnSwapsTheSidesAndWhitensTransparentParts)
    {
        auto photo = rt::BitmapData::create(1024, 768).value();
        // Clears the whole bitmap to transparent first, so that only the left 512 columns hold
        // colour.
        photo->fillRect(photo->rect(), 0);
        photo->fillRect({ 0, 0, 512, 768 }, 0xFF1F5E78);
        edit(photo);
        PhotoEdit::rotate(90);
        auto right = PhotoEdit::image();
        EXPECT_EQ(right->width(), 768);
        EXPECT_EQ(right->height(), 1024);
        // The left half turned clockwise is the top half; the transparent half became white.
        EXPECT_EQ(right->pixel32(10, 10), 0xFF1F5E78u);
        // The clockwise turn takes (x, y) to (767 - y, x), so this pixel comes from (1000, 757) in
        // the transparent half, and the one at (10, 10) from (10, 757) in the coloured half.
        EXPECT_EQ(right->pixel32(10, 1000), 0xFFFFFFFFu);
        // Turning back restores the sides but not the transparency, since white was written into
        // the turned state.
        PhotoEdit::rotate(-90);
        EXPECT_EQ(PhotoEdit::image()->width(), 1024);
        EXPECT_EQ(PhotoEdit::image()->pixel32(1000, 10), 0xFFFFFFFFu);
    }

    TEST_F(PhotoEditTest, thePreviewFitsAndCentresSmallAndLargePictures)
    {
        struct Case {
            int width, height;
            rt::Rectangle shown;
        };
        // Pictures get the page less the toolbar's height. The 100 by 50 one grows by 7.68 to the
        // full width of 768, which makes it 384 high; the 2000 by 4000 one is limited by the
        // height, so its width is half of area.
        double area = page.height - toolbar().H();
        for (auto const& c : std::vector<Case> { { 100, 50, { 0, (area - 384) / 2, 768, 384 } },
                 { 2000, 4000, { (768 - area / 2) / 2, 0, area / 2, area } } }) {
            edit(test::samplePhoto(c.width, c.height));
            auto shown = PhotoEdit::imageAreaRectangle();
            EXPECT_NEAR(shown.x, c.shown.x, 1e-9) << c.width;
            EXPECT_NEAR(shown.y, c.shown.y, 1e-9) << c.width;
            EXPECT_NEAR(shown.width, c.shown.width, 1e-9) << c.width;
            EXPECT_NEAR(shown.height, c.shown.height, 1e-9) << c.width;
        }
    }

    TEST_F(PhotoEditTest, aFadingPreviewKeepsItsPixelsWhenTheHistoryLetsGo)
    {
        edit(test::samplePhoto());
        PhotoEdit::rotate(90);
        auto fading = PhotoEdit::previewPage();
        // Read while the turned state is still in the history, to compare once the commit has
        // dropped it.
        auto turned = fading->picture()->pixel32(5, 5);
        PhotoEdit::undo();
        // The commit drops the turned state from the history while its preview fades out.
        PhotoEdit::rotate(-90);
        // The preview must still have a parent here, or the pixel check would say nothing about a
        // running fade.
        ASSERT_NE(fading->parent(), nullptr);
        EXPECT_EQ(fading->picture()->pixel32(5, 5), turned);
        // Index 1 held the turned bitmap before; the new turn has taken its place.
        EXPECT_NE(PhotoEdit::imageHistory()[1], fading->picture());
        m_loop.advanceTicks(40);
        EXPECT_EQ(fading->parent(), nullptr);
    }

    TEST_F(PhotoEditTest, theBackKeyClosesAnOpenToolAndCancelsOnlyWhileTheEditorShows)
    {
        EXPECT_TRUE(backKey()) << "a hidden editor lets the key pass";
        edit(test::samplePhoto());
        tapNamed("crop_mc");
        ASSERT_TRUE(toolbar().currentEditor());
        // False means the editor used the key. One press both closes the cropper and cancels the
        // edit, which runs the callback and drops the image.
        EXPECT_FALSE(backKey());
        EXPECT_EQ(m_calls, 1);
        EXPECT_EQ(PhotoEdit::image(), nullptr);
        EXPECT_FALSE(toolbar().currentEditor());
        EXPECT_TRUE(backKey()) << "a second back key after the cancel passes on";
        edit(test::samplePhoto());
        EXPECT_FALSE(toolbar().currentEditor());
        EXPECT_TRUE(Obj::get("tools_mc", &toolbar())->isVisible());
    }

    TEST_F(PhotoEditTest, aStartToolOpensAtOnceAndAnUnknownNameOpensNone)
    {
        edit(test::samplePhoto(), "crop_mc");
        EXPECT_TRUE(std::dynamic_pointer_cast<EditorCropper>(toolbar().currentEditor()));
        EXPECT_FALSE(Obj::get("tools_mc", &toolbar())->isVisible());
        backKey();
        // An unknown tool name does not stop the opening; the editor just starts without a tool.
        edit(test::samplePhoto(), "no_such_tool");
        EXPECT_TRUE(PhotoEdit::isOpen());
        EXPECT_FALSE(toolbar().currentEditor());
    }

    TEST_F(PhotoEditTest, bytesOpenTheEditorOnceDecodedAndBadInputNever)
    {
        auto png = BitmapEffects::createPNG(*test::samplePhoto(64, 48));
        PhotoEdit::Edit(png, [this] { ++m_calls; });
        // The bytes are decoded by work in the loop, so the editor is still closed right after the
        // call.
        EXPECT_FALSE(PhotoEdit::isOpen());
        m_loop.runUntilIdle();
        EXPECT_TRUE(PhotoEdit::isOpen());
        EXPECT_EQ(PhotoEdit::image()->width(), 64);
        backKey();

        auto file = folder(rt::FileRoot::Temporary) / "photo.png";
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the editor reads it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<char const*>(png.data()), png.size());
        PhotoEdit::Edit(file, [this] { ++m_calls; });
        m_loop.runUntilIdle();
        EXPECT_TRUE(PhotoEdit::isOpen());
        backKey();
        // The two back keys above ran their callbacks. Counting from zero again leaves only the
        // bad inputs for the last check.
        m_calls = 0;

        PhotoEdit::Edit(rt::Bytes { 1, 2, 3, 4 }, [this] { ++m_calls; });
        PhotoEdit::Edit(folder(rt::FileRoot::Temporary) / "missing.png", [this] { ++m_calls; });
        m_loop.runUntilIdle();
        EXPECT_FALSE(PhotoEdit::isOpen());
        EXPECT_EQ(m_calls, 0);
    }

    TEST_F(PhotoEditTest, saveAddsToThePhotoLibraryOnlyWhenSetUpSo)
    {
        auto& library = device().scriptedPhotoLibrary();
        StageManager::setUp(stage());
        stage().setScreenSize({ 540, 1200 });
        m_loop.advanceTicks(2);
        // The resize lays the editor out over the logical stage, placed like the visible area.
        auto delta = StageManager::stageDelta();
        // With a delta of zero, the check on y() would also pass for an editor that was never
        // moved.
        ASSERT_GT(delta.height, 0);
        EXPECT_EQ(m_editor->y(), -delta.height / 2);
        EXPECT_EQ(PhotoEdit::PageRectangle().height, StageManager::stageRect().height);
        EXPECT_EQ(toolbar().y(), StageManager::stageRect().height);
        edit(test::samplePhoto());
        PhotoEdit::save();
        // Runs the waiting work first, so that an image added late would still be seen.
        m_loop.runUntilIdle();
        EXPECT_TRUE(library.addedImages().empty());

        PhotoEdit::setUp(page, { .autoSaveOnDevice = true });
        edit(test::samplePhoto());
        PhotoEdit::save();
        m_loop.runUntilIdle();
        EXPECT_EQ(library.addedImages().size(), 1u);
    }

    TEST_F(PhotoEditTest, closingGivesBackTheInputModeItFound)
    {
        auto& input = stage().input();
        // Two different modes, so that a close which set one fixed mode would fail for one of
        // them.
        for (auto found : { rt::InputMode::TouchPoint, rt::InputMode::None }) {
            input.setInputMode(found);
            edit(test::samplePhoto());
            EXPECT_EQ(input.inputMode(), rt::InputMode::Gesture);
            // Opening again while open keeps what was found first.
            edit(test::samplePhoto());
            // At the second edit() the mode was already Gesture. Had it been recorded then, this
            // close would leave Gesture in place of the mode found first.
            tapNamed("exit_mc");
            EXPECT_EQ(input.inputMode(), found);
        }
    }

}
}
