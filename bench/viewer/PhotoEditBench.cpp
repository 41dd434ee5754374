#include "bench/support/BenchAppContext.h"
#include "src/shell/support/ShellArtwork.h"
#include "src/shell/support/ShellRegistrations.h"
#include "src/toolkit/support/ToolkitRegistrations.h"
#include "src/viewer/photoEditor/EditorToolbar.h"
#include "src/viewer/photoEditor/PhotoEdit.h"
#include "src/viewer/support/ViewerRegistrations.h"

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/core/ClassRegistry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <set>

namespace {

// The editor of the main layout over a 768 by 1024 page, open on a 1024 by 768 photo.
struct Editor : app::bench::BenchAppContext {
    Editor()
        : BenchAppContext("editor", "android", { 768, 1024 })
    {
        auto& registry = rt::ClassRegistry::shared();
        if (!registry.has("photoEditor.PhotoEdit")) {
            app::addToolkitClasses(registry);
            app::addShellClasses(registry);
            app::addViewerClasses(registry);
        }
        auto library
            = rt::ArtworkLibrary::load(std::filesystem::path(ZORV_SOURCE_ROOT) / "Data/artwork/main.xml")
                  .value();
        app::ShellArtwork::use(library);
        editor = std::dynamic_pointer_cast<app::PhotoEdit>(library->place("PhotoEditor"));
        stage->addChild(editor);
        app::PhotoEdit::setUp({ 0, 0, 768, 1024 }, { .autoSaveOnDevice = false });
        app::PhotoEdit::Edit(photo(), [] {});
        loop.advanceTicks(30);
    }
    ~Editor() { editor.reset(); }

    static std::shared_ptr<rt::BitmapData> photo()
    {
        auto picture = rt::BitmapData::create(1024, 768, { .transparent = false }).value();
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                picture->setPixel(x, y, std::uint32_t(x / 4) << 16 | std::uint32_t(y / 3) << 8 | 0x80);
        return picture;
    }

    std::shared_ptr<app::PhotoEdit> editor;
};

// One finger move of a pen stroke on the photo: the pointer event and the frame tick in which
// the pen follows it. A stroke starts again every 200 moves, as a finger lifts.
void pencilMoveOn1024By768(benchmark::State& state)
{
    Editor run;
    run.editor->editorButtons()->select("pen_tools_mc");
    auto& input = run.stage->input();
    int moves = 0;
    auto point = [](int move) {
        double angle = move * 0.05;
        return rt::Point { 384 + 250 * std::cos(angle), 440 + 200 * std::sin(angle) };
    };
    input.pointerDown(point(0));
    for (auto _ : state) {
        input.pointerMove(point(++moves));
        run.loop.advanceTicks(1);
        if (moves % 200 == 0) {
            state.PauseTiming();
            input.pointerUp(point(moves));
            run.loop.advanceTicks(15);
            input.pointerDown(point(moves));
            state.ResumeTiming();
        }
    }
}
BENCHMARK(pencilMoveOn1024By768)->Unit(benchmark::kMicrosecond);

// Undo (or redo) of a 1024 by 768 photo: the history step and the new preview fading in.
// The fades run between steps, outside the timing.
template <bool undo> void historyStepOn1024By768(benchmark::State& state)
{
    Editor run;
    app::PhotoEdit::rotate(90);
    if (!undo)
        app::PhotoEdit::undo();
    for (auto _ : state) {
        bool moved = undo ? app::PhotoEdit::undo() : app::PhotoEdit::redo();
        state.PauseTiming();
        if (!moved)
            state.SkipWithError("the history did not move");
        run.loop.advanceTicks(25);
        undo ? app::PhotoEdit::redo() : app::PhotoEdit::undo();
        run.loop.advanceTicks(25);
        state.ResumeTiming();
    }
}
void undoOn1024By768(benchmark::State& state) { historyStepOn1024By768<true>(state); }
void redoOn1024By768(benchmark::State& state) { historyStepOn1024By768<false>(state); }
BENCHMARK(undoOn1024By768)->Unit(benchmark::kMicrosecond);
BENCHMARK(redoOn1024By768)->Unit(benchmark::kMicrosecond);

// Twenty states of a 1024 by 768 photo: the pixels the history holds, counted once per buffer.
void historyOfTwentyStates(benchmark::State& state)
{
    Editor run;
    for (auto _ : state) {
        state.PauseTiming();
        app::PhotoEdit::Edit(Editor::photo(), [] {});
        state.ResumeTiming();
        for (int step = 1; step < 20; ++step)
            app::PhotoEdit::rotate(step % 2 ? 90 : -90);
        state.PauseTiming();
        run.loop.advanceTicks(25);
        state.ResumeTiming();
    }
    std::set<rt::BitmapData const*> buffers;
    double bytes = 0;
    for (auto const& entry : app::PhotoEdit::imageHistory()) {
        if (buffers.insert(entry.get()).second)
            bytes += double(entry->width()) * entry->height() * 4;
    }
    state.counters["states"] = double(app::PhotoEdit::imageHistory().size());
    state.counters["historyMB"] = bytes / (1024 * 1024);
}
BENCHMARK(historyOfTwentyStates)->Unit(benchmark::kMillisecond);

}
