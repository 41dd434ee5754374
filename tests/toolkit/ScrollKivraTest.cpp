/*
 * Drives ScrollKivra with simulated presses, moves, wheel turns and frames, and checks where the
 * content ends up. The fixture puts one content sprite on a page, and scroll() attaches a scroller
 * to it and lets the pending work finish. A press starts a possible drag, moves beyond a threshold
 * claim the gesture, and frames carry out flinging, springing back and fading of the bars. The
 * nested cases add a second scroller inside the content to see which of the two takes the gesture.
 */
#include "src/toolkit/ScrollKivra.h"
#include "src/toolkit/ScrollKivraEvent.h"

#include "platform/core/EventType.h"
#include "platform/display/Sprite.h"

#include "tests/support/AppContextFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace app::test {
namespace {

    // The square corner lies at the sprite's origin, so its position is also the top left corner
    // of what it draws.
    std::shared_ptr<rt::Sprite> box(double width, double height, std::string name = {})
    {
        auto sprite = std::make_shared<rt::Sprite>();
        if (!name.empty())
            sprite->setName(std::move(name));
        sprite->graphics().beginFill(0x336699, 1);
        sprite->graphics().drawRect(0, 0, width, height);
        sprite->graphics().endFill();
        return sprite;
    }

    // A page on the stage holding a content 400 px wide whose rows are 100 px tall buttons.
    class ScrollKivraTest : public AppContextFixture {
    protected:
        ScrollKivraTest()
        {
            stage().addChild(page);
            page->addChild(content);
        }

        void addRows(int count)
        {
            for (int i = 0; i < count; ++i) {
                auto row = box(400, 100, "row" + std::to_string(i));
                row->setY(i * 100);
                // The subscriptions are stored in the fixture for the whole test. Each handler
                // captures its row number by value, so `clicked` lists the rows in click order.
                clicks.push_back(row->addEventListener(
                    rt::EventType::Click, [this, i](rt::Event&) { clicked.push_back(i); }));
                content->addChild(row);
            }
        }

        std::shared_ptr<ScrollKivra> scroll(rt::Rectangle mask, std::optional<rt::Rectangle> area,
            ScrollKivraOptions options = { .activeEffect = false })
        {
            auto scroller = ScrollKivra::create(content, mask, area, options);
            // The mask is attached by work queued on the loop, and until then the window has no
            // extent and presses start no drag.
            m_loop.runUntilIdle();
            return scroller;
        }

        void press(double x, double y) { stage().input().pointerDown({ x, y }); }
        void move(double x, double y) { stage().input().pointerMove({ x, y }); }
        void release(double x, double y) { stage().input().pointerUp({ x, y }); }
        // Each tick is one frame. Speeds in these tests are pixels per frame.
        void frames(int count) { m_loop.advanceTicks(count); }

        std::shared_ptr<rt::Sprite> page = std::make_shared<rt::Sprite>();
        std::shared_ptr<rt::Sprite> content = std::make_shared<rt::Sprite>();
        std::vector<int> clicked;
        std::vector<rt::Subscription> clicks;
    };

    rt::Rectangle const window { 0, 0, 400, 400 };

}

