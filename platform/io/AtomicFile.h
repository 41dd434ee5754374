#pragma once

#include "platform/core/Result.h"
#include "platform/io/FileError.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace rt {

// Replaces a file as one step: the new bytes go to a temporary file beside the target, are
// synced, and only commit() renames them over it. Until then the old file stays whole; an
// uncommitted temporary file is removed when the object ends.
class AtomicFile {
public:
    static constexpr unsigned sharedMode = 0644;
    static constexpr unsigned ownerOnlyMode = 0600;

    static Result<AtomicFile, FileError> stage(std::filesystem::path target, std::span<std::uint8_t const> bytes, unsigned mode = sharedMode);
    static Result<void, FileError> write(std::filesystem::path target, std::span<std::uint8_t const> bytes, unsigned mode = sharedMode);

    AtomicFile(AtomicFile&&) noexcept;
    AtomicFile& operator=(AtomicFile&&) = delete;
    ~AtomicFile();

    Result<void, FileError> commit();
    std::filesystem::path const& temporaryPath() const { return m_temporary; }

private:
    AtomicFile(std::filesystem::path target, std::filesystem::path temporary);

    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
};

}
