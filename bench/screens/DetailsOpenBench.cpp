// From the tap on a result row to the listing's details page fully drawn, its answer and photo
// cached: the whole app on the headless backend at an android phone's screen, against the
// sample listing service on a loopback port. Every frame is a tick and a drawing as the display
// makes it; the slowest of them is a counter of its own.
#include "src/client/StaticVar.h"
#include "src/client/webservice/restServices/GetFileInformation.h"
#include "src/screens/ui/FileInformation.h"
#include "src/screens/ui/FileInformationTabe.h"
#include "src/screens/ui/SearchListEstate.h"
#include "src/shell/appManager/App.h"
#include "src/shell/appManager/LightImage.h"
#include "src/shell/appManager/PageManager.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/contents/LinkItem.h"
#include "src/toolkit/Obj.h"

#include "platform/core/Trace.h"
#include "platform/display/Stage.h"

#include "tests/screens/HeadlessApp.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/listing-service/ListingService.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

using app::test::appContextSetup;
using app::test::findIn;
using app::test::headlessBackend;
using app::test::openPage;
using app::test::startScreens;

// The page area has played open on the details page and its rows are set up.
bool detailsDrawn(app::App& shell)
{
    auto& area = *shell.pageManagerObject();
    auto details = findIn<app::FileInformation>(area);
    return details && details->list() && details->list()->length() > 0
        && area.currentFrame() == area.totalFrames();
}

// The details are drawn and the media box's photo has faded in.
bool photoShown(app::App& shell)
{
    if (!detailsDrawn(shell))
        return false;
    auto details = findIn<app::FileInformation>(*shell.pageManagerObject());
    auto pictures = app::Obj::findAllClass<app::LightImage>(details->mediaBox().get());
    return !pictures.empty() && pictures.front()->shownBitmapData() && pictures.front()->alpha() >= 1;
}

void BM_ResultRowToDetailsDrawnFromTheCache(benchmark::State& state)
{
    rt::TraceCapture quiet;
    rt::test::TemporaryFolder folder;
    auto service = listing::ListingService::start({ .database = folder.path() / "listings.sqlite" }).value();
    auto backend = headlessBackend(folder.path(), "android");
    std::optional<app::AppContext> context;
    context.emplace(appContextSetup(*backend, folder.path()));
    auto shell = startScreens(service->serviceUrl()).value();
    backend->runTicksUntil([&shell] { return shell->appIsReady(); }, 600);

    auto row = std::make_shared<app::GetListFileContentResult>();
    row->IdCase = 1005;
    app::StaticVar::GetListFileContentStaic()
        = std::make_shared<app::ResultList<app::GetListFileContentResult>>();
    app::StaticVar::GetListFileContentStaic()->push_back(row);
    // One visit from the service fills the answer cache.
    app::StaticVar::contentInformation() = row->clone();
    openPage(*shell, "page_fileInformation", 4);
    backend->runTicksUntil([&shell] { return photoShown(*shell); }, 600);
    backend->loop().runUntil(
        [&shell] {
            auto details = findIn<app::FileInformation>(*shell->pageManagerObject());
            return details && !details->caller()->data->empty();
        },
        10'000);
    backend->runTicks(60);

    std::uint64_t frames = 0;
    double slowestFrameMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openPage(*shell, "page_contentSearch", 3);
        backend->runTicksUntil(
            [&shell] { return findIn<app::SearchListEstate>(*shell->pageManagerObject()) != nullptr; }, 600);
        backend->runTicks(60);
        auto rowItem
            = findIn<app::LinkItem>(*findIn<app::SearchListEstate>(*shell->pageManagerObject())->list());
        auto bounds = rowItem->localBounds();
        auto centre = rowItem->localToGlobal({ bounds.x + bounds.width / 2, bounds.y + bounds.height / 2 });
        auto screen = backend->stage().screenMatrix().transformPoint(centre);
        state.ResumeTiming();

        backend->tap(screen);
        std::uint64_t ticks = 0;
        while (!photoShown(*shell) && ticks < 600) {
            auto start = std::chrono::steady_clock::now();
            backend->runTicks(1);
            benchmark::DoNotOptimize(backend->presentFrame());
            slowestFrameMs = std::max(slowestFrameMs,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            ++ticks;
        }
        frames += ticks;
    }
    state.counters["frames"] = benchmark::Counter(double(frames) / double(state.iterations()));
    state.counters["slowest_frame_ms"] = slowestFrameMs;
    state.SetLabel("1080x2340, answer and photo cached");
    shell->parent()->removeChild(*shell);
    shell.reset();
    context.reset();
}
BENCHMARK(BM_ResultRowToDetailsDrawnFromTheCache)->Unit(benchmark::kMillisecond)->Iterations(20);

}
