/*
 * Exercises the core helpers that hold callbacks (subscriptions, the bag that ends them, the event
 * loop) together with the trace output. The callbacks write to a local counter or vector, and the
 * tests compare it afterwards to prove both the number and the order of calls.
 */
#include "platform/core/RealEventLoop.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/core/Trace.h"

#include <gtest/gtest.h>

namespace {

TEST(Subscription, cancelsExactlyOnceWhereverItIsMovedTo)
{
    int cancels = 0;
    {
        rt::Subscription first([&] { ++cancels; });
        rt::Subscription moved = std::move(first);
        EXPECT_FALSE(first.isActive());
        rt::Subscription assigned;
        assigned = std::move(moved);
        EXPECT_EQ(cancels, 0);
        // Adding 10 instead of 1 tells the two callbacks apart: replacement gives 1, leaving the
        // block gives 11, and a lost or doubled cancel would give another sum.
        assigned = rt::Subscription([&] { cancels += 10; }); // replacing cancels the old one
        EXPECT_EQ(cancels, 1);
    }
    EXPECT_EQ(cancels, 11);
}

TEST(SubscriptionBag, clearEndsNewestFirstAndCopesWithReentry)
{
    std::vector<int> order;
    rt::SubscriptionBag bag;
    bag += rt::Subscription([&] { order.push_back(1); });
    bag += rt::Subscription([&] {
        order.push_back(2);
        // This runs inside clear(), so the expected 2, 1, 3 means the late arrival is ended by the
        // same call, after the older entry.
        bag += rt::Subscription([&] { order.push_back(3); }); // added while clearing
    });
    bag += rt::Subscription(); // empty ones are not kept
    EXPECT_EQ(bag.size(), 2u);
    bag.clear();
    EXPECT_EQ(order, (std::vector<int> { 2, 1, 3 }));
    EXPECT_TRUE(bag.isEmpty());
}

TEST(Trace, joinsPartsWithBlanksAndCaptureSeesLinesWhileStderrIsOff)
{
    bool wasEnabled = rt::isTraceEnabled();
    // The switch is shared by the whole process, so its old state is put back before the checks.
    rt::setTraceEnabled(false);
    rt::TraceCapture capture;
    rt::trace("answer", 42, "at", 1.5);
    rt::stub("camera roll");
    // The repeated stub call must add no second line to the capture.
    rt::stub("camera roll");
    rt::setTraceEnabled(wasEnabled);
    EXPECT_EQ(
        capture.lines(), (std::vector<std::string> { "answer 42 at 1.5", "Not supported: camera roll" }));
}

TEST(RealEventLoop, runsTasksAndTimersUntilQuit)
{
    rt::RealEventLoop loop;
    std::vector<std::string> order;
    auto task = loop.post([&] { order.push_back("task"); });
    auto timer = loop.setTimeout(0, [&] {
        order.push_back("timer");
        // Quitting from the timer is what lets run() return.
        loop.quit();
    });
    loop.run();
    EXPECT_EQ(order, (std::vector<std::string> { "task", "timer" }));
    EXPECT_GT(loop.wallClock(), 1.5e12);
}

}