TEST_F(ScrollKivraTest, aShortDragIsATapAndALongOneTrailsByTheThresholdAndClicksNothing)
{
    addRows(10);
    auto scroller = scroll(window, rt::Rectangle { 0, 0, 400, 1000 });
    EXPECT_FALSE(scroller->unLockLeftRight());
    EXPECT_TRUE(scroller->unLockTopDown());

    // 15 px stays below the threshold of 20, so the content does not move and the click reaches
    // row 1, which spans 100 to 200.
    press(100, 150);
    move(100, 135);
    release(100, 135);
    EXPECT_EQ(content->y(), 0);
    EXPECT_FALSE(scroller->mouseLocker().isVisible());
    EXPECT_EQ(clicked, (std::vector<int> { 1 }));

    // 30 px: the step after the one that went past 20 px takes the gesture; the content then
    // follows the finger one to one, 40 px behind it.
    clicked.clear();
    press(100, 250);
    move(100, 220);
    EXPECT_EQ(content->y(), 0);
    move(100, 210);
    EXPECT_TRUE(scroller->mouseLocker().isVisible());
    EXPECT_EQ(content->y(), 0);
    move(100, 200);
    move(100, 190);
    EXPECT_EQ(content->y(), -20);
    release(100, 190);
    EXPECT_TRUE(clicked.empty());
    EXPECT_FALSE(scroller->mouseLocker().isVisible());
    // Every move asked for a redraw at once.
    EXPECT_GE(stage().redrawRequests(), 4u);
}

TEST_F(ScrollKivraTest, flingsComeFromTheLastHundredMilliseconds)
{
    struct Case {
        char const* name;
        double distance;
        int heldFrames;
        double speed;
    };
    // Tall enough that -1000 is far from both ends of the range, -3600 to 0, so no spring force
    // mixes into the speed.
    content->addChild(box(400, 4000));
    // The speed is the distance divided by the frames held: 150 / 3 = 50 and 90 / 1 = 90, negative
    // because the finger moves up. 60 / 3 = 20 is too slow for a fling, and after nine frames,
    // about 150 ms, the movement is too old to count.
    for (Case const& c : {
             Case { "150 px in 50 ms", 150, 3, -50 },
             Case { "held past 100 ms", 150, 9, 0 },
             Case { "20 px per step is too slow", 60, 3, 0 },
             Case { "one frame", 90, 1, -90 },
         }) {
        SCOPED_TRACE(c.name);
        auto scroller = scroll(window, rt::Rectangle { 0, 0, 400, 4000 });
        // NAN leaves that axis where it is.
        scroller->setPose(NAN, -1000);
        press(100, 300);
        move(100, 300 - c.distance);
        frames(c.heldFrames);
        release(100, 300 - c.distance);
        EXPECT_NEAR(scroller->Vy(), c.speed, 1e-9);
        // The cases reuse the same content, so each scroller is taken off before the next begins.
        scroller->unLoad();
    }
}

TEST_F(ScrollKivraTest, scaledAncestorsMakeTheContentMoveFartherThanTheFinger)
{
    content->addChild(box(400, 1000));
    page->setScaleX(0.5);
    page->setScaleY(0.5);
    auto scroller = scroll(window, rt::Rectangle { 0, 0, 400, 1000 });
    EXPECT_EQ(scroller->absScale(), 0.5);
    press(50, 150);
    move(50, 120);
    // The two moves up to here use up the threshold. Measured from now on, 10 px of finger at a
    // scale of 0.5 are 20 px of content.
    move(50, 110);
    double before = content->y();
    move(50, 100);
    EXPECT_EQ(content->y() - before, -20);
}

TEST_F(ScrollKivraTest, pressesThatStartNoDrag)
{
    content->addChild(box(400, 1000));
    auto scroller = scroll(window, rt::Rectangle { 0, 0, 400, 1000 });
    // Reads the state between press and release, so that each check starts with the pointer up.
    auto dragAfter = [&](double x, double y) {
        press(x, y);
        bool dragging = scroller->isScrolling();
        release(x, y);
        return dragging;
    };
    EXPECT_TRUE(dragAfter(100, 100));
    EXPECT_FALSE(dragAfter(100, 450)) << "outside the window";
    scroller->lock();
    EXPECT_FALSE(dragAfter(100, 100)) << "locked";
    // With this argument the lock ends at the next press, and that same press already starts a
    // drag.
    scroller->lock(true);
    EXPECT_TRUE(dragAfter(100, 100)) << "the first press unlocks";
    content->setVisible(false);
    EXPECT_FALSE(dragAfter(100, 100)) << "invisible";
    content->setVisible(true);
    // An area 300 px tall in a window of 400 leaves nothing to scroll, so the vertical axis stays
    // locked.
    auto fits = scroll(window, rt::Rectangle { 0, 0, 400, 300 });
    EXPECT_FALSE(fits->unLockTopDown());
    press(100, 100);
    EXPECT_FALSE(fits->isScrolling()) << "fits its window";
}

