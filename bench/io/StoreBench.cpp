/*
 * Times a single write() to a store that already holds data, the cost a caller pays each time a
 * value has to be on disk at once. The store is filled before the timing starts.
 */
#include "platform/io/LocalStores.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

namespace rt {
namespace {

    // Writing one value into a store that holds about 10 KB: encode, temporary file, sync, rename.
    void storeWrite10KB(benchmark::State& state)
    {
        test::TemporaryFolder folder;
        LocalStores stores(folder.path());
        auto store = stores.open("zorrrrrvavavavan_0");
        // 100 values of 90 characters are 9,000 bytes; the keys bring the file to about 10 KB.
        for (int i = 0; i < 100; ++i)
            store->set("text " + std::to_string(i), std::string(90, static_cast<char>('a' + i % 26)));
        int round = 0;
        for (auto _ : state) {
            // The number rises each time, so no write repeats the stored value.
            if (!store->write("counter", ++round).isOk())
                state.SkipWithError("the write failed");
        }
        state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(store->file()));
    }
    BENCHMARK(storeWrite10KB)->Unit(benchmark::kMicrosecond);

}
}
