// About 1 MB of JSON objects with many keys bound by the app's binder: one record, and a list
// of records read straight onto a typed vector. Each should take well under 50 ms.
#include "src/client/webservice/types/GetListFileContentResult.h"
#include "src/toolkit/JSONParser.h"

#include "platform/core/Trace.h"

#include <benchmark/benchmark.h>

namespace {

std::string manyKeys()
{
    std::string json = "{";
    for (int i = 0; json.size() < (1 << 20); ++i)
        json += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    return json + ",\"IdCase\":7}";
}

void bindOneRecordOfManyKeys(benchmark::State& state)
{
    const std::string json = manyKeys();
    rt::TraceCapture quiet;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            app::JSONParser::parse(json, std::make_shared<app::GetListFileContentResult>()));
}

void bindAListElementOfManyKeys(benchmark::State& state)
{
    const std::string json = "[" + manyKeys() + "]";
    rt::TraceCapture quiet;
    for (auto _ : state) {
        std::vector<std::shared_ptr<app::GetListFileContentResult>> list;
        benchmark::DoNotOptimize(app::JSONParser::parse(json, list));
    }
}

}

BENCHMARK(bindOneRecordOfManyKeys)->Name("JSONParser/1MB/oneRecordManyKeys")->Unit(benchmark::kMillisecond);
BENCHMARK(bindAListElementOfManyKeys)
    ->Name("JSONParser/1MB/listElementManyKeys")
    ->Unit(benchmark::kMillisecond);
