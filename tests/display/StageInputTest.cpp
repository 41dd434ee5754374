/*
 * Checks how raw pointer, wheel, key and touch input becomes events on display objects. Calls on
 * the stage's input object find the target under the point, or the focus for keys, and the event
 * bubbles from there while listeners write down what they hear. The input mode decides whether
 * touches arrive as touch points, as gestures or just as mouse events, so tests set it before the
 * fingers go down. Expected strings pin down the order of events as well as their values.
 */
#include "tests/display/DisplayTestSupport.h"

#include "platform/core/EventType.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/TouchEvent.h"

#include <gtest/gtest.h>

using namespace rt;
using namespace rt::test;

namespace {

// A sprite with an invisible hit area, as drawn buttons usually have.
std::shared_ptr<Sprite> button(std::string const& name, double x, double y, double size = 50)
{
    // The default size of 50 matters to callers: buttons placed 100 apart leave a gap between
    // them.
    auto sprite = named(name);
    sprite->graphics().beginFill(0xFFFFFF, 0);
    sprite->graphics().drawRect(0, 0, size, size);
    sprite->setPosition({ x, y });
    return sprite;
}

struct InputFixture : StageFixture {
    // Bound to the stage made by the base, which is complete before this member is initialized.
    StageInput& input = stage->input();
    void tap(Point p)
    {
        input.pointerDown(p);
        input.pointerUp(p);
    }
};

}

TEST(StageInput, invisibleFillTakesPresses)
{
    InputFixture f;
    auto target = button("target", 100, 100);
    f.stage->addChild(target);
    EventLog log;
    log.listen(*target, EventType::MouseDown);
    f.input.pointerDown({ 120, 120 });
    EXPECT_EQ(log.lines(), (std::vector<std::string> { "mouseDown target" }));
    // Where no object lies under the point, the stage itself is the target and not null.
    EXPECT_EQ(f.input.pointerTargetAt({ 10, 10 }).get(), f.stage.get());
}

TEST(StageInput, clickNeedsPressAndReleaseOnTheSameObject)
{
    InputFixture f;
    auto left = button("left", 0, 0), right = button("right", 100, 0);
    f.stage->addChild(left);
    f.stage->addChild(right);
    EventLog log;
    for (auto* object : { left.get(), right.get() }) {
        log.listen(*object, EventType::Click);
        log.listen(*object, EventType::MouseUp);
    }
    f.input.pointerDown({ 10, 10 });
    f.input.pointerMove({ 110, 10 });
    f.input.pointerUp({ 110, 10 });
    // Pressed on left and released on right, so the release is heard by right and neither gets a
    // click.
    EXPECT_EQ(log.lines(), (std::vector<std::string> { "mouseUp right" }));

    log.clear();
    f.tap({ 10, 10 });
    // The release is reported before the click it completes.
    EXPECT_EQ(log.lines(), (std::vector<std::string> { "mouseUp left", "click left" }));

    // A press that wanders off and comes back still clicks.
    log.clear();
    f.input.pointerDown({ 110, 10 });
    f.input.pointerMove({ 10, 10 });
    f.input.pointerMove({ 110, 10 });
    // Released at a different point from the press but still inside right, which spans x 100 to
    // 150; the object counts and not the exact spot.
    f.input.pointerUp({ 120, 20 });
    EXPECT_EQ(log.lines(), (std::vector<std::string> { "mouseUp right", "click right" }));
}

TEST(StageInput, inputBubblesWithStageAndTargetCoordinates)
{
    InputFixture f;
    auto page = named("page");
    page->setPosition({ 100, 0 });
    auto row = button("row", 0, 50);
    page->addChild(row);
    f.stage->addChild(page);

    std::vector<std::string> heard;
    std::vector<Subscription> subscriptions;
    // The element type is spelled out because a stage pointer and sprite pointers would not deduce
    // to one common type.
    for (EventDispatcher* node :
        std::initializer_list<EventDispatcher*> { f.stage.get(), page.get(), row.get() }) {
        subscriptions.push_back(node->addEventListener(EventType::Click, [&heard](Event& event) {
            auto& mouse = static_cast<MouseEvent&>(event);
            // Static casts will do, because the listener is added to display objects alone and so
            // both targets are of that type.
            auto* current = static_cast<DisplayObject*>(event.currentTarget());
            auto* target = static_cast<DisplayObject*>(event.target());
            heard.push_back(current->name() + " from " + target->name() + " at "
                + std::to_string(int(mouse.stageX())) + "," + std::to_string(int(mouse.localX())) + ","
                + std::to_string(int(mouse.localY())));
        }));
    }
    f.tap({ 110, 60 });
    // The row's corner is at (100, 50) on the stage, the page's 100 plus its own 50, so (110, 60)
    // is local (10, 10). Local coordinates stay those of the target while the event bubbles
    // through page and stage.
    EXPECT_EQ(heard,
        (std::vector<std::string> {
            "row from row at 110,10,10", "page from row at 110,10,10", "stage from row at 110,10,10" }));
}

