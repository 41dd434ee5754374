/*
 * Declares static file and folder operations that report failure through Result, apart from
 * exists, which gives a plain bool. They keep no state between calls.
 */
#pragma once

#include "platform/core/Result.h"
#include "platform/io/FileError.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace rt {

// KeepExisting makes copy fail with AlreadyExists when the target is there.
enum class CopyMode { Overwrite, KeepExisting };

struct FolderEntry {
    std::filesystem::path path {};
    bool isFolder = false;
    // In bytes; list sets 0 for a folder.
    std::uint64_t size = 0;
};

// Synchronous whole-file operations on resolved paths (see FileRoots). Writes are atomic.
class Files {
public:
    static Result<std::vector<std::uint8_t>, FileError> read(std::filesystem::path const&);
    static Result<void, FileError> write(std::filesystem::path const&, std::span<std::uint8_t const>);
    static bool exists(std::filesystem::path const&);
    static Result<std::uint64_t, FileError> size(std::filesystem::path const&);
    // Refuses folders, even empty ones; those go to removeFolder.
    static Result<void, FileError> remove(std::filesystem::path const&);
    static Result<void, FileError> copy(
        std::filesystem::path const& from, std::filesystem::path const& to, CopyMode);
    static Result<void, FileError> makeFolder(std::filesystem::path const&);
    // Entries sorted by name.
    static Result<std::vector<FolderEntry>, FileError> list(std::filesystem::path const& folder);
    // Deletes the folder with everything in it.
    static Result<void, FileError> removeFolder(std::filesystem::path const&);
};

}
