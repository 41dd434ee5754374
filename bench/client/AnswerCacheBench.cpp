/*
 * Times the app's answer cache in three situations: one large answer delivered through a
 * GetCabinet call, a thousand small ones read back in the run that saved them, and the same
 * thousand read back by the next run. AppRun stands for a run of the app. Its folder outlives each
 * start(), so what one run wrote is there for the next. A benchmark that wants written answers
 * must save, then call waitForWrites(), then start(), in that order. The cache itself is reached
 * through the static functions of SavedDatas2 and RestServiceSaver, so one AppRun is alive at a
 * time.
 */
#include "src/client/dataManager/SavedDatas2.h"
#include "src/client/restZorvService/RestServiceSaver.h"
#include "src/client/restZorvService/RestZorvEvent.h"
#include "src/client/restZorvService/RestZorvService.h"
#include "src/client/webservice/restServices/GetCabinet.h"
#include "src/host/AppContext.h"

#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/display/Stage.h"

#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

using namespace app;

constexpr char const* descriptorText
    = R"(<application xmlns="urn:zorvane:application:1" minimumPatchLevel="0">
	<id>ir.zorvane.melk</id><name>Zorvane</name><versionNumber>6.3.0</versionNumber>
	<initialWindow><aspectRatio>portrait</aspectRatio><fullScreen>true</fullScreen></initialWindow>
</application>)";

// One run of the app over a temporary folder; start() again is the next run.
class AppRun {
public:
    AppRun()
        : m_profile(rt::DeviceProfile::named("desktop").value())
        , m_descriptor(rt::ApplicationDescriptor::parse(descriptorText).value())
        , m_device(m_loop, m_profile, m_descriptor, m_folder.path() / "app")
    {
        start();
    }
    // The context goes first, while the loop, device and stage it was given are still alive.
    ~AppRun() { m_context.reset(); }

    void start()
    {
        // The old context is gone before a new one is built over the same folders.
        m_context.reset();
        auto const base = m_folder.path();
        m_context.emplace(AppContextSetup { .loop = m_loop,
            .device = m_device,
            .stage = m_stage,
            .folders = { .application = base / "app",
                .storage = base / "storage",
                .documents = base / "documents",
                .temporaryBase = base / "temporary" },
            .storesFolder = base / "stores" });
        // Nothing listens there: a call that reached the network would fail.
        RestZorvService::setUp("http://127.0.0.1:9/Service.svc/");
    }

    // Turns the loop until the write queue is empty. Without it, a start() right after a save
    // could come before the answers are in the files.
    void waitForWrites()
    {
        if (!m_loop.runUntil([] { return SavedDatas2::pendingWrites() == 0; }, 60'000))
            throw std::runtime_error("the answer cache did not write its queue");
    }

    // Declared first because the device and the stage take it when they are built; public so that
    // a benchmark can read its clock.
    rt::VirtualEventLoop m_loop;

private:
    rt::test::TemporaryFolder m_folder;
    rt::DeviceProfile m_profile;
    rt::ApplicationDescriptor m_descriptor;
    rt::HeadlessDevice m_device;
    std::shared_ptr<rt::Stage> m_stage
        = std::make_shared<rt::Stage>(m_loop, rt::Size { 540, 960 }, rt::Size { 540, 960 });
    std::optional<AppContext> m_context;
};

// A wrapped cabinet list of about the given size, as the service sends it.
std::string wrappedCabinets(std::size_t bytes)
{
    // The answer is a JSON string that itself holds JSON, hence the outer quotes and the escaped
    // inner ones. Entry 0 begins {\"fID\":0 inside the string. The size is checked before each
    // entry is added, so the text ends up longer than asked by at most about one entry and the
    // closing two characters.
    std::string text = "\"[";
    for (int i = 0; text.size() < bytes; ++i) {
        if (i)
            text += ",";
        text += "{\\\"fID\\\":" + std::to_string(i) + ",\\\"CabinetName\\\":\\\"کابینت ام دی اف "
            + std::to_string(i) + "\\\"}";
    }
    return text + "]\"";
}

// A copy saved in an earlier run and younger than its limit: delivered inside load from the
// snapshot, with no network call.
void InstantCachedAnswer100KB(benchmark::State& state)
{
    AppRun run;
    std::string const answer = wrappedCabinets(100 * 1024);
    // Saved under the call's name with no parameters, to match the GetCabinet made below without
    // any.
    RestServiceSaver::save("GetCabinet", "", answer);
    run.waitForWrites();
    run.start();
    // 7 * 24 * 3600 * 1000 = 604'800'000 ms before the loop's present time. The copy was saved
    // moments ago on the same clock, so it falls well inside the limit.
    rt::Date const weekAgo(run.m_loop.wallClock() - 7 * 24 * 3600 * 1000.0);
    std::size_t rows = 0;
    for (auto _ : state) {
        auto caller = std::make_shared<GetCabinet>(
            CallerOptions { .instantOfflineData = true, .offlineDate = weekAgo });
        // The loop is not turned between load() and the check, so an answer that came on a later
        // turn would be reported as an error.
        bool delivered = false;
        auto listening = caller->addEventListener(
            RestZorvEvent::SERVER_RESULT, [&delivered](rt::Event&) { delivered = true; });
        caller->load();
        if (!delivered)
            state.SkipWithError("no SERVER_RESULT inside load");
        rows = caller->data->size();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * answer.size()));
}
BENCHMARK(InstantCachedAnswer100KB)->Unit(benchmark::kMillisecond);

// One key per index, such as the key of "GetCity" with "a1:7", so the thousand answers do not
// overwrite one another.
std::string keyOf(int index) { return RestServiceSaver::key("GetCity", "a1:" + std::to_string(index)); }

// 1,000 answers saved, then every one read back (this run: from the queue in memory).
void ThousandAnswersSavedThenReadBack(benchmark::State& state)
{
    std::string const answer = wrappedCabinets(1024);
    for (auto _ : state) {
        state.PauseTiming();
        // A new run with a folder of its own each time, so no iteration finds answers of the one
        // before. Building it and taking it down are kept out of the time.
        auto run = std::make_unique<AppRun>();
        SavedDatas2::setUp();
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i)
            SavedDatas2::save(keyOf(i), answer);
        // The loop has not been turned since the saves, so the reads are served while the writes
        // still wait.
        for (int i = 0; i < 1000; ++i) {
            if (SavedDatas2::load(keyOf(i)) != answer)
                state.SkipWithError("an answer did not come back");
        }
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ThousandAnswersSavedThenReadBack)->Unit(benchmark::kMillisecond);

// For comparison: the same 1,000 answers once the queue has written them, read back by the
// next run from its snapshot.
void ThousandAnswersReadBackNextRun(benchmark::State& state)
{
    std::string const answer = wrappedCabinets(1024);
    AppRun run;
    for (int i = 0; i < 1000; ++i)
        SavedDatas2::save(keyOf(i), answer);
    run.waitForWrites();
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration reads through a newly started context, not one that has already served
        // these keys. Whatever start() itself does is left out of the time.
        run.start();
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            if (SavedDatas2::load(keyOf(i)) != answer)
                state.SkipWithError("an answer did not come back");
        }
    }
}
BENCHMARK(ThousandAnswersReadBackNextRun)->Unit(benchmark::kMillisecond);

}