TEST(StageInput, containersSwitchForChildrenSendsPressesToTheContainer)
{
    InputFixture f;
    auto card = named("card");
    auto icon = button("icon", 0, 0);
    card->addChild(icon);
    f.stage->addChild(card);

    EXPECT_EQ(f.input.pointerTargetAt({ 10, 10 }), icon);
    // The card draws nothing itself: the icon's area still catches the pointer, but the card is
    // now named as the target.
    card->setMouseChildren(false);
    EXPECT_EQ(f.input.pointerTargetAt({ 10, 10 }), card);
    // With both switches off the card and its content let the pointer through to the stage.
    card->setMouseEnabled(false);
    EXPECT_EQ(f.input.pointerTargetAt({ 10, 10 }).get(), f.stage.get());
}

TEST(StageInput, pointerSwitchesDecideWhoTakesThePress)
{
    InputFixture f;
    auto back = button("back", 0, 0, 100);
    auto cover = named("cover");
    // A shape is no target of its own here; a press on it goes to the sprite that holds it, so
    // "cover" is the expected name.
    auto coverArt = filledRect(0, 0, 100, 100);
    cover->addChild(coverArt);
    f.stage->addChild(back);
    f.stage->addChild(cover);

    struct Case {
        bool coverEnabled;
        bool coverVisible;
        std::string expected;
    };
    // Disabling or hiding the cover has the same effect on the pointer: the button beneath takes
    // it.
    for (Case const& c :
        { Case { true, true, "cover" }, Case { false, true, "back" }, Case { true, false, "back" } }) {
        cover->setMouseEnabled(c.coverEnabled);
        cover->setVisible(c.coverVisible);
        EXPECT_EQ(f.input.pointerTargetAt({ 50, 50 })->name(), c.expected)
            << c.coverEnabled << c.coverVisible;
    }

    // A plain shape straight on the stage belongs to the stage.
    cover->setVisible(false);
    // With the cover hidden and the back button disabled, nothing under the point accepts the
    // pointer, so it falls to the stage.
    back->setMouseEnabled(false);
    EXPECT_EQ(f.input.pointerTargetAt({ 50, 50 }).get(), f.stage.get());
}

TEST(StageInput, wheelCarriesItsDelta)
{
    InputFixture f;
    auto list = button("list", 0, 0, 200);
    f.stage->addChild(list);
    int delta = 0;
    auto subscription = list->addEventListener(
        EventType::MouseWheel, [&delta](Event& event) { delta = static_cast<MouseEvent&>(event).delta(); });
    f.input.wheel({ 10, 10 }, -3);
    EXPECT_EQ(delta, -3);
}

TEST(StageInput, touchPointsArriveOnlyInTouchModeWithIdsAndTimestamps)
{
    InputFixture f;
    auto pad = button("pad", 0, 0, 300);
    f.stage->addChild(pad);
    std::vector<std::string> heard;
    std::vector<Subscription> subscriptions;
    for (char const* type :
        { EventType::TouchBegin, EventType::TouchMove, EventType::TouchEnd, EventType::MouseDown }) {
        subscriptions.push_back(pad->addEventListener(type, [&heard](Event& event) {
            std::string line = event.type();
            // The same listener also hears mouseDown, which is not a touch event; the cast gives
            // null and the line stays the bare type.
            if (auto* touch = dynamic_cast<TouchEvent*>(&event)) {
                line += " " + std::to_string(touch->touchPointId())
                    + (touch->isPrimaryTouchPoint() ? " primary" : "") + " @"
                    + std::to_string(int(touch->timestamp()));
            }
            heard.push_back(line);
        }));
    }

    // The mode has not been set yet, so the touch arrives as a plain mouse press and none of its
    // touch events are heard.
    f.input.touchBegin(7, { 10, 10 });
    f.input.touchEnd(7, { 10, 10 });
    EXPECT_EQ(heard, (std::vector<std::string> { "mouseDown" }));

    heard.clear();
    f.input.setInputMode(InputMode::TouchPoint);
    // Moves the virtual clock, which is where the @100 in the expected lines comes from.
    f.loop.advance(100);
    f.input.touchBegin(1, { 10, 10 });
    // The first finger is the primary one and also makes a mouse press; the second gets touch
    // events alone.
    f.input.touchBegin(2, { 50, 50 });
    f.input.touchMove(2, { 60, 60 });
    f.input.touchMove(9, { 60, 60 }); // unknown id
    f.input.touchEnd(2, { 60, 60 });
    EXPECT_EQ(heard,
        (std::vector<std::string> { "touchBegin 1 primary @100", "mouseDown", "touchBegin 2 @100",
            "touchMove 2 @100", "touchEnd 2 @100" }));
    // Finger 1 was never lifted, and the move for the unknown id 9 did not add a finger.
    EXPECT_EQ(f.input.touchCount(), 1);
}

