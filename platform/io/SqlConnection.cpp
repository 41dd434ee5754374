/*
 * Runs SQL text against one SQLite database and hands back rows copied out of SQLite's memory.
 * After open succeeds, execute takes a compiled statement from the cache in prepared, binds the
 * values, steps through the rows and resets the statement for its next use. The transaction calls
 * go through execute and share that cache. The connection owns both the database handle and the
 * cached statements.
 */
#include "platform/io/SqlConnection.h"

#include <sqlite3.h>

namespace rt {

namespace {

    constexpr std::size_t maxCachedStatements = 64;

    SqlValue columnValue(sqlite3_stmt* statement, int column)
    {
        switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_TEXT: {
            // The text is fetched before its byte count, the order SQLite asks for, and the count
            // keeps text with NUL bytes inside whole.
            auto* text = reinterpret_cast<char const*>(sqlite3_column_text(statement, column));
            return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
        }
        case SQLITE_BLOB: {
            auto* data = static_cast<std::uint8_t const*>(sqlite3_column_blob(statement, column));
            SqlBlob blob;
            // SQLite gives a null pointer for a blob of length zero, which then stays an empty
            // blob and does not turn into NULL.
            if (data)
                blob.bytes.assign(data, data + sqlite3_column_bytes(statement, column));
            return blob;
        }
        default:
            return std::monostate {};
        }
    }

    // SQLITE_TRANSIENT makes SQLite copy text and bytes during the call, so the bound value need
    // not outlive it.
    int bindValue(sqlite3_stmt* statement, int index, SqlValue const& value)
    {
        return std::visit(
            [statement, index](auto const& held) -> int {
                using Held = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<Held, std::monostate>)
                    return sqlite3_bind_null(statement, index);
                else if constexpr (std::is_same_v<Held, std::int64_t>)
                    return sqlite3_bind_int64(statement, index, held);
                else if constexpr (std::is_same_v<Held, double>)
                    return sqlite3_bind_double(statement, index, held);
                else if constexpr (std::is_same_v<Held, std::string>)
                    return sqlite3_bind_text64(
                        statement, index, held.data(), held.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
                else if (held.bytes.empty())
                    return sqlite3_bind_zeroblob(statement, index, 0); // a null pointer would bind NULL
                else
                    return sqlite3_bind_blob64(
                        statement, index, held.bytes.data(), held.bytes.size(), SQLITE_TRANSIENT);
            },
            value);
    }

}

Result<std::unique_ptr<SqlConnection>, SqlError> SqlConnection::open(
    std::filesystem::path const& path, SqlOpenMode mode)
{
    // Without SQLite's per-connection mutex, callers must not use one connection from two threads
    // at once.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case SqlOpenMode::ReadWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case SqlOpenMode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case SqlOpenMode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    }
    sqlite3* database = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &database, flags, nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still yields a handle, and the message lives in it, so the text is
        // copied before the handle is closed. Closing a null handle does nothing.
        SqlError error { .code = code,
            .message = database ? sqlite3_errmsg(database) : sqlite3_errstr(code) };
        error.message += " (" + path.string() + ")";
        sqlite3_close(database);
        return fail(error);
    }
    sqlite3_extended_result_codes(database, 1);
    return std::unique_ptr<SqlConnection>(new SqlConnection(database, path));
}

SqlConnection::SqlConnection(sqlite3* database, std::filesystem::path path)
    : m_database(database)
    , m_path(std::move(path))
{
}

SqlConnection::~SqlConnection()
{
    // Statements go first: sqlite3_close refuses to close a database that still has unfinalized
    // ones.
    for (auto& [text, statement] : m_statements)
        sqlite3_finalize(statement);
    sqlite3_close(m_database);
}

SqlError SqlConnection::lastError() const
{
    return { .code = sqlite3_extended_errcode(m_database), .message = sqlite3_errmsg(m_database) };
}

