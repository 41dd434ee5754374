/*
 * Swipes across the test stage and checks which of the "next" and "prev" functions registered with
 * MouseDrag run. The pairs append labelled entries to one shared list, so a test sees both the
 * handler chosen and the order of the calls. Registrations add up within a test, which is why the
 * tests clear the list or call reset() between swipes.
 */
#include "src/toolkit/MouseDrag.h"

#include "tests/support/AppContextFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace app::test {
namespace {

    class MouseDragTest : public AppContextFixture {
    protected:
        MouseDragTest() { MouseDrag::setUp(stage()); }

        void addPair(std::string const& name, std::shared_ptr<rt::Rectangle const> rect = nullptr)
        {
            MouseDrag::addFunctions([this, name] { calls.push_back(name + " next"); },
                [this, name] { calls.push_back(name + " prev"); }, std::move(rect));
        }
        // A swipe from (x0, y0) to (x1, y1) that takes `ms` milliseconds.
        void swipe(double x0, double y0, double x1, double y1, double ms)
        {
            // The loop's virtual clock moves only here, so the swipe lasts exactly `ms`, and 0
            // puts press and release in the same millisecond.
            stage().input().pointerDown({ x0, y0 });
            m_loop.advance(ms);
            stage().input().pointerUp({ x1, y1 });
        }

        std::vector<std::string> calls;
    };

}

TEST_F(MouseDragTest, theHorizontalSpeedPicksTheHandler)
{
    struct Case {
        char const* name;
        double dx, dy, ms;
        std::vector<std::string> calls;
    };
    addPair("a");
    // Only sideways speed counts: 50 px in 40 ms is 1.25 px/ms and fires although the pointer also
    // moved 300 px down. The limit must be exceeded, so 70 / 100 = 0.7 calls nothing. With no time
    // passed, any sideways distance is enough, but no distance is not.
    for (Case const& c : {
             Case { "1 px/ms right", 100, 0, 100, { "a prev" } },
             Case { "1 px/ms left", -100, 0, 100, { "a next" } },
             Case { "0.6 px/ms", 60, 0, 100, {} },
             Case { "exactly 0.7 px/ms", 70, 0, 100, {} },
             Case { "same millisecond", 30, 0, 0, { "a prev" } },
             Case { "mostly vertical, 1.25 px/ms sideways", 50, 300, 40, { "a prev" } },
             Case { "no movement in the same millisecond", 0, 0, 0, {} },
         }) {
        SCOPED_TRACE(c.name);
        calls.clear();
        swipe(200, 200, 200 + c.dx, 200 + c.dy, c.ms);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(MouseDragTest, areasAreReadAtTheReleaseAndKeptByReference)
{
    auto area = std::make_shared<rt::Rectangle>(0, 0, 300, 300);
    addPair("viewer", area);
    addPair("anywhere");
    swipe(100, 100, 400, 100, 100);
    EXPECT_EQ(calls, (std::vector<std::string> { "anywhere prev" })) << "ends outside the area";
    // A later layout moves the one pair's area.
    calls.clear();
    // The pair shares this rectangle, so widening it to 600 brings the release at x = 400 inside
    // without registering again.
    area->width = 600;
    swipe(100, 100, 400, 100, 100);
    EXPECT_EQ(calls, (std::vector<std::string> { "viewer prev", "anywhere prev" }));
}

TEST_F(MouseDragTest, pairsAddUpUntilResetAndASecondSetUpOnlyChangesTheThreshold)
{
    addPair("a");
    addPair("a");
    swipe(300, 100, 100, 100, 100);
    EXPECT_EQ(calls, (std::vector<std::string> { "a next", "a next" }));
    MouseDrag::reset();
    calls.clear();
    swipe(300, 100, 100, 100, 100);
    EXPECT_TRUE(calls.empty());

    auto other = std::make_shared<rt::Stage>(m_loop, rt::Size { 100, 100 }, rt::Size { 100, 100 });
    MouseDrag::setUp(*other, 3);
    EXPECT_EQ(MouseDrag::mouseDragDelta(), 3);
    addPair("b");
    swipe(300, 100, 100, 100, 100);
    EXPECT_TRUE(calls.empty()) << "2 px/ms is below the new threshold";
    // 400 px in 100 ms is 4 px/ms, above the new threshold of 3.
    swipe(500, 100, 100, 100, 100);
    EXPECT_EQ(calls, (std::vector<std::string> { "b next" })) << "the first stage still counts";
}

}
