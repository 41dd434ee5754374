// The whole app as the host starts it, on a phone screen of 1080 by 1920, against the sample
// listing service run as a process of its own (so that this process holds only the app):
//  - cold start: from nothing (a new data folder) to the first drawn frame of home;
//  - the journeys (search, results, details, photos with swipe and pinch, the map tab, a call,
//    a favourite added, listed and removed, a search alert, an inquiry, near me, news and
//    articles paged, searched and opened, the about page and its link, the submission's steps,
//    back home after each) with every frame timed as tick plus drawing, the slowest frame of
//    each journey (a counter each and a table on stderr), the ten slowest frames with their
//    journey, frame and page, and the resident memory of this process after them.
#include "src/client/localData/FavoritList.h"
#include "src/screens/support/OutsideLink.h"
#include "src/screens/ui/About.h"
#include "src/screens/ui/Cognizable.h"
#include "src/screens/ui/DataNews.h"
#include "src/screens/ui/FileInformation.h"
#include "src/screens/ui/GetNearestGPSUi.h"
#include "src/screens/ui/PutCaseForm1.h"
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
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <numeric>
#include <optional>
#include <span>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>

// Passed to posix_spawn so that the service gets this process's environment.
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
    // Starts the service and returns once its address is known. Port 0 leaves the choice to the
    // system, and the service writes the port it got into the port file. The file is in a new
    // folder, so an old port cannot be read by mistake.
    ServiceProcess()
    {
        auto portFile = (m_folder.path() / "port").string();
        auto database = (m_folder.path() / "listings.sqlite").string();
        std::string program = ZORV_LISTING_SERVICE_PROGRAM;
        char const* argv[] = { program.c_str(), "--port", "0", "--port-file", portFile.c_str(), "--db",
            database.c_str(), nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The service's own output is dropped; the tables of this benchmark go to stderr and would
        // be mixed with it.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int spawned
            = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            throw std::runtime_error("cannot start " + program);
        auto end = Clock::now() + std::chrono::seconds(20);
        // Looks every 20 ms for up to 20 seconds. As long as the file is missing or empty the read
        // fails and the loop goes on.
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
    // Waits for the service to end, so no finished child is left behind and the folder with its
    // database is removed only afterwards.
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

// Started by the first call and shared by both benchmarks until the program ends. Each calls it
// before its timing, so starting the service is not counted as part of the app.
ServiceProcess& service()
{
    static ServiceProcess running;
    return running;
}

// The app as zorvane places it headless, with a data folder of its own.
class AppRun {
public:
    // The order is fixed: the backend gives the loop, device and stage to the context, the app
    // starts inside that context, and the hand works on the running app. The service's address is
    // passed as a command-line argument.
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
    // Takes things down in the reverse order of the constructor. The shell is removed from its
    // parent first, since the stage would otherwise still hold it when the context goes.
    ~AppRun()
    {
        m_hand.reset();
        if (auto* parent = m_shell->parent())
            parent->removeChild(*m_shell);
        m_shell.reset();
        m_context.reset();
    }

    // False if the app is not ready within the limit; the caller then skips the benchmark.
    bool untilHome()
    {
        return hand().waitUntil([this] { return m_shell->appIsReady(); }, 1200);
    }
    // Empty while no page is shown, which matches no page id, so waits on it simply go on.
    std::string shownPageId() const
    {
        auto shown = m_shell->pageManagerObject()->shownEvent();
        return shown ? shown->myID : std::string();
    }
    // Waits for the page, then runs 60 more frames so that the next tap does not fall into the
    // change of pages. In the journeys benchmark these frames are timed like any others.
    void reach(std::string const& id)
    {
        if (!hand().waitUntil([this, &id] { return shownPageId() == id; }))
            throw std::runtime_error("the journey did not reach " + id + " (on " + shownPageId() + ")");
        hand().wait(60);
    }
    // A tap that finds nothing throws, with the shown page in the message, so a changed screen
    // ends the journey at that step and not somewhere later. The frames after it give the app time
    // to respond.
    void tap(std::string_view path, std::uint64_t frames = 30)
    {
        if (!hand().tap(path))
            throw std::runtime_error("nothing to tap at " + std::string(path) + " on " + shownPageId());
        hand().wait(frames);
    }
    void tap(rt::DisplayObject const& object)
    {
        if (!hand().tap(object))
            throw std::runtime_error(object.name() + " cannot be reached");
        hand().wait(30);
    }
    // One step back, checked: it throws unless that step leads to the given page.
    void back(std::string const& id)
    {
        hand().back();
        reach(id);
    }
    // Taps the button whose title is exactly the given text in the first picker found, so the
    // picker has to be open already.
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
        // The tap should have given a text input the focus; this is where it is picked up.
        auto* input = m_backend->device().textInput().focused();
        if (!input)
            throw std::runtime_error("no text input at " + std::string(path));
        // An empty selection at the end puts the caret behind the last character. From a caret
        // further left, deleting backward would stop at the start with text remaining, and the
        // loop below would not end.
        input->selectRange(int(input->text().size()), int(input->text().size()));
        while (!input->text().empty())
            input->deleteBackward();
        m_backend->type(text);
        // Giving up the focus ends the input, as a user does before touching the next field.
        m_backend->device().textInput().clearFocus();
        hand().wait(2);
    }
    template <typename T> std::shared_ptr<T> find() const
    {
        // The first object of this type under the shell, or null if there is none. Callers that
        // need it have to check, and to look again after a change of page.
        auto found = app::Obj::findAllClass<T>(m_shell.get());
        return found.empty() ? nullptr : found.front();
    }

    // Goes from home to the results and stays there: the next four journeys carry on from where
    // this one stops.
    void search()
    {
        tap("page_1");
        reach("page_1");
        typeInto("searchCaseBody_mc/location_mc", "تهران");
        tap("searchCaseBody_mc/kind_mc");
        choose("رهن و اجاره");
        tap("searchCaseBody_mc/case_mc");
        choose("آپارتمان");
        tap("search_mc");
        reach("page_contentSearch");
    }
    void scrollResults()
    {
        // On a screen 1920 high the finger drags from 1536 up to 576, then flings from 576 down to
        // 1728, so the list moves on and back again.
        auto screen = m_backend->stage().screenSize();
        hand().drag({ screen.width / 2, screen.height * 0.8 }, { screen.width / 2, screen.height * 0.3 });
        hand().fling({ screen.width / 2, screen.height * 0.3 }, { screen.width / 2, screen.height * 0.9 });
        hand().wait(60);
    }
    // A name of its own for openFirstRow(), which other journeys use too, so that it can stand in
    // the table as a journey.
    void openDetails() { openFirstRow(); }
    void photosFullScreen()
    {
        auto screen = m_backend->stage().screenSize();
        tap("image_mc");
        // A swipe from 216 to 864 on a screen 1080 wide, then a pinch that opens from 0.2 to 0.6
        // of the width, three times as far.
        hand().drag({ screen.width * 0.2, screen.height / 2 }, { screen.width * 0.8, screen.height / 2 });
        hand().pinch(hand().screenCentre(), screen.width * 0.2, screen.width * 0.6);
        hand().wait(30);
        // Leaves the details page shown, which the next journey needs for its tab and its call
        // button.
        back("page_fileInformation");
    }
    void mapTabAndCall()
    {
        tap("geoLocatoin_mc");
        tap("call_mc");
    }
    // A favourite added, listed, opened and removed; the favourites, empty now, say so and go
    // back; then back home.
    void favourites()
    {
        // Starts on the details page. The same button adds the favourite here and removes it at
        // the second tap below, where the page was opened from the favourites.
        tap("favorit_mc");
        back("page_contentSearch");
        tap("favorit_css");
        reach("favorit");
        openFirstRow();
        tap("favorit_mc");
        // Ends the chain that search() began. From here on each journey starts and ends at home.
        backHome();
    }
    void searchAlert()
    {
        tap("page_3");
        reach("page_3");
        typeInto("location_mc", "سعادت آباد");
        tap("kind_mc");
        choose("رهن و اجاره");
        typeInto("priceBoxCseId3_mc/price_mc", "2000000000");
        typeInto("priceBoxCseId3_mc/price2_mc", "40000000");
        typeInto("mobile_mc", "09121234567");
        typeInto("email_mc", "ali@mail.com");
        // Sending gets 90 frames, three times the usual wait after a tap, before the way back
        // begins.
        tap("search_mc", 90);
        backHome();
    }
    void inquiry()
    {
        tap("page_7");
        reach("page_7");
        tap("Inquiry_list2_mc");
        choose("مشاوره حقوقی");
        typeInto("Inquiry_Text_mc", "درباره قرارداد اجاره سوال دارم");
        typeInto("mobile_mc", "09121234567");
        typeInto("email_mc", "ali.rezaei@mail.com");
        tap("submit_mc", 90);
        backHome();
    }
    void nearMe()
    {
        auto& position = m_backend->device().scriptedGeolocation();
        // A position is there before the page opens, and the same one is reported again once it is
        // shown, for a listener that was added only with the page.
        position.report({ .latitude = 35.7219, .longitude = 51.3347 });
        tap("page_4");
        reach("page_4");
        position.report({ .latitude = 35.7219, .longitude = 51.3347 });
        auto near = find<app::GetNearestGPSUi>();
        // The map view is null until the page has built it.
        if (!near || !hand().waitUntil([&near] { return near->mapView() != nullptr; }, 2000))
            throw std::runtime_error("near me showed no map");
        hand().wait(60);
        backHome();
    }
    // The list paged twice by flings, a search typed, a hit opened, back home.
    template <typename Page> void pagedList(std::string const& id, std::string const& phrase)
    {
        tap(id);
        reach(id);
        auto page = find<Page>();
        // The list comes from the service, so it may be missing at first, and later there but
        // empty.
        if (!page || !hand().waitUntil([&page] { return page->list() && page->list()->length() > 0; }))
            throw std::runtime_error(id + " showed no list");
        // Flings until page 2 has come, then until page 3. Waiting also for the end of the loading
        // keeps the next fling from starting while rows are still under way.
        for (unsigned pages = 2; pages <= 3; ++pages)
            flingUntil(
                [&page, pages] { return page->lastPage() >= pages && !page->list()->isWaitingForMore(); });
        hand().wait(60);
        // The search replaces the paged list, and the first row found afterwards is the hit that
        // gets opened.
        typeInto("searchText_mc", phrase);
        tap("search_btn", 90);
        openFirstRow();
        hand().wait(60);
        backHome();
    }
    void news() { pagedList<app::DataNews>("page_5", "افتتاح پروژه مسکونی"); }
    void articles() { pagedList<app::Cognizable>("page_6", "قرارداد اجاره"); }
    void about()
    {
        tap("about");
        reach("about");
        auto links = app::Obj::findAllClass<app::OutsideLink>(find<app::About>().get());
        if (links.empty())
            throw std::runtime_error("the about page has no links");
        tap(*links.front());
        backHome();
    }
    // Every step of the submission paged through with next, one back with previous.
    void submission()
    {
        tap("page_2");
        reach("page_2");
        auto wizard = find<app::PutCaseForm1>();
        if (!wizard)
            throw std::runtime_error("no submission form");
        // A tap on next that the form does not accept leaves the step as it is, so the loop stops
        // after ten taps and the check below names the step it is stuck on.
        for (int taps = 0; wizard->currentStep() < app::PutCaseForm1::stepCount && taps < 10; ++taps)
            tap("next_mc", 40);
        if (wizard->currentStep() != app::PutCaseForm1::stepCount)
            throw std::runtime_error(
                "the submission stopped at step " + std::to_string(wizard->currentStep()));
        tap("prev_mc", 40);
        backHome();
    }

    // Flings the list up, a fling at a time, until the condition holds.
    void flingUntil(std::function<bool()> const& condition)
    {
        auto screen = m_backend->stage().screenSize();
        for (int flings = 0; flings < 200 && !condition(); ++flings) {
            hand().fling(
                { screen.width / 2, screen.height * 0.8 }, { screen.width / 2, screen.height * 0.3 });
            hand().wait(10);
        }
        if (!condition())
            throw std::runtime_error("flinging on " + shownPageId() + " never got there");
    }
    // Presses back at most ten times, and not at all when home is shown already. If that was not
    // enough, reach() throws. The 100 frames at the end belong to the journey that just finished,
    // so its closing animations are not counted under the next one.
    void backHome()
    {
        for (int press = 0; press < 10 && shownPageId() != "home"; ++press) {
            hand().back();
            hand().wait(90);
        }
        reach("home");
        hand().wait(100);
    }
    // Takes the first LinkItem found under the shell, whichever page it belongs to. With the 30
    // frames of the tap, the opened page gets 150 frames in all.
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
    // The data folder is the first member, so it is removed last, after the app and the backend
    // that use it.
    rt::test::TemporaryFolder m_data;
    std::unique_ptr<rt::HeadlessBackend> m_backend;
    std::optional<app::AppContext> m_context;
    std::shared_ptr<app::App> m_shell;
    // Optional because it can be made only when the backend exists and the app has started, and
    // has to go before both.
    std::optional<app::test::UserHand> m_hand;
};

// The journeys a user takes from home, each named for the table of slowest frames.
struct Journey {
    // Also the end of the counter's name, as in slowest_ms_search, so renaming a journey renames
    // its counter.
    char const* name;
    void (AppRun::*walk)();
};
// The order matters. The first six form one walk, each starting on the page the one before left;
// the others start from home and can be moved among themselves.
constexpr Journey journeys[] = {
    { "search", &AppRun::search },
    { "results", &AppRun::scrollResults },
    { "details", &AppRun::openDetails },
    { "photos", &AppRun::photosFullScreen },
    { "map_and_call", &AppRun::mapTabAndCall },
    { "favourites", &AppRun::favourites },
    { "search_alert", &AppRun::searchAlert },
    { "inquiry", &AppRun::inquiry },
    { "near_me", &AppRun::nearMe },
    { "news", &AppRun::news },
    { "articles", &AppRun::articles },
    { "about", &AppRun::about },
    { "submission", &AppRun::submission },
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
    // Started before the clock, so the first iteration does not include it.
    service();
    double introMs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        // Made inside the timed part: setting up the backend, the context and a new data folder
        // belongs to a cold start. It is taken down after the time has been recorded.
        AppRun run;
        auto virtualStart = run.backend().loop().now();
        if (!run.untilHome()) {
            state.SkipWithError("home never showed");
            break;
        }
        // Home is ready but may not have been drawn; this drawing is the first frame and counts.
        benchmark::DoNotOptimize(run.backend().screenFrame());
        // The library expects seconds here, hence the division.
        state.SetIterationTime(msSince(start) / 1000);
        introMs = run.backend().loop().now() - virtualStart;
    }
    // The intro plays on the loop's clock: on a device the user waits this long on top.
    state.counters["intro_ms"] = introMs;
}
BENCHMARK(BM_ColdStartToFirstHomeFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A frame of a display refreshed 60 times a second.
constexpr double frameBudgetMs = 16;
// How many of the slowest frames are listed with where they fell.
constexpr std::size_t slowestListed = 10;

// Frame times in milliseconds, sorted.
struct FrameTimes {
    std::vector<double> ms;
    // The time that the given share of the frames stays below. It needs sorted times and at least
    // one of them. With 250 frames a share of 0.99 gives 247.5, so index 247; a share of 1 would
    // point past the end and is held at the last frame.
    double at(double share) const
    {
        return ms[std::min(ms.size() - 1, std::size_t(double(ms.size()) * share))];
    }
};

// One timed frame and where it fell: the journey, its frame number in that journey and the page shown.
struct TimedFrame {
    // Index into the list of journey names, which is filled as the journeys start.
    std::size_t journey;
    // Counted from 1, anew for each journey.
    std::size_t number;
    std::string page;
    // Seconds on the monotonic clock at the frame's start, to cut a profile taken with
    // `perf record -k mono` to that frame (`perf script --time start,end`).
    double startS;
    double tickMs;
    double drawMs;
    double ms() const { return tickMs + drawMs; }
};

void printSlowestFrames(std::vector<TimedFrame> const& frames, std::vector<std::string> const& journeyNames)
{
    // A copy, since the second listing below needs the frames in the order they happened. Only the
    // ten slowest are put in order; the rest of the copy is left unsorted.
    auto slowest = frames;
    auto listed = std::min(slowestListed, slowest.size());
    std::ranges::partial_sort(slowest, slowest.begin() + std::ptrdiff_t(listed),
        [](TimedFrame const& a, TimedFrame const& b) { return a.ms() > b.ms(); });
    std::fprintf(stderr, "slowest frames:\n%-14s %7s %-24s %9s %9s %9s %16s\n", "journey", "frame", "page",
        "ms", "tick ms", "draw ms", "at s");
    for (auto const& frame : std::span(slowest).first(listed)) {
        std::fprintf(stderr, "%-14s %7zu %-24s %9.2f %9.2f %9.2f %16.6f\n",
            journeyNames[frame.journey].c_str(), frame.number, frame.page.c_str(), frame.ms(), frame.tickMs,
            frame.drawMs, frame.startS);
    }
    // Every frame over the budget gets a line here, also those that did not make it into the ten
    // above.
    for (auto const& frame : frames) {
        if (frame.ms() > frameBudgetMs) {
            std::fprintf(stderr, "over %.0f ms: %s frame %zu on %s: %.2f ms\n", frameBudgetMs,
                journeyNames[frame.journey].c_str(), frame.number, frame.page.c_str(), frame.ms());
        }
    }
}

void BM_JourneysAt1080x1920(benchmark::State& state)
{
    rt::TraceCapture quiet;
    service();
    std::vector<TimedFrame> frames;
    std::vector<std::string> journeyNames;
    double residentKb = 0;
    for (auto _ : state) {
        AppRun run;
        if (!run.untilHome()) {
            state.SkipWithError("home never showed");
            break;
        }
        // The journeys start from home as the user sees it; its first drawing is the cold start's.
        benchmark::DoNotOptimize(run.backend().screenFrame());
        std::size_t journeyFrames = 0;
        // Replaces the way the hand makes a frame, so every frame a journey waits for is measured.
        // Advancing the app and drawing are timed apart, and the bookkeeping comes after both. The
        // page is read at the end, so the frame that changes the page carries the new one. A
        // journey name must exist before the first such frame, because its index is the size minus
        // one.
        run.hand().setFrame([&run, &frames, &journeyNames, &journeyFrames] {
            auto start = Clock::now();
            auto startS = std::chrono::duration<double>(start.time_since_epoch()).count();
            run.backend().runTicks(1);
            auto tickMs = msSince(start);
            start = Clock::now();
            benchmark::DoNotOptimize(run.backend().presentFrame());
            auto drawMs = msSince(start);
            frames.push_back({ .journey = journeyNames.size() - 1,
                .number = ++journeyFrames,
                .page = run.shownPageId(),
                .startS = startS,
                .tickMs = tickMs,
                .drawMs = drawMs });
        });
        // A step that cannot be done throws. The message gets the journey's name in front, and the
        // frames measured until then still go into the tables below.
        try {
            for (auto const& journey : journeys) {
                // Named before the walk begins, for the frames it makes and for the message if it
                // fails.
                journeyNames.emplace_back(journey.name);
                journeyFrames = 0;
                (run.*journey.walk)();
            }
        } catch (std::exception const& problem) {
            auto message = journeyNames.back() + ": " + problem.what();
            state.SkipWithError(message.c_str());
            break;
        }
        // Read while the app is still alive after its last journey. A journey that failed leaves
        // this at 0.
        residentKb = statusKilobytes("VmRSS:");
    }
    // The figures below need at least one frame: the mean divides by the count, and the slowest is
    // the last element.
    if (frames.empty())
        return;
    FrameTimes all;
    std::vector<FrameTimes> byJourney(journeyNames.size());
    // Each time goes into two lists, one over everything and one per journey, since each needs its
    // own sorting.
    for (auto const& frame : frames) {
        all.ms.push_back(frame.ms());
        byJourney[frame.journey].ms.push_back(frame.ms());
    }
    std::ranges::sort(all.ms);
    state.counters["frames"] = double(all.ms.size());
    state.counters["frame_ms_mean"]
        = std::accumulate(all.ms.begin(), all.ms.end(), 0.0) / double(all.ms.size());
    state.counters["frame_ms_p50"] = all.at(0.5);
    state.counters["frame_ms_p99"] = all.at(0.99);
    state.counters["frame_ms_slowest"] = all.ms.back();
    state.counters["resident_mb"] = residentKb / 1024;
    // The highest value since the process began, so a cold start benchmark run before this one in
    // the same process is part of it.
    state.counters["resident_peak_mb"] = statusKilobytes("VmHWM:") / 1024;
    std::fprintf(stderr, "%-14s %7s %9s %9s %11s\n", "journey", "frames", "p50 ms", "p99 ms", "slowest ms");
    for (std::size_t journey = 0; journey < journeyNames.size(); ++journey) {
        auto& times = byJourney[journey];
        // A journey that failed before its first frame has a name but no times.
        if (times.ms.empty())
            continue;
        std::ranges::sort(times.ms);
        state.counters["slowest_ms_" + journeyNames[journey]] = times.ms.back();
        std::fprintf(stderr, "%-14s %7zu %9.2f %9.2f %11.2f\n", journeyNames[journey].c_str(),
            times.ms.size(), times.at(0.5), times.at(0.99), times.ms.back());
    }
    printSlowestFrames(frames, journeyNames);
}
// One iteration is enough, since the figures come from its many frames. Further ones would add the
// journey names again and overwrite the counters of the first.
BENCHMARK(BM_JourneysAt1080x1920)->Unit(benchmark::kMillisecond)->Iterations(1);

}