// Compiles a text on first use and keeps it. The cache owns the statement, so callers must not
// finalize it, and the pointer holds only until the cache is next emptied.
Result<sqlite3_stmt*, SqlError> SqlConnection::prepared(std::string_view sql)
{
    if (auto found = m_statements.find(sql); found != m_statements.end())
        return found->second;
    sqlite3_stmt* statement = nullptr;
    char const* tail = nullptr;
    if (sqlite3_prepare_v3(m_database, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
            &statement, &tail)
        != SQLITE_OK)
        return fail(lastError());
    if (!statement)
        return fail(SqlError { .code = SQLITE_MISUSE, .message = "The statement text is empty" });
    // SQLite compiles just the first statement and points tail past it. "SELECT 1; " leaves only a
    // blank and passes; "SELECT 1; SELECT 2" is refused, as is a comment after the semicolon.
    std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
    if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        sqlite3_finalize(statement);
        return fail(SqlError {
            .code = SQLITE_MISUSE, .message = "One statement per text: run the others separately" });
    }
    // With 64 statements held, the next new text finalizes them all and becomes the single entry.
    if (m_statements.size() >= maxCachedStatements) {
        for (auto& [text, cached] : m_statements)
            sqlite3_finalize(cached);
        m_statements.clear();
    }
    m_statements.emplace(std::string(sql), statement);
    return statement;
}

Result<SqlRows, SqlError> SqlConnection::execute(std::string_view sql, SqlBindings const& bindings)
{
    auto preparedStatement = prepared(sql);
    if (!preparedStatement.isOk())
        return fail(preparedStatement.error());
    sqlite3_stmt* statement = preparedStatement.value();
    // Runs on every way out, errors included. A reset alone keeps the bound values, so without the
    // clearing a later call that omits a parameter would reuse an old value in place of NULL.
    struct Reset {
        sqlite3_stmt* statement;
        ~Reset()
        {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    } reset { statement };

    for (auto const& [name, value] : bindings) {
        int index = sqlite3_bind_parameter_index(statement, name.c_str());
        if (index == 0)
            return fail(
                SqlError { .code = SQLITE_RANGE, .message = "The statement has no parameter " + name });
        if (bindValue(statement, index, value) != SQLITE_OK)
            return fail(lastError());
    }

    SqlRows result;
    int columnCount = sqlite3_column_count(statement);
    for (int column = 0; column < columnCount; ++column)
        result.columns.emplace_back(sqlite3_column_name(statement, column));
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        auto& row = result.rows.emplace_back();
        row.reserve(static_cast<std::size_t>(columnCount));
        for (int column = 0; column < columnCount; ++column)
            row.push_back(columnValue(statement, column));
    }
    if (code != SQLITE_DONE)
        return fail(lastError());
    // Both figures belong to the connection, not to this statement: after a SELECT they still show
    // what earlier writes left.
    result.changes = sqlite3_changes64(m_database);
    result.lastInsertId = sqlite3_last_insert_rowid(m_database);
    return result;
}

Result<void, SqlError> SqlConnection::begin()
{
    auto result = execute("BEGIN");
    if (!result.isOk())
        return fail(result.error());
    return {};
}

Result<void, SqlError> SqlConnection::commit()
{
    auto result = execute("COMMIT");
    if (!result.isOk())
        return fail(result.error());
    return {};
}

Result<void, SqlError> SqlConnection::rollback()
{
    auto result = execute("ROLLBACK");
    if (!result.isOk())
        return fail(result.error());
    return {};
}

// Asks SQLite and keeps no flag here, because SQLite can end a transaction itself after some
// errors.
bool SqlConnection::isInTransaction() const { return sqlite3_get_autocommit(m_database) == 0; }

Result<void, SqlError> SqlConnection::backupTo(SqlConnection& target)
{
    sqlite3_backup* backup = sqlite3_backup_init(target.m_database, "main", m_database, "main");
    if (!backup)
        return fail(target.lastError());
    // -1 copies all pages in one step, so success is SQLITE_DONE. The backup is finished before
    // the check so that a failure releases it too.
    int code = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (code != SQLITE_DONE)
        return fail(SqlError { .code = code, .message = sqlite3_errstr(code) });
    return {};
}

}
