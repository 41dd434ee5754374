/*
 * Measures how fast FfmpegVideoFile opens a clip, decodes it and converts its pictures to ARGB.
 * video720p() writes the clip on its first call and hands later callers the same path, so it is
 * encoded once per process. decode720p opens that file anew in each iteration, asks for its 48
 * pictures in time order and reports pictures per second.
 */
#include "platform/backend/shared/FfmpegVideoFile.h"
#include "tools/media/VideoMaker.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

constexpr int frameCount = 48;

// A 720p clip with moving bands, so every picture differs from the last.
std::filesystem::path const& video720p()
{
    static const std::filesystem::path file = [] {
        // The process id in the name keeps two benchmark processes running at once from writing
        // the same file.
        auto path = std::filesystem::temp_directory_path()
            / ("zorv-bench-720p-" + std::to_string(getpid()) + ".mp4");
        auto failure = media::writeVideo(path,
            { .width = 1280, .height = 720, .framesPerSecond = 24, .frameCount = frameCount },
            [](int index, std::span<std::uint32_t> pixels) {
                for (int y = 0; y < 720; ++y)
                    for (int x = 0; x < 1280; ++x) {
                        // Each picture shifts the diagonal bands by 16 pixels, two steps of the
                        // colour. Pixel (8, 0) of picture 1 gives (8 + 0 + 16) / 8 = 3, so red is
                        // 3, green 252 and blue 0: 0xFF03FC00.
                        auto band = static_cast<std::uint32_t>((x + y + index * 16) / 8) & 0xFF;
                        pixels[static_cast<std::size_t>(y) * 1280 + x] = 0xFF000000u | band << 16
                            | (255 - band) << 8 | static_cast<std::uint32_t>(y & 0xFF);
                    }
            });
        if (failure)
            std::abort();
        std::atexit([] { std::filesystem::remove(video720p()); });
        return path;
    }();
    return file;
}

// Decodes every picture of the clip on one thread and converts it to the stage's ARGB at 720p.
void decode720p(benchmark::State& state)
{
    std::vector<std::uint32_t> pixels(1280 * 720);
    std::uint64_t pictures = 0;
    for (auto _ : state) {
        auto video = rt::FfmpegVideoFile::open(video720p());
        if (!video)
            state.SkipWithError(video.error().c_str());
        auto& file = *video.value();
        for (int index = 0; index < frameCount; ++index) {
            // The times run forward from 0 to 47 / 24 = 1.96 s, one picture apart at the clip's 24
            // a second.
            file.showTime(index / 24.0);
            file.draw(pixels, 1280, 720);
        }
        pictures += file.picturesDecoded();
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["frames_per_second"]
        = benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate);
}
BENCHMARK(decode720p)->Unit(benchmark::kMillisecond);

}
