// Scrolling the lazy list on a phone screen: 1,000 listing rows with pictures at 1080 by 1920.
#include "src/host/AppContext.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/contents/LinkItem.h"
#include "src/shell/support/ShellRegistrations.h"
#include "src/toolkit/ScrollKivra.h"

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// Emptied before use, so that stores and files left by an earlier run cannot affect this one.
std::filesystem::path scratch()
{
    auto folder = std::filesystem::temp_directory_path() / "zorv-list-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The time this thread has run, which leaves out the stretches the machine gave to others.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The time below which `share` of the sorted times lie.
double timeAtShare(std::vector<double> const& sorted, double share)
{
    // The index is rounded down: with 3000 times, a share of 0.99 gives 0.99 * 2999 = 2969.01, so
    // element 2969. The list must be sorted and not empty, as size() - 1 would wrap round at zero.
    return sorted[static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1))];
}

// One frame (the tick with whatever the loop runs in it, then the drawing of the screen as the
// device draws it, without the headless backend's copy for its overlays) of a list scrolled 30
// units a frame, from its top to its end and back to the top.
void BM_ScrollThousandListingRowsAt1080x1920(benchmark::State& state)
{
    rt::TraceCapture quiet;
    auto backend = rt::HeadlessBackend::create({ .profileName = "android",
                                                   .appFolder = ZORV_SOURCE_ROOT,
                                                   .design = { 768, 1024 },
                                                   .screen = rt::Size { 1080, 1920 } })
                       .value();
    auto folder = scratch();
    std::optional<app::AppContext> context;
    context.emplace(app::AppContextSetup { .loop = backend->loop(),
        .device = backend->device(),
        .stage = backend->sharedStage(),
        .folders = { .application = ZORV_SOURCE_ROOT,
            .storage = folder / "storage",
            .documents = folder / "documents",
            .temporaryBase = folder / "temporary" },
        .storesFolder = folder / "stores" });
    app::addShellClasses(rt::ClassRegistry::shared());
    auto library
        = rt::ArtworkLibrary::load(std::filesystem::path(ZORV_SOURCE_ROOT) / "Data/artwork/lists.xml")
              .value();
    auto list = library->placeAs<app::DynamicLinks>("SampleList");

    // The list covers the whole phone screen: 1080 / 768 pixels a unit, 1365 units high.
    double const visible = 1920 / (1080.0 / 768);
    // The 341.33 units by which the view exceeds the 1024 of the design are split evenly, so the
    // list starts at about -170.67.
    list->setY(-(visible - 1024) / 2);
    list->chageHeight(visible);
    backend->stage().addChild(list);
    char const* const places[] = { "سعادت آباد", "ونک", "پونک", "تجریش", "نارمک" };
    app::PageData page;
    // The ids run from 10000 to 10999 and the names vary in size and place, while the rows all
    // point to the same photo.
    for (int i = 0; i < 1000; ++i) {
        app::LinkData link;
        link.id = std::to_string(10'000 + i);
        link.name = "آپارتمان " + std::to_string(60 + i % 200) + " متری، " + places[i % 5];
        link.iconURL = "Data/photos/sample-1-upright.jpg";
        page.links1.push_back(std::move(link));
    }
    list->setUp(page);
    // The device's renderer keeps its frame buffer from frame to frame, draws as for a display,
    // shares the loop's picture turns, and draws the frames before the scrolling too.
    rt::Renderer renderer;
    renderer.setScalingBudget(rt::Renderer::displayScalingBudget);
    renderer.setCachesShapes(true);
    renderer.setPictureTurns(&backend->loop());
    auto& stage = backend->stage();
    // Sixty untimed frames let the list make its first rows and the renderer draw them, so
    // start-up work stays out of the measured times.
    for (int frame = 0; frame < 60; ++frame) {
        backend->loop().advanceTicks(1);
        benchmark::DoNotOptimize(renderer.renderFrame(stage, 1080, 1920, stage.screenMatrix()));
    }

    // Read after the warm-up, because front() needs at least one live row.
    double const rowStep = list->liveRows().front()->rowHeight() + app::DynamicLinks::deltaY;
    // The limit is the rows that cover two views, plus one. If a row step were 100 units, 2 *
    // 1365.33 / 100 = 27.3 would round up to 28 and allow 29 rows.
    auto const allowed = static_cast<std::size_t>(std::ceil(2 * visible / rowStep)) + 1;
    // The scroll position runs from 0 at the top down to this negative value, where the last row
    // meets the bottom of the view.
    double const end = -(rowStep * 1000 - visible);
    double y = 0;
    double direction = -1;
    std::size_t mostRows = 0;
    std::vector<double> frameTimes;
    std::vector<double> frameCpuTimes;
    double tickMs = 0;
    double drawMs = 0;
    double slowestTick = 0;
    double slowestDraw = 0;
    for (auto _ : state) {
        y += direction * 30;
        // y may overshoot either limit by up to one step; only the pose is clamped, and the turned
        // direction brings y back on the next frame. Coming up to the top, y goes 0, 30, 0, -30,
        // so the list stands at 0 for three frames before moving down.
        if (y < end || y > 0)
            direction = -direction;
        list->linkScroller()->setPose(NAN, std::clamp(y, end, 0.0));
        // The pose is set before either clock is read, so the frame times cover the tick and the
        // drawing, but not the call that moves the list.
        double const cpuStarted = threadCpuMs();
        auto const started = std::chrono::steady_clock::now();
        backend->loop().advanceTicks(1);
        auto const ticked = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(renderer.renderFrame(stage, 1080, 1920, stage.screenMatrix()));
        auto const drawn = std::chrono::steady_clock::now();
        // Processor time is read right after the drawing, before the sums and vectors below are
        // updated. Comparing it with the elapsed time shows whether a slow frame was work on this
        // thread or waiting.
        frameCpuTimes.push_back(threadCpuMs() - cpuStarted);
        double const tick = std::chrono::duration<double, std::milli>(ticked - started).count();
        double const draw = std::chrono::duration<double, std::milli>(drawn - ticked).count();
        tickMs += tick;
        drawMs += draw;
        slowestTick = std::max(slowestTick, tick);
        slowestDraw = std::max(slowestDraw, draw);
        frameTimes.push_back(std::chrono::duration<double, std::milli>(drawn - started).count());
        // Checked after each frame, so a brief excess of rows anywhere along the scroll is caught.
        mostRows = std::max(mostRows, list->liveRows().size());
    }
    state.counters["rows_most"] = static_cast<double>(mostRows);
    state.counters["rows_allowed"] = static_cast<double>(allowed);
    state.counters["rows_made"] = static_cast<double>(list->createdCount());
    // Sorting must come before timeAtShare and back(), which take the percentiles and the slowest
    // frame by position.
    std::sort(frameTimes.begin(), frameTimes.end());
    double const frameSum = std::accumulate(frameTimes.begin(), frameTimes.end(), 0.0);
    state.counters["frame_ms_mean"]
        = frameSum / static_cast<double>(std::max<std::size_t>(1, frameTimes.size()));
    state.counters["frame_ms_p50"] = timeAtShare(frameTimes, 0.5);
    state.counters["frame_ms_p99"] = timeAtShare(frameTimes, 0.99);
    state.counters["frame_ms_slowest"] = frameTimes.back();
    state.counters["frames_over_6ms"] = static_cast<double>(
        std::count_if(frameTimes.begin(), frameTimes.end(), [](double ms) { return ms >= 6; }));
    // Sorted apart from the elapsed times, so the same position in the two lists need not mean the
    // same frame.
    std::sort(frameCpuTimes.begin(), frameCpuTimes.end());
    state.counters["frame_cpu_ms_p99"] = timeAtShare(frameCpuTimes, 0.99);
    state.counters["frame_cpu_ms_slowest"] = frameCpuTimes.back();
    double const frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["tick_ms"] = benchmark::Counter(tickMs / frames);
    state.counters["draw_ms"] = benchmark::Counter(drawMs / frames);
    state.counters["tick_ms_slowest"] = slowestTick;
    state.counters["draw_ms_slowest"] = slowestDraw;
    // A list that keeps too many rows alive fails the benchmark, however fast its frames were.
    if (mostRows > allowed)
        state.SkipWithError("more rows exist than cover the view plus one screen");
    // The list leaves the stage and is released while the context and backend still exist; the
    // backend, declared before them, is destroyed later.
    backend->stage().removeChild(*list);
    list.reset();
    context.reset();
}
// The fixed count gives each run the same path, 3000 frames of 30 units, and the same number of
// samples behind its percentiles.
BENCHMARK(BM_ScrollThousandListingRowsAt1080x1920)->Unit(benchmark::kMillisecond)->Iterations(3000);

}