TEST(StageInput, gesturesArriveOnlyInGestureMode)
{
    InputFixture f;
    auto photo = button("photo", 0, 0, 300);
    f.stage->addChild(photo);
    std::vector<std::string> heard;
    auto subscription = photo->addEventListener(EventType::GestureZoom, [&heard](Event& event) {
        auto& gesture = static_cast<TransformGestureEvent&>(event);
        // The phase is logged as its number, 0 for Begin and 2 for End, and the scale with the six
        // decimals that to_string gives.
        heard.push_back(std::to_string(int(gesture.phase())) + " " + std::to_string(gesture.scaleX()) + " "
            + std::to_string(int(gesture.localX())));
    });
    TransformGestureEvent::Data zoom {
        .phase = GesturePhase::Begin, .stage = { 100, 100 }, .scaleX = 1.5, .scaleY = 1.5
    };
    // Dropped and not kept for later: after the mode changes, just the two new gestures are heard.
    f.input.gesture(EventType::GestureZoom, zoom);
    EXPECT_TRUE(heard.empty());
    f.input.setInputMode(InputMode::Gesture);
    f.input.gesture(EventType::GestureZoom, zoom);
    zoom.phase = GesturePhase::End;
    f.input.gesture(EventType::GestureZoom, zoom);
    EXPECT_EQ(heard, (std::vector<std::string> { "0 1.500000 100", "2 1.500000 100" }));
}

TEST(StageInput, keysRunByPriorityAndAListenerCanStopThem)
{
    InputFixture f;
    std::vector<std::string> heard;
    bool editorOpen = true;
    // The listeners are added as shell, editor, viewer but run as editor, viewer, shell: higher
    // priority goes first, and the default used here comes last.
    auto shell = f.stage->addEventListener(EventType::KeyDown, [&heard](Event& event) {
        heard.push_back("shell");
        if (static_cast<KeyboardEvent&>(event).keyCode() == KeyCode::Back)
            event.preventDefault();
    });
    auto editor = f.stage->addEventListener(EventType::KeyDown,
        [&](Event& event) {
            heard.push_back("editor");
            if (editorOpen && static_cast<KeyboardEvent&>(event).keyCode() == KeyCode::Back) {
                // Keeps the viewer and the shell, which listen on the same stage, from hearing the
                // key. Preventing the default is a separate matter: it is what makes keyDown
                // return false.
                event.stopImmediatePropagation();
                event.preventDefault();
            }
        },
        { .priority = 1000000 });
    auto viewer = f.stage->addEventListener(
        EventType::KeyDown, [&heard](Event&) { heard.push_back("viewer"); }, { .priority = 100000 });

    EXPECT_FALSE(f.input.keyDown(KeyCode::Back));
    EXPECT_EQ(heard, (std::vector<std::string> { "editor" }));

    heard.clear();
    editorOpen = false;
    // The editor lets the key pass now, so it reaches the shell, which prevents the default; the
    // result is again false, though all three heard it.
    EXPECT_FALSE(f.input.keyDown(KeyCode::Back));
    EXPECT_EQ(heard, (std::vector<std::string> { "editor", "viewer", "shell" }));

    heard.clear();
    // No listener prevents this key, so keyDown returns true.
    EXPECT_TRUE(f.input.keyDown(KeyCode::PageUp));
    EXPECT_EQ(heard.size(), 3u);
}