TEST_F(ScrollKivraTest, theWindowHasNoExtentBeforeTheMaskIsAttached)
{
    content->addChild(box(400, 1000));
    // Calls create() directly instead of scroll(), which would run the loop and attach the mask
    // before the first press.
    auto scroller = ScrollKivra::create(content, window, rt::Rectangle { 0, 0, 400, 1000 });
    press(100, 100);
    EXPECT_FALSE(scroller->isScrolling());
    release(100, 100);
    m_loop.runUntilIdle();
    EXPECT_EQ(content->mask().get(), &scroller->scrollerMask());
    press(100, 100);
    EXPECT_TRUE(scroller->isScrolling());
}

TEST_F(ScrollKivraTest, aVerticalListInAVerticalPageTakesTheGesture)
{
    // The page scrolls `content`; a list inside it scrolls `rows` in its own window.
    auto holder = std::make_shared<rt::Sprite>();
    auto rows = box(400, 1000);
    // Puts the list's window at 100 to 300 on the stage, so the press at 250 falls into both
    // scrollers.
    holder->setY(100);
    holder->addChild(rows);
    content->addChild(box(400, 2000));
    content->addChild(holder);
    auto outer = scroll(window, rt::Rectangle { 0, 0, 400, 2000 });
    auto inner = ScrollKivra::create(rows, { 0, 0, 400, 200 }, rt::Rectangle { 0, 0, 400, 1000 });
    m_loop.runUntilIdle();

    press(100, 250);
    EXPECT_TRUE(inner->isScrolling());
    EXPECT_TRUE(outer->isScrolling());
    move(100, 245);
    EXPECT_FALSE(outer->isScrolling()) << "the list's first waiting step ends the page's drag";
    // 30 px from the press goes past the threshold and the next move, to 200, takes the gesture.
    // Only the last one moves the rows: 180 - 200 = -20.
    move(100, 220);
    move(100, 200);
    EXPECT_TRUE(outer->scrollLock());
    move(100, 180);
    EXPECT_EQ(rows->y(), -20);
    EXPECT_EQ(content->y(), 0);
    release(100, 180);
    // The page is locked only for this gesture; the release frees it.
    EXPECT_FALSE(outer->scrollLock());
}

TEST_F(ScrollKivraTest, aHorizontalStripInAVerticalPageSharesByDirection)
{
    auto holder = std::make_shared<rt::Sprite>();
    auto strip = box(1200, 100);
    holder->setY(100);
    holder->addChild(strip);
    content->addChild(box(400, 2000));
    content->addChild(holder);
    // This local is the outer scroller and hides the fixture's sprite of the same name.
    auto page = scroll(window, std::nullopt, { .FreeScrollOnTarget_TD = true, .activeEffect = false });
    auto inner = ScrollKivra::create(
        strip, { 0, 0, 400, 100 }, std::nullopt, { .FreeScrollOnTarget_LR = true, .activeEffect = false });
    m_loop.runUntilIdle();

    // Vertical: the page scrolls and locks the strip.
    press(100, 150);
    move(100, 120);
    EXPECT_TRUE(page->isScrolling()) << "both flags differ: the strip's request is ignored";
    move(100, 100);
    // The move to 100 claimed the gesture, so the content follows only the last step: 90 - 100 =
    // -10.
    move(100, 90);
    EXPECT_TRUE(inner->scrollLock());
    EXPECT_EQ(content->y(), -10);
    EXPECT_EQ(strip->x(), 0);
    release(100, 90);
    EXPECT_FALSE(inner->scrollLock());
    // Back to the top, so that the horizontal half can check that the page stays at 0.
    page->setPose(NAN, 0);

    // Horizontal: the strip scrolls and locks the page.
    press(300, 150);
    move(270, 150);
    move(260, 150);
    move(250, 150);
    EXPECT_TRUE(page->scrollLock());
    EXPECT_EQ(strip->x(), -10);
    EXPECT_EQ(content->y(), 0);
    release(250, 150);
    EXPECT_FALSE(page->scrollLock());
}

