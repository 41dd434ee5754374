// Opening the list selector of the dialog library on the headless backend.
#include "src/host/AppContext.h"
#include "src/shell/PopMenu1.h"
#include "src/shell/appManager/App.h"
#include "src/shell/popForm/Hints.h"
#include "src/shell/support/MainLayout.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Trace.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

namespace {

// The app at home on an Android phone's screen, over the source tree's Data folder.
struct PhoneAtHome {
    PhoneAtHome()
        : backend(rt::HeadlessBackend::create({ .profileName = "android",
                                                  .appFolder = ZORV_SOURCE_ROOT,
                                                  .design = { 768, 1024 },
                                                  .screen = rt::Size { 1080, 2340 } })
                      .value())
    {
        auto folder = std::filesystem::temp_directory_path() / "zorv-dialog-bench";
        std::filesystem::create_directories(folder);
        context.emplace(app::AppContextSetup { .loop = backend->loop(),
            .device = backend->device(),
            .stage = backend->sharedStage(),
            .folders = { .application = ZORV_SOURCE_ROOT,
                .storage = folder / "storage",
                .documents = folder / "documents",
                .temporaryBase = folder / "temporary" },
            .storesFolder = folder / "stores" });
        shell = app::MainLayout::start().value();
        backend->runTicksUntil([this] { return shell->appIsReady(); }, 600);
        backend->runTicks(30);
    }
    ~PhoneAtHome()
    {
        backend->stage().removeChild(*shell);
        shell.reset();
        context.reset();
    }

    std::unique_ptr<rt::HeadlessBackend> backend;
    std::optional<app::AppContext> context;
    std::shared_ptr<app::App> shell;
};

std::vector<std::shared_ptr<app::PopButtonData>> entries(int count)
{
    std::vector<std::shared_ptr<app::PopButtonData>> made;
    for (int i = 1; i <= count; ++i)
        made.push_back(std::make_shared<app::PopButtonData>(
            "گزینه شماره " + std::to_string(i), app::PopButtonOptions { .buttonFrame = 2, .id = i }));
    return made;
}

// From the call to the selector (500 rows and a search box) to its first frame on the screen:
// the layout, the rows near the screen shaped, one tick and the drawing of the phone's frame
// (the stage as the device draws it, without the headless backend's copy for its overlays).
void BM_SelectorOf500ToFirstFrame(benchmark::State& state)
{
    rt::TraceCapture quiet;
    PhoneAtHome phone;
    auto items = entries(static_cast<int>(state.range(0)));
    // The device's renderer keeps its frame buffer from frame to frame.
    rt::Renderer renderer;
    auto& stage = phone.backend->stage();
    renderer.renderFrame(stage, 1080, 2340, stage.screenMatrix());
    for (auto _ : state) {
        app::Hints::selector(
            "انتخاب", "", items, [](app::PopMenuEvent&) {}, { .onSearch = [](std::string const&) {} });
        phone.backend->runTicks(1);
        benchmark::DoNotOptimize(renderer.renderFrame(stage, 1080, 2340, stage.screenMatrix()));
        state.PauseTiming();
        app::Hints::hide();
        phone.backend->runTicks(10);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectorOf500ToFirstFrame)->Arg(500)->Unit(benchmark::kMillisecond);

}
