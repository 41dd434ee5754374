/*
 * Feeds simulated touches to two pinch-and-pan zoomers and checks the scale, position, events and
 * callbacks of the objects registered with them. Touch calls change the input state, and the
 * following frame turns them into zooming or panning, so tests alternate between moving fingers
 * and advancing ticks. A frame in which the number of fingers changed only takes new starting
 * points. Most tests use zoomer2; the last two also cover the older zoomer, alone and beside the
 * newer one.
 */
#include "src/toolkit/myMultiTouch/zoomer.h"
#include "src/toolkit/myMultiTouch/zoomer2.h"

#include "platform/core/EventType.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

#include "tests/support/AppContextFixture.h"
#include "tests/support/EventRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace app::test {
namespace {

    // A 300 by 300 picture at the stage's corner on a phone, which reports gesture input.
    class ZoomerTest : public AppContextFixture {
    protected:
        // The profile has to be chosen first, because the input support is read from it. The
        // filled square gives the picture its 300 by 300 size, and the recorder listens on the
        // stage for zoomer2's start and stop events.
        ZoomerTest()
        {
            useProfile("android");
            stage().input().setSupport(device().profile().inputSupport());
            picture->graphics().beginFill(0x336699, 1);
            picture->graphics().drawRect(0, 0, 300, 300);
            picture->graphics().endFill();
            stage().addChild(picture);
            for (char const* type : { zoomer2::EVENT_ZOOM_STARTS, zoomer2::EVENT_ZOOM_STOPED })
                recorder.listen(stage(), type);
        }

        void down(int id, double x, double y) { stage().input().touchBegin(id, { x, y }); }
        void to(int id, double x, double y) { stage().input().touchMove(id, { x, y }); }
        // The end position is a dummy; the tests rely only on the finger being gone.
        void up(int id) { stage().input().touchEnd(id, { 0, 0 }); }
        void frame(int count = 1) { m_loop.advanceTicks(count); }
        // One finger from x to x, 20 px a frame: the gesture's centre must stay over the target.
        void slide(int id, double from, double until)
        {
            // Steps 20 px towards the target in either direction, including the last value if a
            // step lands on it. From 10 to 290 that is 15 frames.
            for (double x = from; from < until ? x <= until : x >= until; x += from < until ? 20 : -20) {
                to(id, x, 100);
                frame();
            }
            // Panning covers half of the remaining distance per frame, so extra frames let it come
            // to rest.
            frame(20);
        }

        // Two fingers 100 px apart about (100, 100), settled for a frame.
        void pinchStart()
        {
            down(1, 50, 100);
            down(2, 150, 100);
            frame();
        }
        // Moves both fingers evenly about x = 100, so the centre stays put and only the distance
        // changes. After pinchStart(), a half width of 75 makes 150 px out of 100, a factor of
        // 1.5.
        void spread(double halfWidth)
        {
            to(1, 100 - halfWidth, 100);
            to(2, 100 + halfWidth, 100);
            frame();
        }

        std::shared_ptr<rt::Sprite> picture = std::make_shared<rt::Sprite>();
        rt::test::EventRecorder recorder;
    };

}

TEST_F(ZoomerTest, aPinchZoomsWithinItsBoundsAboutTheFingers)
{
    zoomer2::zoomAct(picture, { 0, 0, 300, 300 });
    EXPECT_EQ(stage().input().inputMode(), rt::InputMode::TouchPoint);
    pinchStart();
    EXPECT_EQ(recorder.lines(), (std::vector<std::string> { "zoomStarted" }));
    spread(75);
    EXPECT_DOUBLE_EQ(picture->scaleX(), 1.5);
    // Clearing the record shows that the next zoom step announces itself again, not just the first
    // one of a pinch.
    recorder.clear();
    spread(100);
    EXPECT_DOUBLE_EQ(picture->scaleY(), 2);
    // The point under the centre stays under it; the move is announced.
    EXPECT_EQ(picture->x(), -100);
    EXPECT_EQ(picture->y(), -100);
    EXPECT_EQ(recorder.lines(), (std::vector<std::string> { "zoomStarted" }));
    // The fingers alone would ask for a scale of 8, and for far less than 1 after the next spread.
    // The limits of 3 and 1 hold instead, and at scale 1 the picture is back on its corner.
    spread(400);
    EXPECT_DOUBLE_EQ(picture->scaleX(), 3);
    spread(10);
    EXPECT_DOUBLE_EQ(picture->scaleX(), 1);
    EXPECT_EQ(picture->x(), 0);
}

