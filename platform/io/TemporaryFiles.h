#pragma once

#include "platform/core/Result.h"
#include "platform/io/FileError.h"
#include "platform/io/FileRoots.h"

#include <filesystem>
#include <string_view>

namespace rt {

// New files in the run's temporary folder.
class TemporaryFiles {
public:
    TemporaryFiles() = delete;

    // Creates an empty file (owner read and write only) under a name no other file of the
    // folder has: the prefix, six random characters, then the extension (".mp4", or empty).
    // The prefix and the extension may not hold a path separator.
    static Result<std::filesystem::path, FileError> create(
        FileRoots const&, std::string_view prefix, std::string_view extension);
};

}
