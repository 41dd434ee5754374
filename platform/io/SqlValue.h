#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace rt {

struct SqlBlob {
    std::vector<std::uint8_t> bytes {};
    bool operator==(SqlBlob const&) const = default;
};

// One SQL value: NULL, integer, real, text (may hold NUL bytes) or blob.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string, SqlBlob>;

// Parameters by their name in the statement text: "@id", ":id", "$id" or "?1".
using SqlBindings = std::vector<std::pair<std::string, SqlValue>>;

struct SqlRows {
    std::vector<std::string> columns {};
    std::vector<std::vector<SqlValue>> rows {};
    std::int64_t changes = 0;
    std::int64_t lastInsertId = 0;
};

struct SqlError {
    int code = 0;
    std::string message {};
};

}