TEST(StageInput, keysGoToTheFocusAndBubbleToTheStage)
{
    InputFixture f;
    auto field = named("field");
    f.stage->addChild(field);
    // The field draws nothing, so it receives keys through the focus and not through its place on
    // the stage.
    f.stage->setFocus(field);
    EventLog log;
    log.listen(*field, EventType::KeyDown);
    log.listen(*f.stage, EventType::KeyDown);
    f.input.keyDown(KeyCode::Enter);
    EXPECT_EQ(log.lines(), (std::vector<std::string> { "keyDown field", "keyDown stage" }));

    // Focus on an object that left the stage no longer counts.
    log.clear();
    f.stage->removeChild(*field);
    // Leaving the stage clears the focus, and the next key then starts at the stage itself.
    EXPECT_EQ(f.stage->focus(), nullptr);
    f.input.keyDown(KeyCode::Enter);
    EXPECT_EQ(log.lines(), (std::vector<std::string> { "keyDown stage" }));
}

TEST(StageInput, draggedSpriteFollowsThePointerWithinItsLimits)
{
    InputFixture f;
    auto knob = button("knob", 100, 100, 20);
    f.stage->addChild(knob);
    // The press sets the grip: the pointer is (5, 5) inside the knob, and dragging keeps that
    // distance.
    f.input.pointerDown({ 105, 105 });
    // The limits apply to the knob's position: x from 0 to 200, and a height of 0 pins y at 100,
    // as for a horizontal slider.
    knob->startDrag({ .limits = Rectangle { 0, 100, 200, 0 } });
    // Less the grip this would be (150, 295); x is within the limits and y is held at 100.
    f.input.pointerMove({ 155, 300 });
    EXPECT_EQ(knob->x(), 150);
    EXPECT_EQ(knob->y(), 100);
    // 500 less the grip is 495, which is cut to the right limit of 200.
    f.input.pointerMove({ 500, 100 });
    EXPECT_EQ(knob->x(), 200);
    knob->stopDrag();
    f.input.pointerMove({ 20, 100 });
    EXPECT_EQ(knob->x(), 200);
    // Measured from the knob's own corner at (200, 100), so the pointer at (20, 100) reads (-180,
    // 0).
    EXPECT_EQ(knob->pointerPosition(), Point(-180, 0));
    // An object that is not on a stage has no pointer to measure and gives the default point.
    EXPECT_EQ(named("loose")->pointerPosition(), Point());
}

TEST(StageInput, twoFingersMakeGestureStepsInGestureMode)
{
    InputFixture f;
    auto photo = button("photo", 0, 0, 400);
    f.stage->addChild(photo);
    std::vector<std::string> heard;
    std::vector<Subscription> subscriptions;
    for (char const* type : { EventType::GesturePan, EventType::GestureZoom, EventType::GestureRotate }) {
        subscriptions.push_back(photo->addEventListener(type, [&heard](Event& event) {
            auto& step = static_cast<TransformGestureEvent&>(event);
            char line[120];
            std::snprintf(line, sizeof line, "%s %d off %.0f,%.0f scale %.2f turn %.0f", event.type().c_str(),
                int(step.phase()), step.offsetX(), step.offsetY(), step.scaleX(), step.rotation());
            heard.push_back(line);
        }));
    }
    f.input.setInputMode(InputMode::Gesture);
    f.input.touchBegin(1, { 100, 100 });
    // Putting the fingers down sends no gesture; the first step comes with the first move.
    f.input.touchBegin(2, { 200, 100 });
    // The second finger moves out and round: the distance grows from 100 to 200 and turns 90
    // degrees about the first finger; the midpoint moves by (-50, 100).
    f.input.touchMove(2, { 100, 300 });
    f.input.touchEnd(2, { 100, 300 });
    // The midpoint goes from (150, 100) to (100, 200), and the distance of 200 over 100 gives
    // scale 2. One move is sent as pan, zoom and rotate, all with the same values. Phase 0
    // therefore already carries the whole change, while the closing phase 2 is neutral, so
    // applying it changes nothing.
    EXPECT_EQ(heard,
        (std::vector<std::string> { "gesturePan 0 off -50,100 scale 2.00 turn 90",
            "gestureZoom 0 off -50,100 scale 2.00 turn 90", "gestureRotate 0 off -50,100 scale 2.00 turn 90",
            "gesturePan 2 off 0,0 scale 1.00 turn 0", "gestureZoom 2 off 0,0 scale 1.00 turn 0",
            "gestureRotate 2 off 0,0 scale 1.00 turn 0" }));

    // In touch-point mode the same fingers make no gestures.
    heard.clear();
    f.input.setInputMode(InputMode::TouchPoint);
    // Finger 1 is still down from before, so two fingers are present while this one moves and a
    // gesture would be possible.
    f.input.touchBegin(3, { 150, 150 });
    f.input.touchMove(3, { 160, 150 });
    f.input.touchEnd(3, { 160, 150 });
    f.input.touchEnd(1, { 100, 100 });
    EXPECT_TRUE(heard.empty());
}

