#pragma once

#include "platform/core/Result.h"
#include "platform/core/Value.h"
#include "platform/io/FileError.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace app {

// Whole-file reads and writes on resolved paths.
class FileManager {
public:
    FileManager() = delete;

    // Null for a missing file; a read failure of an existing file is an error.
    static rt::Result<std::optional<rt::Bytes>, rt::FileError> loadFile(std::filesystem::path const& file);
    // Replaces the file atomically, so a failed write keeps the old one. The empty text on
    // success (after onSaved ran), else the failure's message.
    static std::string seveFile(std::filesystem::path const& file, std::span<std::uint8_t const> bytes,
        std::function<void()> const& onSaved = {});
    // Deletes the folder with everything in it, ignoring what cannot be deleted.
    static void deleteAllFiles(std::filesystem::path const& folder);
};

}
