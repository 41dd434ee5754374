/*
 * Drives paging buttons through real pointer input on a stage and checks the current number, the
 * callbacks and the look of each button. The fixture puts two squares on the stage, and a tap goes
 * through hit testing, so a disabled button swallows nothing and changes nothing. Each test calls
 * setup with the range before it attaches buttons, because their first state depends on it.
 */
#include "src/toolkit/SetButton.h"

#include "platform/display/MovieClip.h"

#include "tests/support/AppContextFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace app::test {
namespace {

    // The filled square gives the pointer something to hit; it reaches 50 units to the right of x.
    std::shared_ptr<rt::MovieClip> button(double x)
    {
        auto clip = std::make_shared<rt::MovieClip>();
        clip->graphics().beginFill(0, 1);
        clip->graphics().drawRect(0, 0, 50, 50);
        clip->setX(x);
        return clip;
    }

    class SetButtonTest : public AppContextFixture {
    protected:
        SetButtonTest()
        {
            stage().addChild(next);
            stage().addChild(prev);
        }
        void tap(rt::MovieClip const& clip)
        {
            // Ten units in from the left edge and from the top lies inside the square of whichever
            // button is passed.
            rt::Point at { clip.x() + 10, 10 };
            stage().input().pointerDown(at);
            stage().input().pointerUp(at);
        }
        // Both members are initialized before the constructor body runs, so it can already add
        // them. They cover 0 to 50 and 100 to 150 and don't overlap.
        std::shared_ptr<rt::MovieClip> next = button(0);
        std::shared_ptr<rt::MovieClip> prev = button(100);
    };

}

TEST_F(SetButtonTest, buttonsStepThroughTheRangeAndDimAtItsEnds)
{
    SetButton paging;
    paging.setup(0, 4, 0);
    std::vector<std::string> calls;
    paging.setButtons_fun(next, SetButton::NEXT, [&calls] { calls.push_back("first"); });
    paging.setButtons_fun(prev, SetButton::PREV, [&calls] { calls.push_back("last"); });
    EXPECT_EQ(prev->alpha(), 0.3);
    EXPECT_FALSE(prev->mouseEnabled());
    EXPECT_EQ(next->alpha(), 1);
    // Four taps lead from 0 to 4, the maximum, so the fifth must neither move the number nor call
    // back.
    for (int i = 0; i < 5; ++i)
        tap(*next);
    EXPECT_EQ(paging.current(), 4) << "the fifth tap reaches a dimmed button";
    EXPECT_EQ(calls, (std::vector<std::string>(4, "last"))) << "the callback given last serves both";
    EXPECT_EQ(next->alpha(), 0.3);
    EXPECT_FALSE(next->mouseChildren());
    EXPECT_TRUE(prev->mouseEnabled());

    // Setting current from outside leaves the states until the next tap.
    paging.setCurrent(0);
    EXPECT_EQ(next->alpha(), 0.3);
    // The previous button was enabled while current stood at 4 and still is, so the tap steps from
    // 0 to -1; only then are both states worked out again.
    tap(*prev);
    EXPECT_EQ(paging.current(), -1);
    EXPECT_EQ(next->alpha(), 1);
    EXPECT_EQ(prev->alpha(), 0.3);
}

TEST_F(SetButtonTest, homeGoesBackToTheMinimumWhileAwayFromIt)
{
    SetButton paging;
    paging.setup(1, 8, 1);
    auto home = button(200);
    stage().addChild(home);
    int calls = 0;
    paging.setButtons_fun(home, SetButton::HOME, [&calls] { ++calls; });
    paging.setButtons_fun(next, SetButton::NEXT, [&calls] { ++calls; });
    EXPECT_FALSE(home->mouseEnabled());
    tap(*next);
    tap(*next);
    EXPECT_TRUE(home->mouseEnabled());
    // Two steps lead from 1 to 3 and this tap returns to 1. The count of 3 is two taps on next and
    // one on home.
    tap(*home);
    EXPECT_EQ(paging.current(), 1);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(home->mouseEnabled());
}

}
