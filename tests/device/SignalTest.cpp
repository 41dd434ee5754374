/*
 * Checks how a signal behaves when its handlers change the connections, throw, or leave a
 * subscription behind after the signal is gone.
 */
#include "platform/device/Signal.h"
#include "platform/core/Trace.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace rt {
namespace {

    TEST(Signal, handlerRemovedDuringEmitIsSkippedAndAddedOneWaits)
    {
        Signal<int> signal;
        std::string log;
        std::optional<Subscription> second;
        std::optional<Subscription> late;
        auto first = signal.connect([&](int value) {
            log += "first" + std::to_string(value) + " ";
            // Drops the second handler before its turn in the running emit, so "second" must not
            // appear in the log at all.
            second.reset();
            // Connects only once; the new handler misses the emit in progress, so the first round
            // logs "first1" and the second "first2 late2".
            if (!late)
                late = signal.connect([&](int v) { log += "late" + std::to_string(v) + " "; });
        });
        second = signal.connect([&](int) { log += "second "; });
        signal.emit(1);
        signal.emit(2);
        EXPECT_EQ(log, "first1 first2 late2 ");
    }

    TEST(Signal, throwingHandlerIsTracedAndTheNextStillRuns)
    {
        Signal<> signal;
        bool secondRan = false;
        auto first = signal.connect([] { throw std::runtime_error("broken handler"); });
        auto second = signal.connect([&] { secondRan = true; });
        TraceCapture capture;
        // The exception must not leave emit(); it ends up in the trace and the next handler still
        // runs.
        signal.emit();
        EXPECT_TRUE(secondRan);
        EXPECT_TRUE(capture.contains("broken handler"));
    }

    TEST(Signal, subscriptionMayOutliveTheSignal)
    {
        Subscription subscription;
        {
            Signal<> signal;
            subscription = signal.connect([] {});
            EXPECT_EQ(signal.connectionCount(), 1u);
        }
        // The signal is already destroyed, so cancelling must not reach into it.
        subscription.cancel();
    }

}
}
