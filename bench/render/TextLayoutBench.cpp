/*
 * Times laying out one fixed styled text of mixed scripts in a width of 300, with and without word
 * wrap; the fonts and text are prepared before the loop.
 */
#include "platform/display/FontSet.h"
#include "platform/display/TextLayout.h"

#include <benchmark/benchmark.h>

namespace {

// A thousand characters of mixed presentation forms, Latin and digits, with spaces.
rt::StyledText thousandCharacters()
{
    std::u32string text;
    const std::u32string words[] = { U"\uFEE1\uFEFC\uFEB3", U"\uFB90\uFEE4\uFEEA", U"house",
        U"\u06F1\u06F2\u06F3", U"\uFEAD\uFEEE\uFEDF" };
    for (std::size_t i = 0; text.size() < 1000; ++i) {
        text += words[i % 5];
        text += U' ';
    }
    // The loop stops past the limit: 45 rounds of 22 characters make 990, three more words reach
    // 1004, and the cut leaves "ho" of the last.
    text.resize(1000);
    rt::StyledText styled;
    styled.append(text, rt::TextFormat::defaults());
    return styled;
}

void layOutThousandCharacters(benchmark::State& state)
{
    auto fonts = rt::FontSet::standard();
    rt::StyledText text = thousandCharacters();
    bool wrap = state.range(0) != 0;
    for (auto _ : state) {
        auto layout = rt::TextLayout::compute(text, { .width = 300, .wordWrap = wrap }, *fonts);
        benchmark::DoNotOptimize(layout.textHeight());
    }
}

}

BENCHMARK(layOutThousandCharacters)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
