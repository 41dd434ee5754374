/*
 * Times the shaping and line breaking of one long Persian description into a multiline,
 * right-aligned field of width 600. The text is built once, before the timed loop, and one shaper
 * and one field serve all passes, so each pass replaces what the last one set.
 */
#include "platform/core/Utf8.h"
#include "platform/display/TextField.h"
#include "src/persian/Unicode.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// A listing description of 5,000 characters in paragraphs of about 600.
std::string listingDescription()
{
    char const* const words[] = { "آپارتمان", "120", "متری،", "طبقه", "3", "از", "5،", "نوساز", "و", "روشن.",
        "قیمت", "25,000,000", "تومان", "دارای", "پارکینگ", "انباری", "آشپزخانه", "اپن", "کابینت", "تلفن:" };
    std::mt19937 random(11);
    std::uniform_int_distribution<size_t> pick(0, std::size(words) - 1);
    std::u32string text;
    size_t paragraph = 0;
    while (text.size() < 5000) {
        // Characters are counted from the last newline, and a paragraph ends at the first word
        // boundary past 600, where the newline takes the place of the space.
        if (text.size() - paragraph > 600) {
            text += U'\n';
            paragraph = text.size();
        } else if (!text.empty()) {
            text += U' ';
        }
        text += rt::Utf8::decode(words[pick(random)]);
    }
    // The last word can run past 5000. Cutting while the text is still code points keeps the UTF-8
    // whole.
    text.resize(5000);
    return rt::Utf8::encode(text);
}

void shapeAndBreakDescriptionIntoField(benchmark::State& state)
{
    std::string text = listingDescription();
    app::Unicode shaper;
    rt::TextField field;
    field.setFieldWidth(600);
    field.setMultiline(true);
    field.setDefaultTextFormat({ .size = 14, .align = rt::TextAlign::Right });
    for (auto _ : state) {
        shaper.HTMLfastUnicodeOnLines(field, text);
        benchmark::DoNotOptimize(field.length());
    }
    state.counters["lines"] = static_cast<double>(field.numLines());
}

}

BENCHMARK(shapeAndBreakDescriptionIntoField)->Unit(benchmark::kMicrosecond);
