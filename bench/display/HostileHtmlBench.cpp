// About 1 MB of HTML shaped to hurt the reader: many "&" without ";", many "<a" that never
// close, many tags left open (and closers of tags that are not open).
#include "platform/display/HtmlText.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::size_t megabyte = 1 << 20;

std::string repeated(std::string_view piece)
{
    std::string html;
    while (html.size() < megabyte)
        html += piece;
    return html;
}

std::string manyAmpersands() { return repeated("&x "); }
std::string manyUnclosedAnchors() { return repeated("<a x"); }
std::string manyOpenTags() { return repeated("<b><i>x"); }
std::string manyStrayClosers() { return "<b>" + repeated("<i></u>"); }

template <std::string (*Make)()> void readHtml(benchmark::State& state)
{
    const std::string html = Make();
    for (auto _ : state)
        benchmark::DoNotOptimize(rt::HtmlText::parse(html, rt::TextFormat::defaults()));
}

}

BENCHMARK(readHtml<manyAmpersands>)->Name("HtmlText/1MB/ampersands")->Unit(benchmark::kMillisecond);
BENCHMARK(readHtml<manyUnclosedAnchors>)->Name("HtmlText/1MB/unclosedAnchors")->Unit(benchmark::kMillisecond);
BENCHMARK(readHtml<manyOpenTags>)->Name("HtmlText/1MB/openTags")->Unit(benchmark::kMillisecond);
BENCHMARK(readHtml<manyStrayClosers>)->Name("HtmlText/1MB/strayClosers")->Unit(benchmark::kMillisecond);
