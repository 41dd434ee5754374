#pragma once

#include "platform/core/Result.h"
#include "platform/io/SqlValue.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace rt {

enum class SqlOpenMode { ReadWriteCreate, ReadWrite, ReadOnly };

// A synchronous SQLite connection. Statements take values only as bound parameters; one text
// holds one statement. Prepared statements are kept per text for reuse.
class SqlConnection {
public:
    static Result<std::unique_ptr<SqlConnection>, SqlError> open(
        std::filesystem::path const&, SqlOpenMode = SqlOpenMode::ReadWriteCreate);
    ~SqlConnection();
    SqlConnection(SqlConnection const&) = delete;
    SqlConnection& operator=(SqlConnection const&) = delete;

    Result<SqlRows, SqlError> execute(std::string_view sql, SqlBindings const& = {});

    Result<void, SqlError> begin();
    Result<void, SqlError> commit();
    Result<void, SqlError> rollback();
    bool isInTransaction() const;

    // Copies this whole database over target's, replacing what target held.
    Result<void, SqlError> backupTo(SqlConnection& target);

    std::filesystem::path const& path() const { return m_path; }

private:
    SqlConnection(sqlite3*, std::filesystem::path);
    Result<sqlite3_stmt*, SqlError> prepared(std::string_view sql);
    SqlError lastError() const;

    sqlite3* m_database;
    std::filesystem::path m_path;
    std::map<std::string, sqlite3_stmt*, std::less<>> m_statements;
};

}
