/*
 * Times two basic parts of the platform: an event climbing a chain of dispatchers, and a large
 * number of timers on the virtual clock. ChainNode supplies the parent link the dispatcher
 * follows, and each level counts its call, so ten calls are made per event. The timer benchmark
 * draws its delays once and uses the same ones in every iteration, each with a new loop.
 */
#include "platform/core/EventDispatcher.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/core/VirtualEventLoop.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

class ChainNode : public rt::EventDispatcher {
public:
    explicit ChainNode(ChainNode* parent)
        : m_parent(parent)
    {
    }

protected:
    rt::EventDispatcher* parentDispatcher() const override { return m_parent; }

private:
    // Not owned: the chain vector keeps all the nodes alive while events are sent.
    ChainNode* m_parent;
};

// A bubbling event sent from the leaf of a 10-deep chain, one listener per level.
void bubblingDispatchThroughTenLevels(benchmark::State& state)
{
    constexpr int depth = 10;
    std::vector<std::shared_ptr<ChainNode>> chain;
    rt::SubscriptionBag bag;
    std::uint64_t calls = 0;
    for (int i = 0; i < depth; ++i) {
        // Each new node has the one before it as parent, so the last one added is the leaf and the
        // first has none.
        chain.push_back(std::make_shared<ChainNode>(chain.empty() ? nullptr : chain.back().get()));
        bag += chain.back()->addEventListener("ping", [&calls](rt::Event&) { ++calls; });
    }
    ChainNode& leaf = *chain.back();
    for (auto _ : state) {
        rt::Event event("ping", { .bubbles = true });
        leaf.dispatchEvent(event);
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(static_cast<std::int64_t>(calls));
    state.counters["listener_calls_per_s"]
        = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
}
BENCHMARK(bubblingDispatchThroughTenLevels);

// 100,000 timers with scattered delays: schedule all, then fire all on the virtual clock.
void hundredThousandTimersInsertAndFire(benchmark::State& state)
{
    constexpr int count = 100'000;
    // The fixed seed gives every run the same delays, so results can be compared.
    std::mt19937 random(42);
    std::uniform_real_distribution<double> delay(0, 60'000);
    std::vector<double> delays(count);
    for (double& d : delays)
        d = delay(random);
    for (auto _ : state) {
        rt::VirtualEventLoop loop;
        // The subscriptions are held past advance(). Dropping them at the end of the iteration is
        // part of the measured time.
        std::vector<rt::Subscription> timers;
        timers.reserve(count);
        int fired = 0;
        for (double d : delays)
            timers.push_back(loop.setTimeout(d, [&fired] { ++fired; }));
        // The delays are below 60'000, so one step to 60'001 passes them all.
        loop.advance(60'001);
        if (fired != count)
            state.SkipWithError("not every timer fired");
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(hundredThousandTimersInsertAndFire)->Unit(benchmark::kMillisecond);

}
