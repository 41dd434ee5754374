/*
 * Drives timers, posted tasks, frame hooks and I/O polling on a loop whose clock moves only when a
 * test advances it. Callbacks append to a log or a list of times, and each test compares that with
 * the exact order or instants expected. Because time is virtual, the results do not depend on the
 * speed of the machine. Subscriptions returned by the loop must be kept, as dropping one cancels
 * its timer or task.
 */
#include "platform/core/EventType.h"
#include "platform/core/IoSource.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/core/Timer.h"
#include "platform/core/Trace.h"
#include "platform/core/VirtualEventLoop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Log {
    std::vector<std::string> entries;
    // The callback keeps its own copy of the text but only a pointer to this Log, so the Log must
    // stay in place and outlive the callbacks.
    std::function<void()> add(std::string entry)
    {
        return [this, entry] { entries.push_back(entry); };
    }
};

// Timers run by due time, and those due together in the order they were set. Advancing 29 ms stops
// just short of the two timers at 30; one more millisecond runs c30 and then d30.
TEST(VirtualEventLoop, timersFireInDueOrderThenScheduleOrder)
{
    rt::VirtualEventLoop loop;
    Log log;
    rt::SubscriptionBag bag;
    bag += loop.setTimeout(30, log.add("c30"));
    bag += loop.setTimeout(10, log.add("a10"));
    bag += loop.setTimeout(30, log.add("d30"));
    bag += loop.setTimeout(20, log.add("b20"));

    loop.advance(29);
    EXPECT_EQ(log.entries, (std::vector<std::string> { "a10", "b20" }));
    loop.advance(1);
    EXPECT_EQ(log.entries, (std::vector<std::string> { "a10", "b20", "c30", "d30" }));
}

TEST(VirtualEventLoop, nothingHappensBetweenAdvances)
{
    rt::VirtualEventLoop loop;
    Log log;
    auto timer = loop.setTimeout(0, log.add("timer"));
    auto task = loop.post(log.add("task"));
    EXPECT_TRUE(log.entries.empty());
    loop.advance(0);
    // Even a zero delay waits for an advance, and the posted task runs ahead of the due timer
    // although the timer was set first.
    EXPECT_EQ(log.entries, (std::vector<std::string> { "task", "timer" }));
}

// All three timers are due at 50 within a single advance, so cancelling has to work on a timer
// that is already due but has not run yet.
TEST(VirtualEventLoop, timerCancelledByAnotherFiringAtTheSameInstantDoesNotRun)
{
    rt::VirtualEventLoop loop;
    Log log;
    rt::Subscription second;
    auto first = loop.setTimeout(50, [&] {
        log.entries.push_back("first");
        second.cancel();
    });
    second = loop.setTimeout(50, log.add("second"));
    auto third = loop.setTimeout(50, log.add("third"));

    loop.advance(100);

    EXPECT_EQ(log.entries, (std::vector<std::string> { "first", "third" }));
}

TEST(VirtualEventLoop, droppedSubscriptionCancelsTimerAndTask)
{
    rt::VirtualEventLoop loop;
    Log log;
    {
        auto timer = loop.setTimeout(5, log.add("timer"));
        auto task = loop.post(log.add("task"));
    }
    loop.advance(10);
    EXPECT_TRUE(log.entries.empty());
}

TEST(VirtualEventLoop, repeatingTimerKeepsItsCadenceAndCanCancelItself)
{
    rt::VirtualEventLoop loop;
    std::vector<double> times;
    // Declared before it is assigned so that the callback can refer to it and cancel the timer
    // from within its own third run.
    rt::Subscription repeating;
    repeating = loop.setInterval(100, [&] {
        times.push_back(loop.now());
        if (times.size() == 3)
            repeating.cancel();
    });
    loop.advance(1000);
    EXPECT_EQ(times, (std::vector<double> { 100, 200, 300 }));
}

// Frames are 1000/60 ms apart, so 1000 ms hold 60 of them with the last exactly at 1000, and 500
// ms more bring the total to 90. Advancing by ticks counts frames instead of milliseconds.
TEST(VirtualEventLoop, sixtyFrameTicksPerVirtualSecond)
{
    rt::VirtualEventLoop loop;
    std::vector<double> tickTimes;
    auto hook = loop.onFrame(rt::FramePhase::FrameTicks, [&] { tickTimes.push_back(loop.now()); });

    loop.advance(1000);
    ASSERT_EQ(tickTimes.size(), 60u);
    EXPECT_DOUBLE_EQ(tickTimes.front(), 1000.0 / 60);
    EXPECT_DOUBLE_EQ(tickTimes.back(), 1000.0);
    loop.advance(500);
    EXPECT_EQ(tickTimes.size(), 90u);

    loop.advanceTicks(3);
    EXPECT_EQ(tickTimes.size(), 93u);
    EXPECT_EQ(loop.frameCount(), 93u);
    EXPECT_DOUBLE_EQ(loop.now(), rt::EventLoop::frameTime(93));
}

