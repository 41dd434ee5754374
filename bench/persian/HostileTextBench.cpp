// About 1 MB of text shaped to hurt the app's text helpers: many entities for the HTML
// character encoder, a long number split in groups of one, and a long run of floating
// characters for the shaper's smart mode. Each should take well under 50 ms.
#include "src/persian/SplitNumberRange.h"
#include "src/persian/StringFunctions.h"
#include "src/persian/Unicode.h"

#include "platform/core/Trace.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::size_t megabyte = 1 << 20;

std::string repeated(std::string_view piece)
{
    std::string text;
    while (text.size() < megabyte)
        text += piece;
    return text;
}

void htmlCharacterEncoderOnManyEntities(benchmark::State& state)
{
    const std::string text = repeated("&amp;&lt;x&nbsp;");
    rt::TraceCapture quiet;
    for (auto _ : state)
        benchmark::DoNotOptimize(app::StringFunctions::htmlCharacterEncoder(text));
}

void splitNumberRangeInGroupsOfOne(benchmark::State& state)
{
    const rt::Value digits(repeated("1234567890"));
    for (auto _ : state)
        benchmark::DoNotOptimize(app::SplitNumberRange::split(digits, 1, ",", app::SplitNumberRange::LEFT));
}

void smartModeOnALongFloatingRun(benchmark::State& state)
{
    const std::string text = repeated(" ") + "abc";
    app::Unicode::smartTextAlign = true;
    app::Unicode shaper;
    for (auto _ : state)
        benchmark::DoNotOptimize(shaper.toUnicode(std::string_view(text)));
    app::Unicode::smartTextAlign = false;
}

}

BENCHMARK(htmlCharacterEncoderOnManyEntities)
    ->Name("HtmlCharacterEncoder/1MB/entities")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(splitNumberRangeInGroupsOfOne)
    ->Name("SplitNumberRange/1MB/groupsOfOne")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(smartModeOnALongFloatingRun)
    ->Name("Unicode/smartMode/1MB/floatingRun")
    ->Unit(benchmark::kMillisecond);
