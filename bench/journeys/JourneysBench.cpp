// The whole app as the host starts it, on a phone screen of 1080 by 1920, against the sample
// listing service run as a process of its own (so that this process holds only the app):
//  - cold start: from nothing (a new data folder) to the first drawn frame of home;
//  - the journeys (search, results, details, photos with swipe and pinch, the map tab, a call,
//    a favourite added, listed and removed, back home) with every frame timed as tick plus
//    drawing, and the resident memory of this process after them.
#include "src/client/localData/FavoritList.h"
#include "src/screens/ui/FileInformation.h"
#include "src/screens/ui/SearchListEstate.h"
#include "src/shell/PopMenu1.h"
#include "src/shell/appManager/PageManager.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/contents/LinkItem.h"
#include "src/shell/popForm/PopButton.h"
#include "src/toolkit/Obj.h"
#include "src/viewer/darkBox/DarkBox.h"
#include "tools/host/HostRun.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Trace.h"
#include "platform/device/StageText.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/support/UserHand.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// zorv-listing-service on a free port with a database of its own, for the benchmark's life.
class ServiceProcess {
public:
    ServiceProcess()
    {
        auto portFile = (m_folder.path() / "port").string();
        auto database = (m_folder.path() / "listings.sqlite").string();
        std::string program = ZORV_LISTING_SERVICE_PROGRAM;
        char const* argv[] = { program.c_str(), "--port", "0", "--port-file", portFile.c_str(), "--db",
            database.c_str(), nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int spawned
            = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            throw std::runtime_error("cannot start " + program);
        auto end = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < end) {
            std::ifstream file(portFile);
            int port = 0;
            if (file >> port && port > 0) {
                m_url = "http://127.0.0.1:" + std::to_string(port) + "/Service.svc/";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        throw std::runtime_error("the listing service did not start");
    }
    ~ServiceProcess()
    {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    std::string const& url() const { return m_url; }

private:
    rt::test::TemporaryFolder m_folder;
    pid_t m_pid { -1 };
    std::string m_url;
};

ServiceProcess& service()
{
    static ServiceProcess running;
    return running;
}

// The app as zorvane places it headless, with a data folder of its own.
class AppRun {
public:
    AppRun()
        : m_backend(rt::HeadlessBackend::create({ .profileName = "android",
                                                    .appFolder = ZORV_SOURCE_ROOT,
                                                    .design = host::designSize,
                                                    .screen = rt::Size { 1080, 1920 } })
                        .value())
    {
        m_context.emplace(host::contextSetup(m_backend->loop(), m_backend->device(), m_backend->sharedStage(),
            ZORV_SOURCE_ROOT, m_data.path()));
        auto started = host::startApp({ "--domain", service().url() });
        if (!started)
            throw std::runtime_error(started.error());
        m_shell = started.value();
        m_hand.emplace(*m_backend);
    }
    ~AppRun()
    {
        m_hand.reset();
        if (auto* parent = m_shell->parent())
            parent->removeChild(*m_shell);
        m_shell.reset();
        m_context.reset();
    }

    bool untilHome()
    {
        return hand().waitUntil([this] { return m_shell->appIsReady(); }, 1200);
    }
    std::string shownPageId() const
    {
        auto shown = m_shell->pageManagerObject()->shownEvent();
        return shown ? shown->myID : std::string();
    }
    void reach(std::string const& id)
    {
        if (!hand().waitUntil([this, &id] { return shownPageId() == id; }))
            throw std::runtime_error("the journey did not reach " + id + " (on " + shownPageId() + ")");
        hand().wait(60);
    }
    void tap(std::string_view path)
    {
        if (!hand().tap(path))
            throw std::runtime_error("nothing to tap at " + std::string(path));
        hand().wait(30);
    }
    void tap(rt::DisplayObject const& object)
    {
        if (!hand().tap(object))
            throw std::runtime_error(object.name() + " cannot be reached");
        hand().wait(30);
    }
    void back(std::string const& id)
    {
        hand().back();
        reach(id);
    }
    void choose(std::string const& title)
    {
        auto picker = find<app::PopMenu1>();
        for (auto const& button : app::Obj::findAllClass<app::PopButton>(picker.get())) {
            if (button->title == title)
                return tap(*button);
        }
        throw std::runtime_error("the picker has no " + title);
    }
    void typeInto(std::string_view path, std::string const& text)
    {
        tap(path);
        if (!m_backend->device().textInput().focused())
            throw std::runtime_error("no text input at " + std::string(path));
        m_backend->type(text);
        m_backend->device().textInput().clearFocus();
        hand().wait(2);
    }
    template <typename T> std::shared_ptr<T> find() const
    {
        auto found = app::Obj::findAllClass<T>(m_shell.get());
        return found.empty() ? nullptr : found.front();
    }

    // Search, results, details, photos, map, call, favourite, favourites, back home.
    void walkTheJourneys()
    {
        auto screen = m_backend->stage().screenSize();
        tap("page_1");
        reach("page_1");
        typeInto("searchCaseBody_mc/location_mc", "تهران");
        tap("searchCaseBody_mc/kind_mc");
        choose("رهن و اجاره");
        tap("searchCaseBody_mc/case_mc");
        choose("آپارتمان");
        tap("search_mc");
        reach("page_contentSearch");
        hand().drag({ screen.width / 2, screen.height * 0.8 }, { screen.width / 2, screen.height * 0.3 });
        hand().fling({ screen.width / 2, screen.height * 0.3 }, { screen.width / 2, screen.height * 0.9 });
        hand().wait(60);
        openFirstRow();
        tap("image_mc");
        hand().drag({ screen.width * 0.2, screen.height / 2 }, { screen.width * 0.8, screen.height / 2 });
        hand().pinch(hand().screenCentre(), screen.width * 0.2, screen.width * 0.6);
        hand().wait(30);
        back("page_fileInformation");
        tap("geoLocatoin_mc");
        tap("call_mc");
        tap("favorit_mc");
        back("page_contentSearch");
        tap("favorit_css");
        reach("favorit");
        openFirstRow();
        tap("favorit_mc");
        // The favourites, empty now, say so and go back; then back home.
        for (int press = 0; press < 10 && shownPageId() != "home"; ++press) {
            hand().back();
            hand().wait(90);
        }
        reach("home");
        hand().wait(200);
    }
    void openFirstRow()
    {
        auto row = find<app::LinkItem>();
        if (!row)
            throw std::runtime_error("no row on " + shownPageId());
        tap(*row);
        hand().wait(120);
    }

    app::test::UserHand& hand() { return *m_hand; }
    rt::HeadlessBackend& backend() { return *m_backend; }

private:
    rt::test::TemporaryFolder m_data;
    std::unique_ptr<rt::HeadlessBackend> m_backend;
    std::optional<app::AppContext> m_context;
    std::shared_ptr<app::App> m_shell;
    std::optional<app::test::UserHand> m_hand;
};

// Kilobytes of a /proc status line ("VmRSS:", "VmHWM:") of this process.
double statusKilobytes(std::string const& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(key))
            return std::stod(line.substr(key.size()));
    }
    return 0;
}

void BM_ColdStartToFirstHomeFrame(benchmark::State& state)
{
    rt::TraceCapture quiet;
    service();
    double introMs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        AppRun run;
        auto virtualStart = run.backend().loop().now();
        if (!run.untilHome()) {
            state.SkipWithError("home never showed");
            break;
        }
        benchmark::DoNotOptimize(run.backend().screenFrame());
        state.SetIterationTime(msSince(start) / 1000);
        introMs = run.backend().loop().now() - virtualStart;
    }
    // The intro plays on the loop's clock: on a device the user waits this long on top.
    state.counters["intro_ms"] = introMs;
}
BENCHMARK(BM_ColdStartToFirstHomeFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_JourneysAt1080x1920(benchmark::State& state)
{
    rt::TraceCapture quiet;
    service();
    std::vector<double> frames;
    double residentKb = 0;
    for (auto _ : state) {
        AppRun run;
        run.untilHome();
        run.hand().setFrame([&run, &frames] {
            auto start = Clock::now();
            run.backend().runTicks(1);
            benchmark::DoNotOptimize(run.backend().screenFrame());
            frames.push_back(msSince(start));
        });
        try {
            run.walkTheJourneys();
        } catch (std::exception const& problem) {
            state.SkipWithError(problem.what());
            break;
        }
        residentKb = statusKilobytes("VmRSS:");
    }
    if (frames.empty())
        return;
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = double(frames.size());
    state.counters["frame_ms_p50"] = frames[frames.size() / 2];
    state.counters["frame_ms_p99"] = frames[frames.size() * 99 / 100];
    state.counters["frame_ms_slowest"] = frames.back();
    state.counters["resident_mb"] = residentKb / 1024;
    state.counters["resident_peak_mb"] = statusKilobytes("VmHWM:") / 1024;
}
BENCHMARK(BM_JourneysAt1080x1920)->Unit(benchmark::kMillisecond)->Iterations(1);

}
