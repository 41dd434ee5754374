#pragma once

#include "platform/core/Result.h"
#include "platform/core/Value.h"
#include "platform/io/FileError.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace rt {

// One named store of values that survives restarts. set() and remove() change the values in
// memory; flush() writes them all to the store's file atomically; write() does both.
// A file that cannot be read as a store opens as an empty store and is moved aside first.
class LocalStore {
public:
    LocalStore(std::filesystem::path file, std::string name);

    std::string const& name() const { return m_name; }
    std::filesystem::path const& file() const { return m_file; }

    // The value under key, or undefined when unset.
    Value const& get(std::string_view key) const { return m_values.get(key); }
    bool has(std::string_view key) const { return m_values.has(key); }
    ValueObject const& values() const { return m_values; }

    void set(std::string_view key, Value value);
    bool remove(std::string_view key);
    void clear();

    // Whether set, remove or clear changed the values since the last successful flush.
    bool hasUnwrittenChanges() const { return m_unwritten; }
    Result<void, FileError> flush();
    Result<void, FileError> write(std::string_view key, Value value);

private:
    void load();
    void moveAside();

    std::filesystem::path m_file;
    std::string m_name;
    ValueObject m_values;
    bool m_unwritten = false;
};

}
