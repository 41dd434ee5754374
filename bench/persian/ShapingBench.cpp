/*
 * Compares the throughput of the app's shaper with that of FriBidi over the same lines of Persian
 * words, and adds a third run of the shaper on UTF-8 input. All three take their lines from
 * corpus(), which reads the word list once and keeps the result. Each reports its rate against the
 * same UTF-8 byte count, so the figures compare directly even though two of them work on decoded
 * text.
 */
#include "platform/core/Utf8.h"
#include "src/persian/Unicode.h"
#include "tests/persian/support/FribidiReference.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>

namespace {

constexpr char const* wordListPath = "/usr/share/hunspell/fa_IR.dic";
constexpr size_t corpusBytes = 1 << 20;

struct Corpus {
    std::vector<std::u32string> lines;
    // Size of the lines as UTF-8, with one byte more for each line's end, although the lines
    // themselves are held decoded.
    size_t bytes { 0 };
};

// The Persian word list joined into lines of 8 to 15 words, about 1 MB of UTF-8 text in all.
Corpus const& corpus()
{
    // Built on the first call and shared by every later one. Callers ask for it before their timed
    // loop, which keeps file reading out of the figures.
    static const Corpus built = [] {
        Corpus corpus;
        std::ifstream file(wordListPath);
        std::string word;
        // The first line of a Hunspell .dic file holds the word count, so it is read and dropped.
        std::getline(file, word);
        std::mt19937 random(8);
        std::uniform_int_distribution<int> wordsPerLine(8, 15);
        while (corpus.bytes < corpusBytes) {
            std::string line;
            int count = wordsPerLine(random);
            for (int index = 0; index < count && std::getline(file, word); ++index)
                line += (index ? " " : "") + word;
            // An empty line means the list has run out or could not be opened. Without this break
            // the byte count would stop growing and the loop would never end. The corpus is then
            // shorter than 1 MB, or empty.
            if (line.empty())
                break;
            corpus.bytes += line.size() + 1;
            corpus.lines.push_back(rt::Utf8::decode(line));
        }
        return corpus;
    }();
    return built;
}

void shapeWithUnicode(benchmark::State& state)
{
    Corpus const& lines = corpus();
    app::Unicode shaper;
    for (auto _ : state) {
        for (std::u32string const& line : lines.lines)
            benchmark::DoNotOptimize(shaper.toUnicode(line));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * lines.bytes));
}

void shapeWithFribidi(benchmark::State& state)
{
    Corpus const& lines = corpus();
    FribidiReference fribidi;
    for (auto _ : state) {
        for (std::u32string const& line : lines.lines)
            benchmark::DoNotOptimize(fribidi.shape(line));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * lines.bytes));
}

// The app's own entry: UTF-8 in and out, decoding and encoding included.
void shapeUtf8WithUnicode(benchmark::State& state)
{
    Corpus const& lines = corpus();
    std::vector<std::string> utf8;
    // Encoded ahead of the loop, so the timed part covers only the shaper's own conversions.
    for (std::u32string const& line : lines.lines)
        utf8.push_back(rt::Utf8::encode(line));
    app::Unicode shaper;
    for (auto _ : state) {
        for (std::string const& line : utf8)
            benchmark::DoNotOptimize(shaper.toUnicode(line));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * lines.bytes));
}

}

BENCHMARK(shapeWithUnicode)->Unit(benchmark::kMillisecond);
BENCHMARK(shapeWithFribidi)->Unit(benchmark::kMillisecond);
BENCHMARK(shapeUtf8WithUnicode)->Unit(benchmark::kMillisecond);
