/*
 * Opens the SQLite file, seeds it when it is missing or outdated, and shares it between threads
 * through a fixed array of connections. open() works on connection 0 alone until the seed is known
 * to be there, and then opens the others. run() takes whichever connection is idle, while
 * transaction() always holds connection 0 from begin to commit. Connection 0 therefore has to
 * exist for the whole life of the object; the other slots may stay empty. The functions at the end
 * read SQL values with a fallback instead of an error.
 */
#include "tools/listing-service/ListingDatabase.h"

#include "tools/listing-service/Schema.h"
#include "tools/listing-service/Seeder.h"

#include <system_error>

namespace listing {

namespace {

    constexpr std::string_view selectSeedVersion = "SELECT value FROM meta WHERE key = 'seed'";

    // A file that is no database, or has no meta table, makes the query fail and so counts as not
    // current.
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
        // The error_code overloads keep file system failures from throwing; the code itself is not
        // looked at.
        std::error_code error;
        if (std::filesystem::exists(path, error))
            std::filesystem::rename(path, path.string() + ".old", error);
        // SQLite finds these side files by name, so leftovers of the moved file would be taken for
        // those of the new one.
        for (auto const* suffix : { "-journal", "-wal", "-shm" })
            std::filesystem::remove(path.string() + suffix, error);
    }

}

// Gives back a database that is ready for use, or the reason why there is none. Reset moves an
// existing file aside first, so the check for a current seed finds nothing and a fresh file is
// made.
rt::Result<std::unique_ptr<ListingDatabase>> ListingDatabase::open(
    std::filesystem::path const& path, SeedPolicy policy)
{
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    if (policy == SeedPolicy::Reset)
        setAside(path);
    // An existing file with the current seed is used as it is; any other is set aside.
    if (std::filesystem::exists(path, error)) {
        {
            // The inner block destroys this connection before setAside() renames the file beneath
            // it.
            auto existing = openConnection(path);
            if (existing && hasCurrentSeed(*existing.value())) {
                std::unique_ptr<ListingDatabase> database(new ListingDatabase(std::move(existing.value())));
                database->openMoreConnections();
                return database;
            }
        }
        setAside(path);
    }
    auto fresh = openConnection(path);
    if (!fresh)
        return rt::fail(fresh.error());
    std::unique_ptr<ListingDatabase> database(new ListingDatabase(std::move(fresh.value())));
    // Tables and seed rows go into one transaction, so a failure in either leaves no half-filled
    // database behind.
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
    // Opened after the commit, so the further connections start on a complete schema.
    database->openMoreConnections();
    return database;
}

// The path is read before the connection moves into slot 0; openMoreConnections() needs it later.
ListingDatabase::ListingDatabase(std::unique_ptr<rt::SqlConnection> connection)
    : m_path(connection->path())
{
    configure(*connection);
    m_connections[0].sql = std::move(connection);
}

// The busy timeout and the synchronous level belong to a connection, not to the file, so each new
// connection has to pass through here. The timeout lets a writer wait up to 10 seconds for another
// one before it fails.
void ListingDatabase::configure(rt::SqlConnection& connection)
{
    // A crash of the service can lose the last answer's write, never the file.
    (void)connection.execute("PRAGMA journal_mode = WAL");
    (void)connection.execute("PRAGMA synchronous = NORMAL");
    (void)connection.execute("PRAGMA busy_timeout = 10000");
}

void ListingDatabase::openMoreConnections()
{
    for (std::size_t i = 1; i < connectionCount; ++i) {
        auto opened = rt::SqlConnection::open(m_path, rt::SqlOpenMode::ReadWrite);
        if (!opened)
            break; // fewer connections only make the service slower
        configure(*opened.value());
        m_connections[i].sql = std::move(opened.value());
    }
}

rt::Result<rt::SqlRows, rt::SqlError> ListingDatabase::run(
    std::string_view sql, rt::SqlBindings const& bindings)
{
    // Any idle connection will do; when all are busy, wait for the next one in turn.
    for (auto& connection : m_connections) {
        // Slots that were not opened are skipped. try_lock() has already taken the mutex, and
        // adopt_lock hands it to the guard for release.
        if (connection.sql && connection.mutex.try_lock()) {
            std::lock_guard lock(connection.mutex, std::adopt_lock);
            return connection.sql->execute(sql, bindings);
        }
    }
    // The counter spreads waiting threads over the slots: a count of 10 gives 10 % 8 = slot 2. If
    // that slot was not opened, slot 0 stands in.
    auto& connection = m_connections[m_next++ % connectionCount];
    auto& chosen = connection.sql ? connection : m_connections[0];
    std::lock_guard lock(chosen.mutex);
    return chosen.sql->execute(sql, bindings);
}

// The mutex stays locked while fill runs, so fill must use the connection it is given. A call to
// run() from inside would try to lock a mutex this thread already holds.
rt::Result<void, std::string> ListingDatabase::transaction(
    std::function<rt::Result<void, std::string>(rt::SqlConnection&)> const& fill)
{
    auto& connection = m_connections[0];
    std::lock_guard lock(connection.mutex);
    auto& sql = *connection.sql;
    // IMMEDIATE takes SQLite's write lock at once, so what fill reads cannot be changed by another
    // writer before the commit.
    if (auto begun = sql.execute("BEGIN IMMEDIATE"); !begun)
        return rt::fail("A transaction cannot start: " + begun.error().message);
    auto filled = fill(sql);
    if (!filled) {
        (void)sql.execute("ROLLBACK");
        return filled;
    }
    if (auto committed = sql.execute("COMMIT"); !committed) {
        (void)sql.execute("ROLLBACK");
        return rt::fail("The transaction cannot be committed: " + committed.error().message);
    }
    return {};
}

// A real is cut towards zero, so 2.9 gives 2. Texts, blobs and NULL give the fallback; the text
// "12" is not parsed.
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

// Integers are written out, so 12 gives "12". A real gives an empty text, as do NULL and a blob.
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