// The hooks are registered out of order on purpose, since the phase decides when they run. The
// timer is due at the very instant of the frame and still comes before all of the phases.
TEST(VirtualEventLoop, framePhasesRunInOrderAfterTimersDueAtTheFrame)
{
    rt::VirtualEventLoop loop;
    Log log;
    rt::SubscriptionBag bag;
    bag += loop.onFrame(rt::FramePhase::Render, log.add("render"));
    bag += loop.onFrame(rt::FramePhase::Timelines, log.add("timelines"));
    bag += loop.onFrame(rt::FramePhase::FrameTicks, log.add("ticks"));
    bag += loop.onFrame(rt::FramePhase::Input, log.add("input"));
    bag += loop.setTimeout(rt::EventLoop::frameTime(1), log.add("timer"));

    loop.advanceTicks(1);

    EXPECT_EQ(log.entries, (std::vector<std::string> { "timer", "input", "ticks", "timelines", "render" }));
}

TEST(VirtualEventLoop, tasksPostedWhileRunningWaitForALaterTurnButRunInTheSameAdvance)
{
    rt::VirtualEventLoop loop;
    Log log;
    rt::Subscription inner;
    auto outer = loop.post([&] {
        log.entries.push_back("outer");
        inner = loop.post(log.add("inner"));
        log.entries.push_back("outer end");
    });
    loop.runUntilIdle();
    // "outer end" precedes "inner", so posting never runs a task on the spot. The inner task still
    // runs before the loop is idle, without moving the clock.
    EXPECT_EQ(log.entries, (std::vector<std::string> { "outer", "outer end", "inner" }));
    EXPECT_EQ(loop.now(), 0);
}

TEST(VirtualEventLoop, exceptionInCallbackIsTracedAndLoopGoesOn)
{
    rt::VirtualEventLoop loop;
    rt::TraceCapture traces;
    Log log;
    auto bad = loop.setTimeout(1, [] { throw std::runtime_error("timer broke"); });
    auto badTask = loop.post([] { throw std::runtime_error("task broke"); });
    auto good = loop.setTimeout(2, log.add("after"));
    loop.advance(5);
    EXPECT_EQ(log.entries, (std::vector<std::string> { "after" }));
    EXPECT_TRUE(traces.contains("timer broke"));
    EXPECT_TRUE(traces.contains("task broke"));
}

// An I/O source that completes one job per poll by posting its completion.
class FakeIo : public rt::IoSource {
public:
    explicit FakeIo(rt::EventLoop& loop)
        : m_loop(loop)
    {
    }
    // Takes one job per call and posts its completion, so completed grows only when the loop later
    // runs that task, not during the poll.
    void poll(double) override
    {
        if (m_jobs > 0) {
            --m_jobs;
            // The bag keeps the posted task from being cancelled at once. It also ends with this
            // object, so no completion runs with a dead this pointer.
            m_completions += m_loop.post([this] { ++completed; });
        }
    }
    // Turns false as soon as the last job has been posted, even if its completion has not run yet.
    bool hasPendingWork() const override { return m_jobs > 0; }
    void start(int jobs) { m_jobs += jobs; }
    int completed { 0 };

private:
    rt::EventLoop& m_loop;
    int m_jobs { 0 };
    rt::SubscriptionBag m_completions;
};

TEST(VirtualEventLoop, runUntilPollsIoWithoutMovingVirtualTime)
{
    rt::VirtualEventLoop loop;
    FakeIo io(loop);
    auto registered = loop.addIoSource(io);
    io.start(3);
    EXPECT_TRUE(loop.runUntil([&] { return io.completed == 3; }, 2000));
    EXPECT_EQ(loop.now(), 0);

    // The condition can never hold, so the call has to give up at its limit and return false.
    EXPECT_FALSE(loop.runUntil([] { return false; }, 1));
}

// The first tick comes at 100. Changing the delay at 150 gives ticks at 150 + 200 = 350 and at
// 550, the third of three, so completion follows at the same instant and the timer stops.
TEST(Timer, ticksCompletesAndRestartsOnDelayChange)
{
    rt::VirtualEventLoop loop;
    auto timer = std::make_shared<rt::Timer>(loop, 100, 3);
    std::vector<std::string> events;
    rt::SubscriptionBag bag;
    bag += timer->addEventListener(rt::EventType::Timer,
        [&](rt::Event&) { events.push_back("timer@" + std::to_string(int(loop.now()))); });
    bag += timer->addEventListener(rt::EventType::TimerComplete,
        [&](rt::Event&) { events.push_back("complete@" + std::to_string(int(loop.now()))); });

    timer->start();
    loop.advance(150);
    timer->setDelay(200); // the wait starts again: next tick at 350
    loop.advance(1000);

    EXPECT_EQ(events, (std::vector<std::string> { "timer@100", "timer@350", "timer@550", "complete@550" }));
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(timer->currentCount(), 3);
    timer->reset();
    EXPECT_EQ(timer->currentCount(), 0);
}

TEST(VirtualEventLoop, countsTimersAndFrameHooksStillHooked)
{
    rt::VirtualEventLoop loop;
    auto once = loop.setTimeout(10, [] {});
    auto repeat = loop.setInterval(5, [] {});
    auto hook = loop.onFrame(rt::FramePhase::FrameTicks, [] {});
    EXPECT_EQ(loop.timerCount(), 2u);
    EXPECT_EQ(loop.frameHookCount(), 1u);
    // In 20 ms the one-shot timer fires at 10 and leaves the count, while the interval of 5 fires
    // repeatedly and remains one timer.
    loop.advance(20);
    EXPECT_EQ(loop.timerCount(), 1u) << "the fired one-shot timer is gone, the interval stays";
    repeat.cancel();
    hook.cancel();
    EXPECT_EQ(loop.timerCount(), 0u);
    EXPECT_EQ(loop.frameHookCount(), 0u);
}

}
