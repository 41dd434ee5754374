/*
 * Measures the map page in the real web engine: how soon it draws and shows its markers, how much
 * memory the engine's processes take, and how much CPU a frame costs with the map still or
 * dragged. MapRun hosts the app on a real event loop, so every wait is a pump() that turns this
 * loop until a condition holds. A map lives from setup() to hide(), and view() gives the engine's
 * view in between. Memory and CPU are read from /proc for the processes that webEngineProcesses()
 * lists, since the engine works outside this process.
 */
#include "src/client/map/AddMarker.h"
#include "src/client/map/MapEvent.h"
#include "src/client/map/Marker.h"
#include "src/host/AppContext.h"
#include "src/shell/contents/Contents.h"

#include "platform/backend/sdl/SdlDevice.h"
#include "platform/backend/sdl/WpeWebView.h"
#include "platform/core/RealEventLoop.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/support/WebEngineProcesses.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

using namespace app;

// The limit of each single wait in pump(), not of a whole benchmark.
constexpr double limitMs = 30000;

// Resident memory of the engine's processes this process started, in megabytes.
double engineResidentMegabytes()
{
    double kilobytes = 0;
    // Adds up the processes' own figures: a line "VmRSS:   51200 kB" adds 51200, which is 50 MB.
    // Pages shared by several processes are counted once for each. A process that ended after it
    // was listed has no file to read and adds nothing.
    for (int pid : rt::test::webEngineProcesses()) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.starts_with("VmRSS:"))
                kilobytes += std::stod(line.substr(6));
        }
    }
    return kilobytes / 1024;
}

// CPU time of this process and of the engine's processes it started, in milliseconds.
double cpuMilliseconds()
{
    timespec own {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &own);
    double total = own.tv_sec * 1e3 + own.tv_nsec / 1e6;
    auto const ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    for (int pid : rt::test::webEngineProcesses()) {
        int file = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
        // The process may have ended between the listing and the open.
        if (file < 0)
            continue;
        std::string text(4096, '\0');
        auto count = read(file, text.data(), text.size());
        close(file);
        text.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
        // utime and stime are fields 14 and 15; the name (field 2) ends at the last ')'.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string skipped;
        // The stream begins at field 3, the state, so eleven words are passed over before utime.
        // Searching for the last ')' matters because a name may hold spaces or brackets itself, as
        // in "42 (Web Content) S 1".
        for (int field = 3; field < 14; ++field)
            fields >> skipped;
        double user = 0;
        double system = 0;
        fields >> user >> system;
        // Both are in clock ticks: at 100 ticks a second, 250 ticks are 2500 ms.
        total += (user + system) * 1e3 / ticks;
    }
    return total;
}

// The app over the desktop device with the real engine; the map page on a 480 by 800 screen.
class MapRun {
public:
    MapRun()
    {
        m_context.emplace(AppContextSetup { .loop = m_loop,
            .device = m_device,
            .stage = m_stage,
            .folders = { .application = ZORV_SOURCE_ROOT,
                .storage = m_folder.path() / "storage",
                .documents = m_folder.path() / "documents",
                .temporaryBase = m_folder.path() / "temporary" },
            .storesFolder = m_folder.path() / "stores" });
        // No tile address: nothing leaves the machine and the map is plain.
        Contents::setUp({});
        m_target = std::make_shared<rt::Sprite>();
        m_stage->addChild(m_target);
    }
    // The map is hidden and its engine processes are waited for while the context and the loop
    // still work.
    ~MapRun()
    {
        hide();
        m_context.reset();
    }

    // The condition is called again and again while the loop turns, so it has to be cheap to
    // repeat. A condition that does not hold within limitMs ends the benchmark with an exception.
    void pump(std::function<bool()> const& done)
    {
        if (!rt::test::pumpUntil(m_loop, done, limitMs))
            throw std::runtime_error("the map page did not get there in time");
    }
    void frames(std::uint64_t count)
    {
        // Counts from the present frame and compares with >=, so a turn that passes more than one
        // frame still ends the wait.
        auto const end = m_loop.frameCount() + count;
        pump([this, end] { return m_loop.frameCount() >= end; });
    }

    // Shows three markers around the city. The flag picks one of two opposite modes: false shows
    // all the markers, true sets markerAndPanTo instead. The number of markers here and the "3" in
    // markersShown() have to change together.
    void setup(bool markerAndPanTo)
    {
        m_map = std::make_shared<AddMarker>(std::vector<std::shared_ptr<Marker>> {
            std::make_shared<Marker>(35.70, 51.35, "1200", "ونک", "آپارتمان"),
            std::make_shared<Marker>(35.74, 51.42, "1201", "تجریش", "ویلا"),
            std::make_shared<Marker>(35.68, 51.45, "1202") });
        DisplayMapWindow options;
        options.area = rt::Rectangle { 0, 0, 480, 800 };
        options.showAllMarker = !markerAndPanTo;
        options.markerAndPanTo = markerAndPanTo;
        options.defaultZoom = 12;
        m_map->setup(*m_target, options);
    }
    // Null before setup(), after hide(), while the map has no stage yet, or if that stage is not
    // the WPE view. Waits therefore test view() before they use it.
    rt::WpeWebView* view() const
    {
        return m_map && m_map->mapStage() ? dynamic_cast<rt::WpeWebView*>(m_map->mapStage().get()) : nullptr;
    }
    // Asks the page itself how many marker icons it holds. The answer comes through a callback on
    // the loop, so this pumps until it is there, even when called from within another pump(). A
    // failed script reads as "", which is not "3", and the caller's wait simply asks again. It
    // needs a view that exists.
    bool markersShown()
    {
        std::optional<std::string> answer;
        auto call = view()->evaluateScript("document.querySelectorAll('.leaflet-marker-icon').length",
            [&answer](rt::WebView::ScriptResult const& result) { answer = result.valueOr(""); });
        pump([&answer] { return answer.has_value(); });
        return answer == "3";
    }
    // Returns once the engine's processes are gone, so the next setup() has to start them again
    // and is measured from cold. It may be called twice: without a map it just waits for the
    // processes.
    void hide()
    {
        if (m_map)
            m_map->hideMap();
        m_map.reset();
        pump([] { return rt::test::webEngineProcesses().empty(); });
    }

