/*
 * Times plain GET requests through HttpClient against a test server in this process. Client and
 * callbacks run on a virtual loop, and each request is waited for before the next is sent, so this
 * measures the round trip and not parallel work. One iteration is 1,000 requests.
 */
#include "platform/core/VirtualEventLoop.h"
#include "platform/io/HttpClient.h"
#include "tests/support/TestServer.h"

#include <benchmark/benchmark.h>

namespace rt {
namespace {

    // 1,000 GETs one after another to the loopback server; the connection is reused.
    void sequentialGets(benchmark::State& state)
    {
        test::TestServer server;
        server.route("/Service.svc/GetDataNews",
            { .body = "\"[{\\\"a1\\\":1}]\"", .contentType = "application/json" });
        VirtualEventLoop loop;
        HttpClient client(loop);
        for (auto _ : state) {
            for (int i = 0; i < 1000; ++i) {
                bool isDone = false;
                // The variable a1 changes with each request while the route and the answer stay
                // the same. The request object is held until its answer has come.
                auto request = client.send({ .url = server.url("/Service.svc/GetDataNews"),
                                               .variables = { { "a1", std::to_string(i) } } },
                    { .onProgress = {},
                        .onComplete = [&isDone](HttpResponse&) { isDone = true; },
                        .onError = [&isDone](HttpError const&) { isDone = true; } });
                if (!loop.runUntil([&isDone] { return isDone; }, 5000)) {
                    state.SkipWithError("a request did not finish");
                    return;
                }
            }
        }
        // Shows whether connections are reused: it stays far below the number of requests if they
        // are.
        state.counters["connections"] = static_cast<double>(server.connectionCount());
    }
    BENCHMARK(sequentialGets)->Unit(benchmark::kMillisecond);

}
}
