#include "src/toolkit/ScrollKivra.h"

#include "platform/core/VirtualEventLoop.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// One frame of a free vertical list of 2,000 drawn rows, kept flinging: every 60 ticks a new
// fling of 60 px per step away from the nearer end, so the bars fade in and out.
void flingTickOverTwoThousandRows(benchmark::State& state)
{
    rt::VirtualEventLoop loop;
    auto stage = std::make_shared<rt::Stage>(loop, rt::Size { 540, 960 }, rt::Size { 540, 960 });
    auto page = std::make_shared<rt::Sprite>();
    auto list = std::make_shared<rt::Sprite>();
    for (int i = 0; i < 2000; ++i) {
        auto row = std::make_shared<rt::Sprite>();
        row->graphics().beginFill(i % 2 ? 0xEEEEEE : 0xDDDDDD, 1);
        row->graphics().drawRect(0, 0, 540, 120);
        row->graphics().endFill();
        row->setY(i * 120);
        list->addChild(row);
    }
    stage->addChild(page);
    page->addChild(list);
    auto scroller = app::ScrollKivra::create(
        list, { 0, 100, 540, 760 }, std::nullopt, { .FreeScrollOnTarget_TD = true, .activeEffect = false });
    loop.runUntilIdle();
    scroller->setPose(NAN, -100000);

    int tick = 0;
    for (auto _ : state) {
        if (tick++ % 60 == 0) {
            double middle = -scroller->targetRect().height / 2;
            scroller->stepSlide(0, scroller->targetRect().y > middle ? -60 : 60);
        }
        loop.advanceTicks(1);
    }
    benchmark::DoNotOptimize(list->y());
}
BENCHMARK(flingTickOverTwoThousandRows)->Unit(benchmark::kMicrosecond);

}
