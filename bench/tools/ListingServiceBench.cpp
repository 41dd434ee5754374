// Searches against the sample listing service over loopback: one client with five criteria,
// and 200 searches from 8 parallel clients with their latency percentiles.
#include "tests/support/TemporaryFolder.h"
#include "tools/listing-service/EndpointTable.h"
#include "tools/listing-service/ListingService.h"
#include "tools/listing-service/MediaLibrary.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

namespace {

// The folder is declared before the service, so it is destroyed after it and the database file
// outlasts its user.
struct RunningService {
    rt::test::TemporaryFolder folder;
    std::unique_ptr<listing::ListingService> service;

    RunningService()
    {
        auto started = listing::ListingService::start({ .database = folder / "bench.sqlite" });
        // Throwing leaves the static in service() uninitialised, so a later call tries the start
        // again.
        if (!started)
            throw std::runtime_error(started.error());
        service = std::move(started.value());
    }
};

// One service is shared by the benchmarks and lives until the process exits. If client threads
// arrive together on the first call, one runs the initialiser and the others wait for it.
listing::ListingService& service()
{
    static RunningService running;
    return *running.service;
}

// Escapes every byte, plain letters included, which a URL allows. The first letter of the first
// location is the UTF-8 bytes D8 AA and becomes %D8%AA.
std::string percentEncoded(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // A plain char may be signed, and a byte from 0x80 up would then give a negative index
        // into hex.
        auto byte = static_cast<unsigned char>(c);
        out += { '%', hex[byte >> 4], hex[byte & 15] };
    }
    return out;
}

// Location, deal kind, property kind, smallest area and parking: five criteria, the rest as
// the search pages send them when not given.
std::string searchPath(std::string_view location, int dealKind, int propertyKind, int minArea)
{
    std::string path = "/Service.svc/GetListFileContent?a1=" + percentEncoded(location)
        + "&a2=" + std::to_string(dealKind) + "&a3=" + std::to_string(propertyKind)
        + "&a4=" + std::to_string(minArea) + "&a5=-1&a6=-1&a7=-1&a8=-1&a9=true";
    for (int i = 10; i <= 15; ++i)
        path += "&a" + std::to_string(i) + "=false";
    for (int i = 16; i <= 19; ++i)
        path += "&a" + std::to_string(i) + "=-1";
    return path;
}

constexpr std::array<std::string_view, 6> locations { "تهران", "کرج", "مشهد", "اصفهان", "شیراز", "ونک" };

void searchWithFiveCriteria(benchmark::State& state)
{
    // Calling service() here starts it before the timed loop. The kept connection means that later
    // searches do not pay for connecting again.
    httplib::Client client("127.0.0.1", service().port());
    client.set_keep_alive(true);
    auto path = searchPath("تهران", 1, 1, 50);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto result = client.Get(path.c_str());
        if (!result || result->status != 200) {
            state.SkipWithError("the search failed");
            return;
        }
        bytes = result->body.size();
    }
    state.counters["answerBytes"] = static_cast<double>(bytes);
}
// Real time is reported because the thread mostly waits for the answer, which CPU time would not
// show.
BENCHMARK(searchWithFiveCriteria)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same search without HTTP: reading the variables, the SQL, the records and the wrapping.
void searchInTheHandler(benchmark::State& state)
{
    listing::MediaLibrary media;
    listing::EndpointTable endpoints(service().database(), media);
    auto const* search = endpoints.find("GetListFileContent");
    // The location is plain UTF-8 here, since no URL is decoded on this path. Criteria not
    // searched for are left out instead of being sent as -1 or false.
    std::multimap<std::string, std::string> query { { "a1", "تهران" }, { "a2", "1" }, { "a3", "1" },
        { "a4", "50" }, { "a9", "true" } };
    auto variables = listing::RequestVariables::fromQuery(query);
    std::string const base = "http://127.0.0.1:47800";
    // The query is turned into variables once, outside the timing; each pass runs the handler and
    // formats its answer as body text.
    listing::Call call { variables, nullptr, base, service().database(), media };
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = listing::WireFormat::body((*search)(call)).size();
    state.counters["answerBytes"] = static_cast<double>(bytes);
}
BENCHMARK(searchInTheHandler)->Unit(benchmark::kMillisecond)->UseRealTime();

void searchFromEightClients(benchmark::State& state)
{
    constexpr int clients = 8;
    constexpr int searchesPerClient = 25;
    std::vector<double> latencies;
    int failures = 0;
    for (auto _ : state) {
        // Each thread writes only to the slot of its own number in vectors sized beforehand, so no
        // lock is needed; the slots are merged after the joins.
        std::vector<std::vector<double>> measured(clients);
        std::vector<int> failed(clients, 0);
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([c, &measured, &failed] {
                // Each client connects on its first Get, so the first latency of every thread
                // includes the connection.
                httplib::Client client("127.0.0.1", service().port());
                client.set_keep_alive(true);
                client.set_read_timeout(10);
                for (int i = 0; i < searchesPerClient; ++i) {
                    // Client 5 at search 3 takes location (5 + 3) % 6 = 2, deal kind 4, property
                    // kind 3 and smallest area 70. Adding c to the index keeps most clients on
                    // different locations at the same step.
                    auto path = searchPath(locations[static_cast<std::size_t>(c + i) % locations.size()],
                        1 + (i % 5), 1 + (c % 3), 40 + 10 * (i % 4));
                    auto started = std::chrono::steady_clock::now();
                    auto result = client.Get(path.c_str());
                    auto elapsed = std::chrono::duration<double, std::milli>(
                        std::chrono::steady_clock::now() - started);
                    if (!result || result->status != 200)
                        ++failed[static_cast<std::size_t>(c)];
                    // A failed search is counted above and its time is still recorded, so failures
                    // also weigh on the percentiles.
                    measured[static_cast<std::size_t>(c)].push_back(elapsed.count());
                }
            });
        }
        for (auto& thread : threads)
            thread.join();
        for (int c = 0; c < clients; ++c) {
            latencies.insert(latencies.end(), measured[static_cast<std::size_t>(c)].begin(),
                measured[static_cast<std::size_t>(c)].end());
            failures += failed[static_cast<std::size_t>(c)];
        }
    }
    // Sorting lets percentile() read by position and makes back() the maximum.
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&latencies](double share) {
        // Rounds to the nearest position: of 1000 samples, 0.5 reads index 500 and 0.99 reads
        // index 989. At least one sample is required, because size() - 1 is unsigned and would
        // wrap.
        auto index = static_cast<std::size_t>(share * static_cast<double>(latencies.size() - 1) + 0.5);
        return latencies[index];
    };
    state.counters["searches"] = static_cast<double>(latencies.size());
    state.counters["failed"] = failures;
    state.counters["p50_ms"] = percentile(0.5);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["max_ms"] = latencies.back();
}
// Five iterations of 200 searches fix the sample at 1000, so percentiles of different runs rest on
// equally many values.
BENCHMARK(searchFromEightClients)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}
