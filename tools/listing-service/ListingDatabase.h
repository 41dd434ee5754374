#pragma once

#include "platform/core/Result.h"
#include "platform/io/SqlConnection.h"

#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace listing {

enum class SeedPolicy { KeepExisting, Reset };

// The service's SQLite database: created and seeded on first start, shared by the handler
// threads through a few connections, each behind its own mutex (write-ahead logging lets
// them read at once; writers wait for each other). Values reach SQL only as bound parameters.
class ListingDatabase {
public:
    static rt::Result<std::unique_ptr<ListingDatabase>> open(std::filesystem::path const&, SeedPolicy);

    rt::Result<rt::SqlRows, rt::SqlError> run(std::string_view sql, rt::SqlBindings const& = {});
    // Runs the writes of fill in one transaction; any failure rolls all of them back.
    rt::Result<void, std::string> transaction(
        std::function<rt::Result<void, std::string>(rt::SqlConnection&)> const& fill);

    std::filesystem::path const& path() const { return m_path; }

private:
    static constexpr std::size_t connectionCount = 8;

    struct Connection {
        std::mutex mutex;
        std::unique_ptr<rt::SqlConnection> sql;
    };

    explicit ListingDatabase(std::unique_ptr<rt::SqlConnection>);
    void openMoreConnections();
    static void configure(rt::SqlConnection&);

    std::filesystem::path m_path;
    std::array<Connection, connectionCount> m_connections;
    std::atomic<std::size_t> m_next { 0 };
};

// Reads of SQL values as the answers need them.
std::int64_t sqlInteger(rt::SqlValue const&, std::int64_t fallback = 0);
double sqlNumber(rt::SqlValue const&, double fallback = 0);
std::string sqlText(rt::SqlValue const&);
bool isSqlNull(rt::SqlValue const&);

}
