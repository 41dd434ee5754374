/*
 * Times the app's store of shaped text in three cases: first use after a start over a filled
 * folder, and repeated requests for one short row and for one description set into a field. AppRun
 * stands up the loop, device and context, and each benchmark builds one before it selects the
 * store with setID and calls UnicodeStatic. The stores lie under the folder handed to AppRun, so a
 * later run over the same folder opens what an earlier one left there.
 */
#include "src/host/AppContext.h"
#include "src/persian/UnicodeStatic.h"
#include "tests/support/TemporaryFolder.h"

#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/core/Utf8.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/device/ApplicationDescriptor.h"
#include "platform/device/DeviceProfile.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <random>

namespace {

// Shared by the filling and the timed code, which must name the same store for the load to meet
// the filled entries.
constexpr char const* storeName = "zorrrrrvavavavan_0";

char const* const words[] = { "آپارتمان", "120", "متری،", "طبقه", "3", "از", "5،", "نوساز", "و", "روشن.",
    "قیمت", "25,000,000", "تومان", "دارای", "پارکینگ", "انباری", "آشپزخانه", "اپن", "کابینت", "تلفن:" };

// The length is a lower bound in code points, not bytes: whole words are added until it is
// reached. At length 20, a text of 19 characters still gets a space and another word.
std::string sentence(std::mt19937& random, size_t length)
{
    std::uniform_int_distribution<size_t> pick(0, std::size(words) - 1);
    std::string text;
    while (rt::Utf8::decode(text).size() < length)
        text += (text.empty() ? "" : " ") + std::string(words[pick(random)]);
    return text;
}

// One run of the app over a folder: the loop, a headless device and the context.
class AppRun {
public:
    explicit AppRun(std::filesystem::path const& folder)
        : m_device(m_loop, m_profile, m_descriptor, folder / "app")
    {
        // The folders must exist before the context is given them, which is why the context is
        // emplaced here and not built in the initialiser list.
        for (char const* name : { "app", "storage", "documents", "temporary" })
            std::filesystem::create_directories(folder / name);
        m_context.emplace(app::AppContextSetup {
            .loop = m_loop,
            .device = m_device,
            .stage = m_stage,
            .folders = { .application = folder / "app",
                .storage = folder / "storage",
                .documents = folder / "documents",
                .temporaryBase = folder / "temporary" },
            .storesFolder = folder / "stores",
        });
    }

    void frame() { m_loop.advanceTicks(1); }

private:
    // The order of these members matters: the stage takes the loop, and the device takes the loop,
    // profile and descriptor, so those must be declared first.
    rt::VirtualEventLoop m_loop;
    rt::DeviceProfile m_profile = rt::DeviceProfile::named("android").value();
    rt::ApplicationDescriptor m_descriptor = rt::ApplicationDescriptor::parse(
        R"(<application xmlns="urn:zorvane:application:1" minimumPatchLevel="0"><id>ir.zorvane.melk</id>)"
        R"(<name>Zorvane</name><versionNumber>6.3.0</versionNumber><publisherID>pub1</publisherID>)"
        R"(<initialWindow><aspectRatio>portrait</aspectRatio><fullScreen>true</fullScreen></initialWindow></application>)")
                                                 .value();
    std::shared_ptr<rt::Stage> m_stage
        = std::make_shared<rt::Stage>(m_loop, rt::Size { 540, 960 }, rt::Size { 540, 960 });
    rt::HeadlessDevice m_device;
    // Declared last so that it is destroyed first, while the loop, stage and device it was given
    // are still there.
    std::optional<app::AppContext> m_context;
};

// A cache as the app fills it: listing rows shaped as lines, and descriptions broken into a
// field of the details screen.
void fillCache(std::filesystem::path const& folder, size_t entries)
{
    AppRun run(folder);
    app::UnicodeStatic::setID(storeName);
    std::mt19937 random(5);
    rt::TextField field;
    field.setFieldWidth(300);
    field.setDefaultTextFormat({ .size = 14, .align = rt::TextAlign::Right });
    for (size_t index = 0; index < entries; ++index) {
        // Seven entries in ten are rows and three are descriptions, so 10,000 entries give 7,000
        // and 3,000. Index 46 makes a row of at least 26 characters, index 47 a description of at
        // least 147. The index at the end keeps the texts distinct even when the random words
        // repeat.
        if (index % 10 < 7)
            app::UnicodeStatic::convert(
                sentence(random, 20 + index % 40) + " " + std::to_string(index), true);
        else
            app::UnicodeStatic::htmlText(
                field, sentence(random, 100 + index % 300) + " " + std::to_string(index));
    }
    // Moves the loop on by one tick while the context still exists, so that work due by then can
    // run before the AppRun goes away.
    run.frame();
}

void loadCacheOf10000Entries(benchmark::State& state)
{
    rt::test::TemporaryFolder folder;
    fillCache(folder.path(), 10000);
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass starts with a new context over the filled folder. It is built and torn down
        // with the clock stopped, leaving only setID and one conversion in the measured time.
        std::optional<AppRun> run(std::in_place, folder.path());
        state.ResumeTiming();
        app::UnicodeStatic::setID(storeName);
        // Timed along with setID so that any loading put off until the first request is counted
        // too.
        benchmark::DoNotOptimize(app::UnicodeStatic::convert("خانه", true));
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    // Adds up the files under the stores folder after the last pass. Directories count as 0, as
    // file_size is asked of regular files only.
    std::uintmax_t bytes = 0;
    for (auto const& entry : std::filesystem::recursive_directory_iterator(folder.path() / "stores"))
        bytes += entry.is_regular_file() ? entry.file_size() : 0;
    state.counters["bytes"] = static_cast<double>(bytes);
}

void cacheHitOfAListingRow(benchmark::State& state)
{
    rt::test::TemporaryFolder folder;
    AppRun run(folder.path());
    app::UnicodeStatic::setID(storeName);
    std::string row = "آپارتمان 120 متری نوساز در طبقه 3 از 5";
    // The first conversion happens outside the loop, so the timed ones all repeat a text and flag
    // already seen.
    app::UnicodeStatic::convert(row, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(app::UnicodeStatic::convert(row, true));
}

void cacheHitOfADescriptionInAField(benchmark::State& state)
{
    rt::test::TemporaryFolder folder;
    AppRun run(folder.path());
    app::UnicodeStatic::setID(storeName);
    std::mt19937 random(7);
    std::string description = sentence(random, 300);
    rt::TextField field;
    field.setFieldWidth(300);
    // Set once before timing, with the field width already in place, so each timed call repeats
    // the same text at the same width.
    app::UnicodeStatic::htmlText(field, description);
    for (auto _ : state) {
        app::UnicodeStatic::htmlText(field, description);
        benchmark::DoNotOptimize(field.length());
    }
}

}

// The number of passes is fixed because the library would otherwise choose it from measured time
// alone, which leaves out the paused building and teardown.
BENCHMARK(loadCacheOf10000Entries)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(cacheHitOfAListingRow)->Unit(benchmark::kNanosecond);
BENCHMARK(cacheHitOfADescriptionInAField)->Unit(benchmark::kMicrosecond);
