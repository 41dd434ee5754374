/*
 * Times a keystroke in a form whose draft carries heavy picture data, with the whole app running
 * on a headless backend against a local listing service. The Wizard constructor brings the app to
 * the state to be measured: start, fill the draft, open the form, go to its last step and tap the
 * name field. The benchmark then types through the backend and runs one tick per letter. It
 * reports an error if the field has no focus at the start or the draft does not hold nine photos
 * at the end.
 */
#include "src/screens/components/AddImage.h"
#include "src/screens/ui/PutCaseForm1.h"
#include "src/shell/appManager/App.h"
#include "src/shell/appManager/PageManager.h"
#include "src/toolkit/Obj.h"

#include "platform/device/StageText.h"
#include "platform/device/StageTextLayer.h"
#include "platform/display/BitmapData.h"

#include "tests/screens/HeadlessApp.h"
#include "tools/listing-service/ListingService.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using app::test::appContextSetup;
using app::test::findIn;
using app::test::headlessBackend;
using app::test::openPage;
using app::test::startScreens;

std::shared_ptr<rt::BitmapData> photo(int seed)
{
    auto picture = rt::BitmapData::create(1024, 768, { .transparent = false }).value();
    // Red steps once every 4 pixels across and green once every 3 rows, from 0 to 255. Each seed
    // shifts red by 10 steps, so the nine photos differ.
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            picture->setPixel(
                x, y, std::uint32_t((x + seed * 40) / 4 % 256) << 16 | std::uint32_t(y / 3) << 8 | 0x80);
    return picture;
}

// The app on an android phone, on the submission's last step, with a draft holding nine
// photos encoded as a failed sending leaves them, and the name field focused.
struct Wizard {
    Wizard()
    {
        // The service starts first because startScreens needs its address, and the context is made
        // from the backend before the screens use it.
        service = listing::ListingService::start({ .database = folder / "listings.sqlite" }).value();
        backend = headlessBackend(folder, "android");
        context.emplace(appContextSetup(*backend, folder));
        shell = startScreens(service->serviceUrl()).value();
        backend->runTicksUntil([this] { return shell->appIsReady(); }, 600);
        backend->runTicks(30);

        auto& draft = *app::PutCaseForm1::putCaseRequest();
        // The draft is reached through a static function and not owned by this object, so photos
        // from an earlier run are cleared to keep the count at nine.
        draft.Pic.clear();
        for (int i = 0; i < 9; ++i)
            draft.Pic.push_back(rt::Value(app::AddImage::encode(*photo(i))));
        openPage(*shell, "page_2", 1);
        backend->runTicks(60);
        wizard = findIn<app::PutCaseForm1>(*shell->pageManagerObject());
        wizard->fram_fun(app::PutCaseForm1::stepCount);
        backend->runTicks(10);
        auto field = app::Obj::get("Family", wizard->step(app::PutCaseForm1::stepCount).get());
        auto bounds = field->localBounds();
        // The tap goes through the field's local bounds, the stage and the screen matrix in turn,
        // since the backend takes screen coordinates.
        auto centre = field->localToGlobal({ bounds.x + bounds.width / 2, bounds.y + bounds.height / 2 });
        backend->tap(backend->stage().screenMatrix().transformPoint(centre));
        backend->runTicks(2);
    }
    ~Wizard()
    {
        // Objects go in the reverse order of their making: the screens before the context and
        // backend they run on, and the folder last, once the service with its database there is
        // gone.
        wizard.reset();
        if (shell && shell->parent())
            shell->parent()->removeChild(*shell);
        shell.reset();
        context.reset();
        backend.reset();
        service.reset();
        std::filesystem::remove_all(folder);
    }

    // The process id in the name keeps benchmarks running at the same time out of each other's
    // folder.
    std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("zorv-wizard-bench-" + std::to_string(::getpid()));
    std::unique_ptr<listing::ListingService> service;
    std::unique_ptr<rt::HeadlessBackend> backend;
    std::optional<app::AppContext> context;
    std::shared_ptr<app::App> shell;
    std::shared_ptr<app::PutCaseForm1> wizard;
};

// One letter typed into the lister's name: the overlay's change, the text box's report, the
// field's write and check, and the frame tick that follows. The field is emptied every 50
// letters, as its overlay caps the text.
void keystrokeInANameFieldOfADraftWithNinePhotos(benchmark::State& state)
{
    Wizard run;
    auto* input = run.backend->device().textInput().focused();
    if (!input) {
        state.SkipWithError("the name field took no focus");
        return;
    }
    int letters = 0;
    for (auto _ : state) {
        run.backend->type("ب");
        run.backend->runTicks(1);
        // Emptying happens at letters 50, 100 and so on, with the timer paused, so the deletions
        // do not count as typing.
        if (++letters % 50 == 0) {
            state.PauseTiming();
            while (!input->text().empty())
                input->deleteBackward();
            state.ResumeTiming();
        }
    }
    if (app::PutCaseForm1::putCaseRequest()->Pic.size() != 9)
        state.SkipWithError("the photos left the draft");
}
BENCHMARK(keystrokeInANameFieldOfADraftWithNinePhotos)->Unit(benchmark::kMicrosecond);

}
