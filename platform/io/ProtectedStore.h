#pragma once

#include "platform/core/Result.h"
#include "platform/core/Value.h"
#include "platform/io/FileError.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string_view>

namespace rt {

// The store for secrets: values are encrypted at rest (XChaCha20-Poly1305) with a key made
// once per installation and kept in a file only its owner may read. Every change is written
// at once. Neither values nor the key ever reach the trace.
class ProtectedStore {
public:
    static constexpr std::size_t keySize = 32;

    static Result<std::unique_ptr<ProtectedStore>, FileError> open(std::filesystem::path const& folder);
    ~ProtectedStore();

    Value const& get(std::string_view key) const { return m_values.get(key); }
    bool has(std::string_view key) const { return m_values.has(key); }
    Result<void, FileError> set(std::string_view key, Value value);
    Result<void, FileError> remove(std::string_view key);

private:
    ProtectedStore(std::filesystem::path folder, std::array<std::uint8_t, keySize> key);
    void load();
    Result<void, FileError> save();
    std::filesystem::path dataFile() const;

    std::filesystem::path m_folder;
    std::array<std::uint8_t, keySize> m_key;
    ValueObject m_values;
};

}
