#include "tools/listing-service/ListingDatabase.h"

#include "tools/listing-service/Schema.h"
#include "tools/listing-service/Seeder.h"

#include <system_error>

namespace listing {

namespace {

    constexpr std::string_view selectSeedVersion = "SELECT value FROM meta WHERE key = 'seed'";

    bool hasCurrentSeed(rt::SqlConnection& connection)
    {
        auto rows = connection.execute(selectSeedVersion);
        return rows.isOk() && !rows.value().rows.empty()
            && sqlText(rows.value().rows[0][0]) == std::to_string(Schema::seedVersion);
    }

    rt::Result<std::unique_ptr<rt::SqlConnection>> openConnection(std::filesystem::path const& path)
    {
        auto opened = rt::SqlConnection::open(path);
        if (!opened)
            return rt::fail("The database " + path.string() + " cannot be opened: " + opened.error().message);
        return std::move(opened.value());
    }

    // Moves an unreadable or outdated file aside so that a fresh one can be seeded.
    void setAside(std::filesystem::path const& path)
    {
        std::error_code error;
        if (std::filesystem::exists(path, error))
            std::filesystem::rename(path, path.string() + ".old", error);
        for (auto const* suffix : { "-journal", "-wal", "-shm" })
            std::filesystem::remove(path.string() + suffix, error);
    }

}

rt::Result<std::unique_ptr<ListingDatabase>> ListingDatabase::open(
    std::filesystem::path const& path, SeedPolicy policy)
{
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    if (policy == SeedPolicy::Reset)
        setAside(path);
    {
        auto existing = openConnection(path);
        if (existing && hasCurrentSeed(*existing.value()))
            return std::unique_ptr<ListingDatabase>(new ListingDatabase(std::move(existing.value())));
    }
    setAside(path);
    auto fresh = openConnection(path);
    if (!fresh)
        return rt::fail(fresh.error());
    std::unique_ptr<ListingDatabase> database(new ListingDatabase(std::move(fresh.value())));
    auto seeded = database->transaction([](rt::SqlConnection& connection) -> rt::Result<void, std::string> {
        for (auto statement : Schema::create) {
            auto created = connection.execute(statement);
            if (!created)
                return rt::fail("Creating the tables failed: " + created.error().message);
        }
        return Seeder::fill(connection);
    });
    if (!seeded)
        return rt::fail(seeded.error());
    return database;
}

ListingDatabase::ListingDatabase(std::unique_ptr<rt::SqlConnection> connection)
    : m_connection(std::move(connection))
{
    // A crash of the service can lose the last answer's write, never the file.
    (void)m_connection->execute("PRAGMA journal_mode = WAL");
    (void)m_connection->execute("PRAGMA synchronous = NORMAL");
}

rt::Result<rt::SqlRows, rt::SqlError> ListingDatabase::run(std::string_view sql, rt::SqlBindings const& bindings)
{
    std::lock_guard lock(m_mutex);
    return m_connection->execute(sql, bindings);
}

rt::Result<void, std::string> ListingDatabase::transaction(
    std::function<rt::Result<void, std::string>(rt::SqlConnection&)> const& fill)
{
    std::lock_guard lock(m_mutex);
    if (auto begun = m_connection->begin(); !begun)
        return rt::fail("A transaction cannot start: " + begun.error().message);
    auto filled = fill(*m_connection);
    if (!filled) {
        (void)m_connection->rollback();
        return filled;
    }
    if (auto committed = m_connection->commit(); !committed) {
        (void)m_connection->rollback();
        return rt::fail("The transaction cannot be committed: " + committed.error().message);
    }
    return {};
}

std::int64_t sqlInteger(rt::SqlValue const& value, std::int64_t fallback)
{
    if (auto const* integer = std::get_if<std::int64_t>(&value))
        return *integer;
    if (auto const* real = std::get_if<double>(&value))
        return static_cast<std::int64_t>(*real);
    return fallback;
}

double sqlNumber(rt::SqlValue const& value, double fallback)
{
    if (auto const* integer = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*integer);
    if (auto const* real = std::get_if<double>(&value))
        return *real;
    return fallback;
}

std::string sqlText(rt::SqlValue const& value)
{
    if (auto const* text = std::get_if<std::string>(&value))
        return *text;
    if (auto const* integer = std::get_if<std::int64_t>(&value))
        return std::to_string(*integer);
    return {};
}

bool isSqlNull(rt::SqlValue const& value) { return std::holds_alternative<std::monostate>(value); }

}