// The desktop's stand-in for two fingers: a wheel notch is a whole gesture at the pointer.
TEST(StageInput, wheelNotchesStandInForTwoFingersInGestureMode)
{
    InputFixture f;
    auto photo = button("photo", 0, 0, 400);
    f.stage->addChild(photo);
    std::vector<std::string> heard;
    std::vector<Subscription> subscriptions;
    for (char const* type : { EventType::GestureZoom, EventType::GestureRotate }) {
        subscriptions.push_back(photo->addEventListener(type, [&heard](Event& event) {
            auto& step = static_cast<TransformGestureEvent&>(event);
            char line[120];
            std::snprintf(line, sizeof line, "%s %d at %.0f,%.0f scale %.3f turn %.0f", event.type().c_str(),
                int(step.phase()), step.localX(), step.localY(), step.scaleX(), step.rotation());
            heard.push_back(line);
        }));
    }
    // Not stored either: the expected lines below contain nothing from this call.
    f.input.wheelAsGesture({ 120, 80 }, 2, WheelGesture::Zoom);
    EXPECT_TRUE(heard.empty()) << "only while the app asks for gestures";
    f.input.setInputMode(InputMode::Gesture);
    f.input.wheelAsGesture({ 120, 80 }, 2, WheelGesture::Zoom);
    f.input.wheelAsGesture({ 120, 80 }, -1, WheelGesture::Rotate);
    // Each wheel call makes a neutral begin, one step with the whole change and a neutral end,
    // each heard as zoom and as rotate: 2 * 3 * 2 = 12 lines. Two zoom notches give 1.1 * 1.1 =
    // 1.21, and a rotate notch of -1 gives -15 degrees.
    EXPECT_EQ(heard,
        (std::vector<std::string> { "gestureZoom 0 at 120,80 scale 1.000 turn 0",
            "gestureRotate 0 at 120,80 scale 1.000 turn 0", "gestureZoom 1 at 120,80 scale 1.210 turn 0",
            "gestureRotate 1 at 120,80 scale 1.210 turn 0", "gestureZoom 2 at 120,80 scale 1.000 turn 0",
            "gestureRotate 2 at 120,80 scale 1.000 turn 0", "gestureZoom 0 at 120,80 scale 1.000 turn 0",
            "gestureRotate 0 at 120,80 scale 1.000 turn 0", "gestureZoom 1 at 120,80 scale 1.000 turn -15",
            "gestureRotate 1 at 120,80 scale 1.000 turn -15", "gestureZoom 2 at 120,80 scale 1.000 turn 0",
            "gestureRotate 2 at 120,80 scale 1.000 turn 0" }));
}

TEST(StageInput, touchPointsListTheFingersDownInEveryMode)
{
    InputFixture f;
    f.input.setInputMode(InputMode::Gesture);
    f.input.touchBegin(4, { 10, 10 });
    f.input.touchBegin(9, { 50, 60 });
    // Updates the finger in place: it keeps its position in the list, which follows the order in
    // which fingers went down.
    f.input.touchMove(4, { 15, 12 });
    ASSERT_EQ(f.input.touchPoints().size(), 2u);
    EXPECT_EQ(f.input.touchPoints()[0].id, 4);
    EXPECT_EQ(f.input.touchPoints()[0].point, (Point { 15, 12 }));
    EXPECT_EQ(f.input.touchPoints()[1].id, 9);
    // Changing the mode does not forget the fingers: 9 is still listed after 4 is lifted.
    f.input.setInputMode(InputMode::None);
    f.input.touchEnd(4, { 15, 12 });
    ASSERT_EQ(f.input.touchPoints().size(), 1u);
    EXPECT_EQ(f.input.touchPoints()[0].id, 9);
}
