// JSON of about 1 MB shaped to hurt a parser: many keys in one object, many broken strings,
// many numbers out of range. Each should read in well under 50 ms.
#include "platform/core/Value.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::size_t megabyte = 1 << 20;

std::string manyKeys()
{
    std::string json = "{";
    for (int i = 0; json.size() < megabyte; ++i)
        json += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    return json + "}";
}

std::string manyLoneSurrogatesAndBadBytes()
{
    std::string json = "[\"";
    while (json.size() < megabyte)
        json += "\\uD800x\xFF";
    return json + "\"]";
}

std::string manyHugeNumbers()
{
    std::string json = "[1e400";
    while (json.size() < megabyte)
        json += ",-1e400";
    return json + "]";
}

template <std::string (*Make)()> void readJson(benchmark::State& state)
{
    const std::string json = Make();
    for (auto _ : state)
        benchmark::DoNotOptimize(rt::Value::fromJson(json));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}

}

BENCHMARK(readJson<manyKeys>)->Name("FromJson/1MB/manyKeys")->Unit(benchmark::kMillisecond);
BENCHMARK(readJson<manyLoneSurrogatesAndBadBytes>)
    ->Name("FromJson/1MB/loneSurrogatesAndBadBytes")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(readJson<manyHugeNumbers>)->Name("FromJson/1MB/hugeNumbers")->Unit(benchmark::kMillisecond);