TEST_F(ScrollKivraTest, edgesSpringBackAndFlingsSlowDown)
{
    auto scroller = scroll(window, rt::Rectangle { 0, 0, 400, 1000 });
    // 50 px beyond the top edge. The first frame pulls back by a tenth of that, 5 px, and the
    // second pulls harder still.
    scroller->setPose(NAN, 50);
    frames(1);
    EXPECT_NEAR(scroller->Vy(), -5, 1e-9);
    EXPECT_NEAR(content->y(), 45, 1e-9);
    frames(1);
    EXPECT_NEAR(scroller->Vy(), -6.38, 1e-9);
    frames(200);
    EXPECT_NEAR(content->y(), 0, 0.5);
    EXPECT_TRUE(scroller->isInRange());

    // The far edge pulls back up from below.
    scroller->setPose(NAN, -700);
    frames(300);
    EXPECT_NEAR(content->y(), -600, 0.5);

    // In the middle of the range no edge pulls, so only friction acts: 30 * 0.94 = 28.2, then 28.2
    // * 0.94 = 26.508.
    scroller->setPose(NAN, -300);
    scroller->stepSlide(0, 30);
    frames(1);
    EXPECT_NEAR(scroller->Vy(), 28.2, 1e-9);
    frames(1);
    EXPECT_NEAR(scroller->Vy(), 26.508, 1e-9);
}

TEST_F(ScrollKivraTest, stepSnappingSettlesOnTheNearestStep)
{
    content->addChild(box(1000, 100));
    auto scroller = scroll(
        { 0, 0, 500, 100 }, rt::Rectangle { 0, 0, 1000, 100 }, { .activeEffect = false, .stepSize = 50 });
    // With steps of 50 the neighbours are -100 and -150. The second is 20 px away, the first 30,
    // so the content settles at -150.
    scroller->setAbsolutePose(-130);
    frames(300);
    EXPECT_NEAR(content->x(), -150, 0.5);
}

TEST_F(ScrollKivraTest, freeStripsAndReversedAxesRestWhereTheyBelong)
{
    // Narrower than its window of 300, so the free strip has to rest at 0.
    content->addChild(box(100, 50));
    auto strip
        = scroll({ 0, 0, 300, 50 }, std::nullopt, { .FreeScrollOnTarget_LR = true, .activeEffect = false });
    frames(5);
    EXPECT_EQ(content->x(), 0);
    strip->unLoad();

    auto reversed = scroll(
        { 0, 0, 300, 50 }, rt::Rectangle { 0, 0, 900, 50 }, { .activeEffect = false, .RevertX = true });
    reversed->reset();
    frames(1);
    // The reversed axis rests with the content's origin at the right edge of the window, and its
    // bar at the far end of its travel.
    EXPECT_EQ(content->x(), 300);
    EXPECT_NEAR(reversed->curselLeftRight().x(), reversed->currselXArea() + 5, 1e-9);
}

