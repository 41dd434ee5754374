/*
 * Checks that the photo editor gives the stage's input mode back when it closes, so that
 * two-finger zooms outside it work again. A zoom needs TouchPoint, the open editor switches to
 * Gesture, and both exit and save must bring TouchPoint back. One test pinches a photo in the
 * media viewer, the other a plain sprite under the editor, and both read the resulting scale.
 */
#include "src/toolkit/myMultiTouch/zoomer2.h"
#include "src/viewer/darkBox/DarkBox.h"
#include "src/viewer/darkBox/FlatImage.h"
#include "src/viewer/darkBox/ImageFile.h"

#include "tests/viewer/photoEditor/EditorFixture.h"

#include "platform/display/Sprite.h"
#include "platform/io/FileRoots.h"
#include "platform/render/BitmapCodec.h"

#include <fstream>

namespace app {
namespace {

    // A phone: the pinch zoom of a picture elsewhere in the app, and the editor over it.
    class EditorInputModeTest : public test::EditorFixture {
    protected:
        // Index 0 puts the picture beneath the editor, which the base constructor has already
        // added to the stage.
        EditorInputModeTest()
            : EditorFixture("android")
        {
            picture->graphics().beginFill(0x336699, 1);
            picture->graphics().drawRect(0, 0, 300, 300);
            stage().addChildAt(picture, 0);
        }
        // The fingers start 100 units apart around x 100 and end twice halfWidth apart, so the
        // scale should be halfWidth / 50: 75 gives 1.5 and 100 gives 2.
        void pinch(double halfWidth)
        {
            auto& input = stage().input();
            input.touchBegin(1, { 50, 100 });
            input.touchBegin(2, { 150, 100 });
            m_loop.advanceTicks(1);
            input.touchMove(1, { 100 - halfWidth, 100 });
            input.touchMove(2, { 100 + halfWidth, 100 });
            m_loop.advanceTicks(1);
        }
        void lift()
        {
            stage().input().touchEnd(1, { 0, 0 });
            stage().input().touchEnd(2, { 0, 0 });
            m_loop.advanceTicks(30);
        }

        // Created before the constructor body runs, which already draws into it.
        std::shared_ptr<rt::Sprite> picture = std::make_shared<rt::Sprite>();
    };

    TEST_F(EditorInputModeTest, openTheEditorCloseItOpenTheMediaViewerAndAPinchZooms)
    {
        auto viewer = m_library->placeAs<DarkBox>("DarkBox");
        stage().addChild(viewer);
        DarkBox::setUp({ 0, 0, 540, 960 });
        auto file = folder(rt::FileRoot::Storage) / "photo.png";
        auto bytes = rt::BitmapCodec::encodePng(*test::samplePhoto(80, 60)).value();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

        auto photo = std::make_shared<ImageFile>(rt::FileRoots::toFileUrl(file), "", ImageFile::TYPE_FLAT);
        // The viewer has been open once, so the zoom took the input mode before the editor opens.
        DarkBox::show({ photo }, 0);
        m_loop.advanceTicks(30);
        DarkBox::hide();
        m_loop.advanceTicks(30);
        // Without this the rest would prove nothing: the editor must find TouchPoint set in order
        // to have something to restore.
        ASSERT_EQ(stage().input().inputMode(), rt::InputMode::TouchPoint);
        edit(test::samplePhoto());
        tapNamed("exit_mc");
        DarkBox::show(
            { std::make_shared<ImageFile>(rt::FileRoots::toFileUrl(file), "", ImageFile::TYPE_FLAT) }, 0);
        m_loop.runUntilIdle();
        m_loop.advanceTicks(30);
        m_loop.runUntilIdle();
        auto container = viewer->flatPane()->container();
        ASSERT_TRUE(container);
        auto& input = stage().input();
        input.touchBegin(1, { 200, 500 });
        input.touchBegin(2, { 340, 500 });
        m_loop.advanceTicks(1);
        // Going from 140 to 340 units apart is a factor of about 2.4, well over the 1.5 asked for
        // below.
        input.touchMove(1, { 100, 500 });
        input.touchMove(2, { 440, 500 });
        m_loop.advanceTicks(2);
        EXPECT_GT(container->scaleX(), 1.5);
        lift();
        viewer->parent()->removeChild(*viewer);
    }

    TEST_F(EditorInputModeTest, afterTheEditorClosesAPinchElsewhereZoomsAgain)
    {
        zoomer2::zoomAct(picture, { 0, 0, 300, 300 });
        ASSERT_EQ(stage().input().inputMode(), rt::InputMode::TouchPoint);
        edit(test::samplePhoto());
        EXPECT_EQ(stage().input().inputMode(), rt::InputMode::Gesture);
        // Fingers that go down and up while the editor is open reach no zoomer.
        pinch(75);
        lift();
        // The same pinch would have given 1.5 had it reached the zoomer.
        EXPECT_EQ(picture->scaleX(), 1);
        tapNamed("exit_mc");
        EXPECT_EQ(stage().input().inputMode(), rt::InputMode::TouchPoint);
        pinch(75);
        EXPECT_DOUBLE_EQ(picture->scaleX(), 1.5);
        lift();
        // And once more after a save.
        edit(test::samplePhoto());
        tapNamed("save_mc");
        // The picture goes back to scale 1 first, so that the next pinch gives exactly 2 and does
        // not build on the earlier 1.5.
        zoomer2::resetZoom(*picture);
        m_loop.advanceTicks(30);
        pinch(100);
        EXPECT_DOUBLE_EQ(picture->scaleX(), 2);
    }

}
}