TEST_F(ZoomerTest, aTargetsOwnLargestZoomHolds)
{
    // The option replaces the general limit of 3 for this target.
    zoomer2::zoomAct(picture, { 0, 0, 300, 300 }, {}, {}, { .MaxZoom = 2 });
    pinchStart();
    spread(400);
    EXPECT_DOUBLE_EQ(picture->scaleX(), 2);
}

TEST_F(ZoomerTest, panningEasesByHalfAndStaysInsideTheMonitorRectangle)
{
    zoomer2::zoomAct(picture, { 0, 0, 300, 300 });
    // At scale 1 on the rectangle's corner nothing pans.
    down(1, 100, 100);
    frame();
    to(1, 150, 160);
    frame(3);
    EXPECT_EQ(picture->x(), 0);
    EXPECT_EQ(picture->y(), 0);
    up(1);
    frame();

    pinchStart();
    spread(100);
    // Finger 1 stays down at x = 0. The frames after the lift let the change of finger count and
    // any remaining motion settle before restX is read.
    up(2);
    frame(20);
    ASSERT_DOUBLE_EQ(picture->scaleX(), 2);
    double restX = picture->x();
    // 10 px to the right: 5 on this frame, 7.5 (8) on the next.
    to(1, 10, 100);
    frame();
    // The eased value keeps its fraction while the position is set to whole pixels: 7.5 is shown
    // as 8.
    EXPECT_EQ(picture->x(), restX + 5);
    frame();
    EXPECT_EQ(picture->x(), restX + 8);
    slide(1, 10, 290);
    // The left edge may not move right of the rectangle's left edge, so the slide stops at 0.
    EXPECT_EQ(picture->x(), 0);
    slide(1, 290, 10);
    // One slide covers 280 px, less than the 300 needed. Lifting the finger and putting it down at
    // 290 allows a second one without the jump back counting as movement.
    up(1);
    frame();
    down(1, 290, 100);
    frame();
    slide(1, 290, 10);
    // At scale 2 the picture is 600 wide, so its right edge meets the rectangle's at 300 - 600 =
    // -300.
    EXPECT_EQ(picture->x(), -300);
}

TEST_F(ZoomerTest, aThirdFingerPausesOneFrameAndLiftingEndsTheZoom)
{
    int ends = 0;
    auto other = std::make_shared<rt::Sprite>();
    stage().addChild(other);
    // Both targets share the counter, so a single end of zooming must call each callback, even for
    // the small object away from the fingers.
    zoomer2::zoomAct(picture, { 0, 0, 300, 300 }, {}, [&ends] { ++ends; });
    zoomer2::zoomAct(other, { 0, 0, 10, 10 }, {}, [&ends] { ++ends; });
    pinchStart();
    // The third finger arrives in the same frame as the spread to 150 px. That frame does not
    // zoom, but 150 becomes the new starting distance, hence 200 / 150 afterwards.
    down(3, 250, 250);
    to(1, 25, 100);
    to(2, 175, 100);
    frame();
    EXPECT_DOUBLE_EQ(picture->scaleX(), 1) << "the count changed";
    spread(100);
    EXPECT_DOUBLE_EQ(picture->scaleX(), 200.0 / 150);

    up(3);
    // Lifting the third finger leaves two, which does not end the zoom. The record is cleared so
    // that it holds only what the next lift sends.
    recorder.clear();
    up(2);
    EXPECT_EQ(recorder.lines(), (std::vector<std::string> { "zoomingStoped" }));
    EXPECT_EQ(ends, 2);
    double scale = picture->scaleX();
    double x = picture->x();
    // The first frame after the lift takes finger 1's position as its new start, so this movement
    // neither pans nor scales.
    to(1, 10, 100);
    frame();
    EXPECT_EQ(picture->scaleX(), scale);
    EXPECT_EQ(picture->x(), x);
}

TEST_F(ZoomerTest, twoFingerPanningIgnoresOneFinger)
{
    // The picture is zoomed to 2 first, so that it has room to pan and only the option can hold it
    // still.
    zoomer2::zoomAct(picture, { 0, 0, 300, 300 }, {}, {}, { .moveOnlyWithTwoFinger = true });
    pinchStart();
    spread(100);
    up(2);
    frame(20);
    double x = picture->x();
    to(1, 80, 100);
    frame(5);
    EXPECT_EQ(picture->x(), x);
}