TEST_F(ScrollKivraTest, barsShowTheShareOfTheAreaAndFadeWithTheSpeed)
{
    auto scroller = scroll(window, rt::Rectangle { 0, 0, 400, 1600 });
    // The bar takes the window's share of the area: 400 * 400 / 1600 = 100. With 5 px kept free at
    // both ends, 400 - 100 - 10 = 290 px of travel remain.
    EXPECT_EQ(scroller->curselTopDown().height(), 100);
    EXPECT_EQ(scroller->currselYArea(), 290);
    EXPECT_EQ(scroller->curselTopDown().x(), 395);
    scroller->setPose(NAN, -600);
    scroller->stepSlide(0, 40);
    // One frame of movement brings the bar to 0.25 and three more to full opacity. Once the slide
    // has died down it fades to 0.
    frames(1);
    EXPECT_EQ(scroller->curselTopDown().alpha(), 0.25);
    frames(3);
    EXPECT_EQ(scroller->curselTopDown().alpha(), 1);
    frames(60);
    EXPECT_EQ(scroller->curselTopDown().alpha(), 0);
    // Halfway down the range, the bar is halfway down its travel.
    scroller->setPose(NAN, -600);
    frames(1);
    EXPECT_NEAR(scroller->curselTopDown().y(), 5 + 145, 1);
}

TEST_F(ScrollKivraTest, placingAndRangeTests)
{
    auto scroller = scroll(window, rt::Rectangle { 0, 0, 400, 1000 });
    scroller->setPose(NAN, -120);
    EXPECT_EQ(content->y(), -120);
    EXPECT_EQ(content->x(), 0);
    // Half a pixel beyond the edge still counts as in range, 2 px do not.
    scroller->setAbsolutePose(NAN, 0.5);
    EXPECT_TRUE(scroller->isInRange());
    scroller->setAbsolutePose(NAN, 2);
    EXPECT_FALSE(scroller->isInRange());
    // Moves the whole window: mask and cover go along with the content.
    scroller->setY(30);
    EXPECT_EQ(content->y(), 30);
    EXPECT_EQ(scroller->scrollerMask().y(), 30);
    EXPECT_EQ(scroller->mouseLocker().y(), 30);
}

TEST_F(ScrollKivraTest, aTemporaryLockFreezesAndUnlockGoesOnAtTheSameSpeed)
{
    auto scroller = scroll(window, rt::Rectangle { 0, 0, 400, 4000 });
    scroller->setPose(NAN, -1000);
    scroller->stepSlide(0, -30);
    frames(1);
    double y = content->y();
    // Taken after a frame, so the first frame after unlocking must slow it by exactly one factor
    // of 0.94. The five locked frames cost no speed.
    double speed = scroller->Vy();
    content->dispatchEvent(rt::Event(ScrollKivra::THEMP_LOCK));
    frames(5);
    EXPECT_EQ(content->y(), y);
    stage().dispatchEvent(rt::Event(ScrollKivra::UN_LOCK_SCROLL));
    EXPECT_FALSE(scroller->scrollLock());
    frames(1);
    EXPECT_NEAR(scroller->Vy(), speed * 0.94, 1e-9);
}

TEST_F(ScrollKivraTest, aFreeListThatShrinksToFitEndsTheDrag)
{
    addRows(10);
    // Without a fixed area the range follows the content, so it changes as rows come and go.
    auto scroller = scroll(window, std::nullopt, { .FreeScrollOnTarget_TD = true, .activeEffect = false });
    press(100, 100);
    move(100, 50);
    EXPECT_TRUE(scroller->isScrolling());
    // Three rows are 300 px, less than the window's 400. The next frame notices this and ends the
    // drag although the pointer is still down.
    while (content->numChildren() > 3)
        content->removeChildAt(content->numChildren() - 1);
    frames(1);
    EXPECT_FALSE(scroller->isScrolling());
}

