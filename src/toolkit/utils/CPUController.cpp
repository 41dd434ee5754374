/*
 * Times the gap between a sprite's EnterFrame ticks and, on each tick, dispatches one of three
 * reused events on the single CPUController instance. setUp builds everything once in state held
 * by AppContext, and must run before listeners can be added, since eventDispatcher is null until
 * then.
 */
#include "src/toolkit/utils/CPUController.h"

#include "src/host/AppContext.h"
#include "src/toolkit/utils/CPUEvents.h"

#include "platform/core/EventLoop.h"
#include "platform/core/EventType.h"
#include "platform/display/Sprite.h"

#include <cmath>

namespace app {

namespace {

    struct CPUControllerState {
        bool isSatUp = false;
        std::shared_ptr<CPUController> instance;
        // Never on the display tree: its frame tick alone drives the watch.
        std::shared_ptr<rt::Sprite> ticker;
        CPUEvents perfect { CPUEvents::PERVECT_CPU };
        CPUEvents slow { CPUEvents::SLOW_CPU };
        CPUEvents down { CPUEvents::DOWN_CPU };
        double lastTick = 0;
        rt::Subscription tick;
    };

    CPUControllerState& state() { return AppContext::current().facadeState<CPUControllerState>(); }

    double wholeMilliseconds() { return std::floor(AppContext::current().loop().now()); }

    void tick()
    {
        auto& s = state();
        double now = wholeMilliseconds();
        double delta = now - s.lastTick;
        s.lastTick = now;
        // Both times are floored, so delta is whole: 34 still counts as perfect, 35 to 49 as slow,
        // 50 and above as down.
        CPUEvents& report = delta <= CPUController::bestFrameTime + 1 ? s.perfect
            : delta <= CPUController::bestFrameTime * 1.5             ? s.slow
                                                                      : s.down;
        s.instance->dispatchEvent(report);
    }

}

void CPUController::setUp()
{
    auto& s = state();
    if (s.isSatUp)
        return;
    s.isSatUp = true;
    s.ticker = std::make_shared<rt::Sprite>();
    s.tick = s.ticker->addEventListener(rt::EventType::EnterFrame, [](rt::Event&) { tick(); });
    s.instance = std::make_shared<CPUController>();
    // Starting from the present makes the first gap run from setup. tick uses instance unchecked,
    // so it must exist before the first frame.
    s.lastTick = wholeMilliseconds();
}

bool CPUController::isSatUp() { return state().isSatUp; }

std::shared_ptr<CPUController> CPUController::eventDispatcher() { return state().instance; }

}
