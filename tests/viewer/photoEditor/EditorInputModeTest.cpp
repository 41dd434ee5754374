#include "src/toolkit/myMultiTouch/zoomer2.h"

#include "tests/viewer/photoEditor/EditorFixture.h"

#include "platform/display/Sprite.h"

namespace app {
namespace {

    // A phone: the pinch zoom of a picture elsewhere in the app, and the editor over it.
    class EditorInputModeTest : public test::EditorFixture {
    protected:
        EditorInputModeTest()
            : EditorFixture("android")
        {
            picture->graphics().beginFill(0x336699, 1);
            picture->graphics().drawRect(0, 0, 300, 300);
            stage().addChildAt(picture, 0);
        }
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

        std::shared_ptr<rt::Sprite> picture = std::make_shared<rt::Sprite>();
    };

    TEST_F(EditorInputModeTest, afterTheEditorClosesAPinchElsewhereZoomsAgain)
    {
        zoomer2::zoomAct(picture, { 0, 0, 300, 300 });
        ASSERT_EQ(stage().input().inputMode(), rt::InputMode::TouchPoint);
        edit(test::samplePhoto());
        EXPECT_EQ(stage().input().inputMode(), rt::InputMode::Gesture);
        // Fingers that go down and up while the editor is open reach no zoomer.
        pinch(75);
        lift();
        EXPECT_EQ(picture->scaleX(), 1);
        tapNamed("exit_mc");
        EXPECT_EQ(stage().input().inputMode(), rt::InputMode::TouchPoint);
        pinch(75);
        EXPECT_DOUBLE_EQ(picture->scaleX(), 1.5);
        lift();
        // And once more after a save.
        edit(test::samplePhoto());
        tapNamed("save_mc");
        zoomer2::resetZoom(*picture);
        m_loop.advanceTicks(30);
        pinch(100);
        EXPECT_DOUBLE_EQ(picture->scaleX(), 2);
    }

}
}
