// Start-up and page switching of the whole app on the headless backend.
#include "src/host/AppContext.h"
#include "src/shell/appManager/App.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/support/MainLayout.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Trace.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

std::filesystem::path scratch(std::string const& name)
{
    auto folder = std::filesystem::temp_directory_path() / ("zorv-shell-bench-" + name);
    std::filesystem::create_directories(folder);
    return folder;
}

// The app on a headless backend over the source tree's Data folder.
struct Run {
    explicit Run(rt::Size screen)
        : backend(rt::HeadlessBackend::create({ .profileName = "android",
                                                  .appFolder = ZORV_SOURCE_ROOT,
                                                  .design = { 768, 1024 },
                                                  .screen = screen })
                      .value())
    {
        auto folder = scratch("run");
        context.emplace(app::AppContextSetup { .loop = backend->loop(),
            .device = backend->device(),
            .stage = backend->sharedStage(),
            .folders = { .application = ZORV_SOURCE_ROOT,
                .storage = folder / "storage",
                .documents = folder / "documents",
                .temporaryBase = folder / "temporary" },
            .storesFolder = folder / "stores" });
        shell = app::MainLayout::start().value();
    }
    ~Run()
    {
        backend->stage().removeChild(*shell);
        shell.reset();
        context.reset();
    }
    void untilHome()
    {
        backend->runTicksUntil([this] { return shell->appIsReady(); }, 600);
    }
    void navigate(std::string const& id)
    {
        app::LinkData link;
        link.id = id;
        link.level = 1;
        app::AppEventContent event(link);
        shell->pageManagerObject()->dispatchEvent(event);
    }

    std::unique_ptr<rt::HeadlessBackend> backend;
    std::optional<app::AppContext> context;
    std::shared_ptr<app::App> shell;
};

// Everything the host does from nothing to the first drawn frame of the home page: the
// backend, the context, the layout, the shell with its data files, the intro and one render.
void BM_ColdStartToHomeFrame(benchmark::State& state)
{
    rt::TraceCapture quiet;
    for (auto _ : state) {
        Run run({ 1080, 1920 });
        run.untilHome();
        benchmark::DoNotOptimize(run.backend->screenFrame());
    }
}
BENCHMARK(BM_ColdStartToHomeFrame)->Unit(benchmark::kMillisecond);

// The host program as a new process: start, intro, home page, the frame written as PNG.
void BM_HostProcessToHomeFrame(benchmark::State& state)
{
    auto out = (scratch("process") / "home.png").string();
    std::string program = ZORV_HOST_PROGRAM;
    for (auto _ : state) {
        char const* argv[] = { program.c_str(), "--headless", "--ticks", "0", "--out", out.c_str(), nullptr };
        pid_t child = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&child, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("cannot start the host program");
            break;
        }
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the host program failed");
            break;
        }
    }
}
BENCHMARK(BM_HostProcessToHomeFrame)->Unit(benchmark::kMillisecond);

// One frame of the page switch at 1080 by 1920: a tick (the main animation, the page and title
// areas step) and the drawing of the screen. After one switch each way to warm the caches, the
// slowest frame is reported as max_ms.
void BM_PageSwitchFrame(benchmark::State& state)
{
    rt::TraceCapture quiet;
    Run run({ 1080, 1920 });
    run.untilHome();
    run.backend->runTicks(30);
    for (auto const* page : { "page_1", "page_2" }) {
        run.navigate(page);
        for (int frame = 0; frame < 16; ++frame) {
            run.backend->runTicks(1);
            benchmark::DoNotOptimize(run.backend->screenFrame());
        }
    }
    bool toFirst = true;
    int frameInSwitch = 0;
    double slowest = 0;
    for (auto _ : state) {
        if (frameInSwitch == 0)
            run.navigate(toFirst ? "page_1" : "page_2");
        auto start = std::chrono::steady_clock::now();
        run.backend->runTicks(1);
        benchmark::DoNotOptimize(run.backend->screenFrame());
        slowest = std::max(slowest,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (++frameInSwitch == 16) {
            frameInSwitch = 0;
            toFirst = !toFirst;
        }
    }
    state.counters["max_ms"] = slowest;
}
BENCHMARK(BM_PageSwitchFrame)->Unit(benchmark::kMillisecond);

}
