/*
 * Times the same generated JSON answer twice, once parsed into a generic nlohmann DOM and once
 * bound to typed records, so the two throughputs can be compared.
 */
#include "src/client/webservice/types/GetListFileContentResult.h"
#include "src/toolkit/JSONParser.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

// A search answer of 10,000 listing summaries, about 5 MB.
std::string const& listingAnswer()
{
    // Built on the first call and kept. Both benchmarks call this ahead of their loops, so
    // generating the text is not timed.
    static std::string const text = [] {
        std::string json = "[";
        std::string const pathTail(330, 'p');
        for (int row = 0; row < 10000; ++row) {
            if (row > 0)
                json += ',';
            std::string const id = std::to_string(100000 + row);
            // Row 401, for example, gets IdCase 100401, Metraj 60 + 1 = 61, Price2 2000000, Floor
            // 5 and CountBed 1. In the raw string \/ stays an escape in the JSON, so the parser
            // has to undo it.
            json += R"({"IdCase":)" + id + R"(,"Picture1":"http:\/\/files.example.ir\/images\/cases\/)" + id
                + "/" + pathTail + R"(.jpg","Metraj":)" + std::to_string(60 + row % 400) + R"(,"Price1":)"
                + std::to_string(1500000000LL + row * 1000LL) + R"(,"Price2":)"
                + std::to_string(row % 7 * 1000000) + R"(,"Floor":)" + std::to_string(row % 12)
                + R"(,"CountBed":)" + std::to_string(row % 5)
                + R"(,"Parking":"true","Elevator":"false","Storage":"true"})";
        }
        return json + "]";
    }();
    return text;
}

void parseIntoDom(benchmark::State& state)
{
    auto const& text = listingAnswer();
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(parseIntoDom)->Unit(benchmark::kMillisecond);

void bindListingRows(benchmark::State& state)
{
    auto const& text = listingAnswer();
    // Declared outside the loop, so each pass binds into the vector the last one left; the rows
    // counter shows its final size.
    std::vector<std::shared_ptr<app::GetListFileContentResult>> rows;
    for (auto _ : state) {
        app::JSONParser::parse(text, rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(bindListingRows)->Unit(benchmark::kMillisecond);

}
