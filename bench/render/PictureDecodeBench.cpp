// Decoding a listing photo: in one go, and a band a frame as pictures decode on the loop.
#include "platform/core/VirtualEventLoop.h"
#include "platform/render/PictureDecoder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The 800 by 600 sample photo, as a list row shows it (224 by 168, decoded at half size) or whole.
std::vector<std::uint8_t> samplePhoto()
{
    std::ifstream file(
        std::filesystem::path(ZORV_SOURCE_ROOT) / "Data/photos/sample-1-upright.jpg", std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

rt::PictureSize cover(benchmark::State const& state)
{
    return { static_cast<int>(state.range(0)), static_cast<int>(state.range(1)) };
}

void BM_JpegDecodeInOneGo(benchmark::State& state)
{
    auto const bytes = samplePhoto();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            rt::BitmapCodec::decode(bytes, rt::BitmapCodec::s_bitmapLimits, cover(state)));
}
BENCHMARK(BM_JpegDecodeInOneGo)->Args({ 224, 168 })->Args({ 0, 0 })->Unit(benchmark::kMicrosecond);

// Each turn and frame of one picture's decoding timed apart: the first (header, set-up and a
// band) and the slowest band after it.
void BM_JpegDecodeABandAFrame(benchmark::State& state)
{
    auto const bytes = samplePhoto();
    rt::VirtualEventLoop loop;
    double firstMs = 0;
    double slowestMs = 0;
    double frames = 0;
    using Clock = std::chrono::steady_clock;
    auto const millisecondsSince = [](Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        bool done = false;
        auto request = rt::PictureDecoder::decode(
            loop, bytes, [&done](auto picture) { done = picture != nullptr; },
            rt::BitmapCodec::s_bitmapLimits, cover(state));
        auto start = Clock::now();
        loop.runUntilIdle();
        firstMs += millisecondsSince(start);
        while (!done) {
            start = Clock::now();
            loop.advanceTicks(1);
            slowestMs = std::max(slowestMs, millisecondsSince(start));
            ++frames;
        }
    }
    auto const runs = static_cast<double>(state.iterations());
    state.counters["first_turn_ms"] = firstMs / runs;
    state.counters["band_ms_slowest"] = slowestMs;
    state.counters["frames"] = frames / runs;
}
BENCHMARK(BM_JpegDecodeABandAFrame)->Args({ 224, 168 })->Args({ 0, 0 })->Unit(benchmark::kMicrosecond);

}
