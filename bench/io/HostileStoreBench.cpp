// A store file of about 1 MB holding one object of many keys: reading and writing stay linear.
#include "platform/core/Value.h"
#include "platform/io/StoreFormat.h"

#include <benchmark/benchmark.h>

namespace {

// Keys key0 to key99999, each with its own number. The loop runs until the object holds 100,000
// values, and since no key repeats that takes 100,000 rounds.
rt::ValueObject manyKeys()
{
    rt::ValueObject values;
    for (int i = 0; values.size() < 100'000; ++i)
        values.set("key" + std::to_string(i), rt::Value(double(i)));
    return values;
}

void decodeManyKeys(benchmark::State& state)
{
    // Encoded once outside the loop, so the decoding alone is timed.
    const std::string text = rt::StoreFormat::encode(manyKeys());
    for (auto _ : state)
        benchmark::DoNotOptimize(rt::StoreFormat::decode(text));
    state.SetLabel(std::to_string(text.size() / 1024) + " KB");
}

void encodeManyKeys(benchmark::State& state)
{
    // Built once as well; only turning it into text is measured.
    const rt::ValueObject values = manyKeys();
    for (auto _ : state)
        benchmark::DoNotOptimize(rt::StoreFormat::encode(values));
}

}

BENCHMARK(decodeManyKeys)->Name("StoreFormat/decode/100000keys")->Unit(benchmark::kMillisecond);
BENCHMARK(encodeManyKeys)->Name("StoreFormat/encode/100000keys")->Unit(benchmark::kMillisecond);
