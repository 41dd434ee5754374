/*
 * Runs the controller on a virtual clock and checks which event each tick raises. The fixture
 * builds an application context, tickAfter moves the clock and sends a frame tick, and a recorder
 * on the controller's dispatcher collects the event names in order. The dispatcher is null until
 * set-up, so the test sets up first and listens before the first tick.
 */
#include "src/toolkit/utils/CPUController.h"
#include "src/toolkit/utils/CPUEvents.h"

#include "src/host/AppContext.h"

#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/device/ApplicationDescriptor.h"
#include "platform/device/DeviceProfile.h"
#include "platform/display/FrameTicks.h"
#include "platform/display/Stage.h"

#include "tests/support/AppContextFixture.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace app::test {
namespace {

    // The context's clock runs without frames (the stage hooks another loop), so each tick
    // comes exactly when the test sends it.
    class CPUControllerTest : public ::testing::Test {
    protected:
        CPUControllerTest()
        {
            context.emplace(AppContextSetup {
                .loop = clock,
                .device = device,
                .stage = stage,
                .folders = { .application = folder / "app",
                    .storage = folder / "storage",
                    .documents = folder / "documents",
                    .temporaryBase = folder / "temporary" },
                .storesFolder = folder / "stores",
            });
        }
        void tickAfter(double ms)
        {
            // The clock has to move before the dispatch, or the tick would be seen at the old
            // time.
            clock.advance(ms);
            rt::FrameTicks::dispatchEnterFrame();
        }

        // Members are built in this order: device needs clock and folder, and stage needs frames.
        // The context comes last, so it is destroyed before the objects it was set up with.
        rt::VirtualEventLoop clock;
        rt::VirtualEventLoop frames;
        rt::test::TemporaryFolder folder;
        rt::HeadlessDevice device { clock, rt::DeviceProfile::named("desktop").value(),
            rt::ApplicationDescriptor::parse(sampleDescriptor).value(), folder / "app" };
        std::shared_ptr<rt::Stage> stage
            = std::make_shared<rt::Stage>(frames, rt::Size { 540, 960 }, rt::Size { 540, 960 });
        std::optional<AppContext> context;
    };

}

TEST_F(CPUControllerTest, eachTickIsReportedByItsDistanceFromTheLast)
{
    EXPECT_FALSE(CPUController::isSatUp());
    EXPECT_EQ(CPUController::eventDispatcher(), nullptr);
    CPUController::setUp();
    auto watch = CPUController::eventDispatcher();
    ASSERT_NE(watch, nullptr);
    rt::test::EventRecorder reports;
    for (char const* type : { CPUEvents::PERVECT_CPU, CPUEvents::SLOW_CPU, CPUEvents::DOWN_CPU })
        reports.listen(*watch, type);
    // These are distances, not running totals: 33 and 34 ms give PERVECT_CPU, 35 and 49 give
    // SLOW_CPU, and 50 gives DOWN_CPU. The first tick already yields a report.
    for (double ms : { 33, 34, 35, 49, 50 })
        tickAfter(ms);
    EXPECT_EQ(reports.lines(),
        (std::vector<std::string> { "PERVECT_CPU", "PERVECT_CPU", "SLOW_CPU", "SLOW_CPU", "DOWN_CPU" }));
    CPUController::setUp();
    EXPECT_EQ(CPUController::eventDispatcher(), watch) << "a second set-up keeps the first watch";
}

}