    // The first member, since the device, the stage and the context all use it; it is destroyed
    // after them.
    rt::RealEventLoop m_loop;

private:
    rt::test::TemporaryFolder m_folder;
    rt::SdlDevice m_device { m_loop, rt::DeviceProfile::named("desktop").value(),
        rt::ApplicationDescriptor::parse("<application><id>a.b</id></application>").value(), ZORV_SOURCE_ROOT,
        {} };
    std::shared_ptr<rt::Stage> m_stage
        = std::make_shared<rt::Stage>(m_loop, rt::Size { 480, 800 }, rt::Size { 480, 800 });
    std::optional<AppContext> m_context;
    std::shared_ptr<rt::Sprite> m_target;
    std::shared_ptr<AddMarker> m_map;
};

// From setup to the engine's first frame of the page (engine processes started on the way),
// and to the first frame after the page shows its markers.
void BM_MapFirstFrameAfterSetup(benchmark::State& state)
{
    MapRun run;
    double markersMs = 0;
    double engineMb = 0;
    for (auto _ : state) {
        auto const start = std::chrono::steady_clock::now();
        run.setup(false);
        run.pump([&run] { return run.view() && run.view()->drawnFrames() > 0; });
        auto const first = std::chrono::steady_clock::now();
        run.pump([&run] { return run.markersShown(); });
        // A frame drawn before the markers were found may not show them yet, so the count is taken
        // now and a later frame is awaited.
        auto const frames = run.view()->drawnFrames();
        run.pump([&run, frames] { return run.view()->drawnFrames() > frames; });
        markersMs
            += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The largest of the iterations is kept, read while the page is still shown.
        engineMb = std::max(engineMb, engineResidentMegabytes());
        // The reported time ends at the first frame; the wait for the markers goes into
        // markers_shown_ms alone.
        state.SetIterationTime(std::chrono::duration<double>(first - start).count());
        state.PauseTiming();
        run.hide();
        state.ResumeTiming();
    }
    state.counters["markers_shown_ms"] = markersMs / static_cast<double>(state.iterations());
    // The web engine's own processes with the map page shown (the app's process apart).
    state.counters["engine_resident_mb"] = engineMb;
}
BENCHMARK(BM_MapFirstFrameAfterSetup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// CPU over all processes per frame of our loop, the map standing still or dragged 2 pixels a
// frame back and forth; engine_frames is the share of our frames the engine drew.
void mapCpuPerFrame(benchmark::State& state, bool panning)
{
    MapRun run;
    run.setup(panning);
    run.pump([&run] { return run.view() && run.markersShown(); });
    // Lets the page settle for 60 frames, so the end of its loading is not counted as the cost of
    // a frame.
    run.frames(60);
    constexpr std::uint64_t framesPerIteration = 120;
    double cpu = 0;
    double engineFrames = 0;
    int x = 240;
    int direction = -2;
    if (panning) {
        // Held for the whole run: a drag's end reports, and the report reloads the page.
        run.view()->sendPointer(rt::PointerAction::Move, x, 400);
        run.view()->sendPointer(rt::PointerAction::Press, x, 400);
    }
    for (auto _ : state) {
        auto const cpuBefore = cpuMilliseconds();
        auto const drawnBefore = run.view()->drawnFrames();
        auto const start = std::chrono::steady_clock::now();
        for (std::uint64_t frame = 0; frame < framesPerIteration; ++frame) {
            if (panning) {
                // x starts at 240 and goes down by 2 to 138. There the sign flips and the next
                // move is back to 140, then up to 342, where it flips again. x and the direction
                // carry over between iterations, so the drag has no jump.
                if (x < 140 || x > 340)
                    direction = -direction;
                x += direction;
                run.view()->sendPointer(rt::PointerAction::Move, x, 400);
            }
            // One frame at a time, so that each frame gets exactly one pointer move.
            run.frames(1);
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        cpu += cpuMilliseconds() - cpuBefore;
        // If the engine drew 90 times during 120 of our frames, the share is 0.75.
        engineFrames += static_cast<double>(run.view()->drawnFrames() - drawnBefore);
    }
    auto const frames = static_cast<double>(state.iterations() * framesPerIteration);
    state.counters["cpu_ms_per_frame"] = cpu / frames;
    state.counters["engine_frames_share"] = engineFrames / frames;
}

void BM_MapIdleCpuPerFrame(benchmark::State& state) { mapCpuPerFrame(state, false); }
void BM_MapPanningCpuPerFrame(benchmark::State& state) { mapCpuPerFrame(state, true); }
BENCHMARK(BM_MapIdleCpuPerFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MapPanningCpuPerFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}
