#pragma once

#include "platform/core/Result.h"
#include "platform/io/FileError.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace rt {

// How far a replaced file is safe: ProcessCrash relies on the rename alone (the system
// writes the data out later); PowerLoss also syncs the data and the folder, which costs
// milliseconds.
enum class Durability { ProcessCrash, PowerLoss };

struct AtomicWriteOptions {
    unsigned mode = 0644;
    Durability durability = Durability::ProcessCrash;
};

// Replaces a file as one step: the new bytes go to a temporary file beside the target and
// only commit() renames them over it. Until then the old file stays whole; an uncommitted
// temporary file is removed when the object ends.
class AtomicFile {
public:
    static constexpr AtomicWriteOptions secret { .mode = 0600, .durability = Durability::PowerLoss };

    static Result<AtomicFile, FileError> stage(
        std::filesystem::path target, std::span<std::uint8_t const> bytes, AtomicWriteOptions options = {});
    static Result<void, FileError> write(
        std::filesystem::path target, std::span<std::uint8_t const> bytes, AtomicWriteOptions options = {});

    AtomicFile(AtomicFile&&) noexcept;
    AtomicFile& operator=(AtomicFile&&) = delete;
    ~AtomicFile();

    // Removes the temporary files a killed write left in folder (not below it).
    static void removeLeftovers(std::filesystem::path const& folder);

    Result<void, FileError> commit();
    std::filesystem::path const& temporaryPath() const { return m_temporary; }

private:
    AtomicFile(std::filesystem::path target, std::filesystem::path temporary, Durability);

    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    Durability m_durability;
};

}
