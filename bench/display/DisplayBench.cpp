/*
 * Times two jobs of the display list at 10,000 objects: finding what lies under a point, and
 * ticking EnterFrame listeners. objectsUnderPoint runs the same query over a tree of rows and over
 * one flat container, which shows what skipping whole rows is worth. frameTick sends one loop tick
 * per iteration to shapes both on and off the stage.
 */
#include "platform/core/EventType.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <benchmark/benchmark.h>

using namespace rt;

namespace {

// An 8 by 8 square. Set 10 apart by the builders below, neighbours leave a gap of 2.
std::shared_ptr<Shape> square(double x, double y)
{
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0x808080);
    shape->graphics().drawRect(0, 0, 8, 8);
    shape->setPosition({ x, y });
    return shape;
}

// 100 rows of 99 squares each: 10,000 objects with the rows.
void buildGrid(Stage& stage)
{
    for (int row = 0; row < 100; ++row) {
        auto line = std::make_shared<Sprite>();
        line->setY(row * 10);
        for (int column = 0; column < 99; ++column)
            line->addChild(square(column * 10, 0));
        stage.addChild(line);
    }
}

// The same count side by side in one container, so no subtree can be skipped as a whole.
void buildFlat(Stage& stage)
{
    for (int i = 0; i < 10'000; ++i)
        stage.addChild(square((i % 100) * 10, (i / 100) * 10));
}

template <void (*Build)(Stage&)> void objectsUnderPoint(benchmark::State& state)
{
    VirtualEventLoop loop;
    auto stage = std::make_shared<Stage>(loop, Size { 1000, 1000 }, Size { 1000, 1000 });
    Build(*stage);
    // Asked for once before the timing, so work done only on the first request for bounds is not
    // measured.
    stage->localBounds();
    std::size_t found = 0;
    for (auto _ : state) {
        // The point lies in the square at (500, 500) in both layouts: row 50, column 50 of the
        // grid, and i = 5050 of the flat one.
        auto objects = stage->objectsUnderPoint({ 503, 504 });
        found = objects.size();
        benchmark::DoNotOptimize(objects);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(objectsUnderPoint<buildGrid>)->Name("ObjectsUnderPoint/grid10000")->Unit(benchmark::kMicrosecond);
BENCHMARK(objectsUnderPoint<buildFlat>)->Name("ObjectsUnderPoint/flat10000")->Unit(benchmark::kMicrosecond);

void frameTick(benchmark::State& state)
{
    VirtualEventLoop loop;
    auto stage = std::make_shared<Stage>(loop, Size { 1000, 1000 }, Size { 1000, 1000 });
    std::vector<Subscription> listeners;
    long ticks = 0;
    for (int i = 0; i < 10'000; ++i) {
        auto shape = square(i % 100, i / 100);
        // The shape is a local, so something else has to keep it alive. The stage does so for the
        // even ones; for the odd ones it is the extra subscription, whose callback holds the
        // pointer.
        listeners.push_back(shape->addEventListener(EventType::EnterFrame, [&ticks](Event&) { ++ticks; }));
        // Half on the stage, half off it: both kinds tick.
        if (i % 2 == 0)
            stage->addChild(shape);
        else
            listeners.push_back(Subscription([keep = shape] {}));
    }
    for (auto _ : state)
        loop.advanceTicks(1);
    // The total over all iterations, not the calls of one tick.
    state.counters["listenerCalls"] = static_cast<double>(ticks);
}
BENCHMARK(frameTick)->Name("FrameTick/listeners10000")->Unit(benchmark::kMicrosecond);

}