TEST_F(ZoomerTest, registeringAgainKeepsTheTargetAndTakesItsPlaceAfresh)
{
    int zoomed = 0;
    zoomer2::zoomAct(picture, { 0, 0, 300, 300 });
    picture->setPosition({ 20, 30 });
    picture->setScaleX(1.5);
    // The rectangle starts at the picture's new position, so a finger that rests without moving
    // must leave position and scale as they are.
    zoomer2::zoomAct(picture, { 20, 30, 300, 300 }, [&zoomed] { ++zoomed; });
    down(1, 100, 100);
    frame();
    EXPECT_EQ(picture->x(), 20);
    EXPECT_DOUBLE_EQ(picture->scaleX(), 1.5);
    EXPECT_EQ(zoomed, 2) << "one registration, called after each pan axis";
    zoomer2::resetZoom(*picture);
    EXPECT_EQ(picture->scaleX(), 1);
}

TEST_F(ZoomerTest, leavingTheStageUnregistersAndForgetsTheTouches)
{
    zoomer2::zoomAct(picture, { 0, 0, 300, 300 });
    pinchStart();
    EXPECT_TRUE(zoomer2::engine().isRegistered(*picture));
    stage().removeChild(*picture);
    EXPECT_FALSE(zoomer2::engine().isRegistered(*picture));
    // Both fingers are still down when the picture leaves, yet the engine must keep neither of
    // them.
    EXPECT_TRUE(zoomer2::engine().touchPoints().empty());
    EXPECT_FALSE(picture->hasEventListener(rt::EventType::RemovedFromStage));
}

TEST_F(ZoomerTest, aDeviceWithoutGesturesRegistersNothing)
{
    // Support has to be withdrawn before zoomAct(), which then leaves the engine stopped and the
    // input mode untouched.
    stage().input().setSupport({});
    zoomer2::zoomAct(picture, { 0, 0, 300, 300 });
    EXPECT_FALSE(zoomer2::engine().isStarted());
    EXPECT_EQ(stage().input().inputMode(), rt::InputMode::None);
    EXPECT_FALSE(zoomer2::isSupport());
}

// The photo editor switches to gesture input while it is open and, when it closes, restores
// the mode it found. A finger lifted while it was open sends no end to the zoomer.
TEST_F(ZoomerTest, pinchWorksAfterThePhotoEditorRestoresTheInputMode)
{
    // The newer zoomer holds the picture and the older one holds a page beginning at x = 400, so
    // each pinch below falls on one of them only.
    zoomer2::zoomAct(picture, { 0, 0, 300, 300 });
    auto textPage = std::make_shared<rt::MovieClip>();
    textPage->graphics().beginFill(0, 1);
    textPage->graphics().drawRect(0, 0, 300, 300);
    textPage->setX(400);
    stage().addChild(textPage);
    zoomer::zoomAct(textPage, std::make_shared<rt::Rectangle const>(400, 0, 300, 300));

    down(7, 100, 100);
    frame();
    rt::InputMode found = stage().input().inputMode();
    stage().input().setInputMode(rt::InputMode::Gesture);
    // Finger 7 went down in the earlier mode and is lifted in gesture mode. If it still counted as
    // down afterwards, the next pinch would be seen as three fingers.
    up(7);
    down(8, 120, 120);
    up(8);
    frame(3);
    stage().input().setInputMode(found);

    pinchStart();
    spread(100);
    EXPECT_DOUBLE_EQ(picture->scaleX(), 2);
    up(1);
    up(2);
    frame();
    down(1, 450, 100);
    down(2, 550, 100);
    frame();
    // The same doubling from 100 to 200 px, now about x = 500 on the page held by the older
    // zoomer.
    to(1, 400, 100);
    to(2, 600, 100);
    frame();
    EXPECT_DOUBLE_EQ(textPage->scaleX(), 2);
}

TEST_F(ZoomerTest, theOlderZoomerReadsTheCallersRectangleAtEveryFrame)
{
    auto clip = std::make_shared<rt::MovieClip>();
    clip->graphics().beginFill(0, 1);
    clip->graphics().drawRect(0, 0, 300, 300);
    stage().addChild(clip);
    // The test keeps its own pointer to the rectangle so that it can change it after registration.
    auto monitor = std::make_shared<rt::Rectangle>(0, 0, 300, 300);
    int zoomed = 0;
    zoomer::zoomAct(clip, monitor, [&zoomed] { ++zoomed; });
    pinchStart();
    EXPECT_EQ(zoomed, 1) << "once per frame in which it is hit";
    spread(100);
    down(3, 10, 10);
    up(3);
    up(2);
    frame(2);
    // A wider rectangle lets the zoomed clip pan farther left.
    monitor->width = 400;
    slide(1, 0, -360);
    EXPECT_EQ(clip->x(), -400);
    // Each zoomer has its own general limit: raising this one leaves zoomer2's at 3.
    zoomer::setMaxZoom(5);
    EXPECT_EQ(zoomer::maxZoom(), 5);
    EXPECT_EQ(zoomer2::maxZoom(), 3);
}

}