TEST_F(ScrollKivraTest, theWheelChangesTheVerticalSpeedByEightPerNotch)
{
    auto scroller = scroll(window, rt::Rectangle { 0, 0, 400, 1000 });
    scroller->setPose(NAN, -300);
    // Only the direction of the wheel counts: a delta of 3 adds 8, and two of -1 take away 16,
    // which leaves -8.
    stage().input().wheel({ 100, 100 }, 3);
    EXPECT_EQ(scroller->Vy(), 8);
    stage().input().wheel({ 100, 100 }, -1);
    stage().input().wheel({ 100, 100 }, -1);
    EXPECT_EQ(scroller->Vy(), -8);
    scroller->unLoad();

    // This area is wider than the window but no taller, so the vertical axis is locked and the
    // wheel must not move it.
    auto sideways = scroll(window, rt::Rectangle { 0, 0, 1000, 400 });
    stage().input().wheel({ 100, 100 }, 3);
    frames(3);
    EXPECT_EQ(content->y(), 0);
}

TEST_F(ScrollKivraTest, aSecondScrollerRetiresTheFirstAndLeavingTheStageDropsEverything)
{
    content->addChild(box(400, 2000));
    // The returned pointer is dropped at once, so only the scroller's own listeners keep it alive.
    std::weak_ptr<ScrollKivra> first = scroll(window, rt::Rectangle { 0, 0, 400, 1000 });
    ASSERT_FALSE(first.expired()) << "its listeners keep it";
    auto second = scroll(window, rt::Rectangle { 0, 0, 400, 2000 });
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(page->numChildren(), 4) << "content, the second's cover, bar and mask";
    EXPECT_EQ(content->mask().get(), &second->scrollerMask());

    // Starts a drag first, so that listeners on the stage exist when the content leaves.
    press(100, 100);
    EXPECT_TRUE(stage().hasEventListener(rt::EventType::MouseMove));
    page->removeChild(*content);
    EXPECT_TRUE(second->isUnloaded());
    for (char const* type : { rt::EventType::MouseMove, rt::EventType::MouseUp, rt::EventType::MouseWheel })
        EXPECT_FALSE(stage().hasEventListener(type)) << type;
    EXPECT_FALSE(page->hasEventListener(rt::EventType::MouseDown));
    EXPECT_FALSE(content->hasEventListener(rt::EventType::EnterFrame));
    EXPECT_FALSE(content->hasEventListener(ScrollKivra::LOCK_SCROLL_TILL_MOUSE_UP));
    EXPECT_EQ(page->numChildren(), 0);
    EXPECT_EQ(content->mask(), nullptr);
    std::weak_ptr<ScrollKivra> gone = second;
    // This is the last owner. If any listener were still attached, the scroller would not expire.
    second.reset();
    EXPECT_TRUE(gone.expired());
}

TEST_F(ScrollKivraTest, aScrollerWaitsForItsContentToReachTheStage)
{
    // Off the stage the scroller can be created but sets itself up only when the content is added.
    page->removeChild(*content);
    auto scroller = ScrollKivra::create(content, window, rt::Rectangle { 0, 0, 400, 1000 });
    EXPECT_FALSE(scroller->isSetUp());
    page->addChild(content);
    EXPECT_TRUE(scroller->isSetUp());
    EXPECT_EQ(ScrollKivra::create(nullptr, window), nullptr);
}

TEST_F(ScrollKivraTest, aRowAboveANestedScrollerHearsTheLockUntilRelease)
{
    auto holder = std::make_shared<rt::Sprite>();
    auto rows = box(400, 1000);
    holder->addChild(rows);
    content->addChild(holder);
    int heard = 0;
    // The listener sits on an ancestor of the scrolled rows, so it hears the event only because it
    // bubbles up.
    auto listening = content->addEventListener(
        ScrollKivra::LOCK_SCROLL_TILL_MOUSE_UP, [&heard](rt::Event&) { ++heard; });
    auto inner = ScrollKivra::create(rows, window, rt::Rectangle { 0, 0, 400, 1000 });
    m_loop.runUntilIdle();
    press(100, 300);
    move(100, 270);
    // This move claims the gesture after the one before went past the threshold, and the lock is
    // announced once.
    move(100, 260);
    EXPECT_EQ(heard, 1);
}

}
