/*
 * Pairs a kind that callers can branch on with a readable message.
 */
#pragma once

#include <string>

namespace rt {

enum class FileErrorKind { NotFound, OutsideRoot, ReadOnly, AlreadyExists, Failed };

struct FileError {
    FileErrorKind kind = FileErrorKind::Failed;
    std::string message {};
};

}
