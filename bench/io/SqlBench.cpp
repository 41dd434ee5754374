/*
 * Times SqlConnection on a database file with the kind of table an answer cache uses. Each
 * iteration gets an empty database, fills it inside one transaction and looks up each key by
 * itself, so both halves are part of one figure.
 */
#include "platform/io/SqlConnection.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

namespace rt {
namespace {

    // 10,000 bound inserts in one transaction, then a lookup of every key, on a real file.
    void sqlInsertsAndLookups(benchmark::State& state)
    {
        constexpr int count = 10'000;
        for (auto _ : state) {
            state.PauseTiming();
            // Declared before the connection, so the connection is closed first when the iteration
            // ends.
            test::TemporaryFolder folder;
            auto database = std::move(SqlConnection::open(folder / "bench.db").value());
            (void)database->execute("CREATE TABLE SAVED_DATA (ID VARCHAR(1), VALUE BLOB, DATE INT)");
            (void)database->execute("CREATE INDEX SAVED_DATA_indexes ON SAVED_DATA (ID)");
            // Creating the file, the table and its index is left out of the time.
            state.ResumeTiming();

            (void)database->begin();
            for (int i = 0; i < count; ++i) {
                (void)database->execute("INSERT INTO SAVED_DATA VALUES (@ID, @VALUE, @DATE)",
                    { { "@ID", "GetDataNews:a1:" + std::to_string(i) }, { "@VALUE", std::string(200, 'v') },
                        { "@DATE", std::int64_t(i) } });
            }
            (void)database->commit();
            std::size_t found = 0;
            for (int i = 0; i < count; ++i) {
                auto rows = database->execute("SELECT VALUE, DATE FROM SAVED_DATA WHERE ID == @ID",
                    { { "@ID", "GetDataNews:a1:" + std::to_string(i) } });
                // Each key was inserted once, so each lookup adds one row and the sum has to equal
                // count.
                found += rows.value().rows.size();
            }
            if (found != count)
                state.SkipWithError("a lookup missed");
        }
    }
    BENCHMARK(sqlInsertsAndLookups)->Unit(benchmark::kMillisecond);

}
}
