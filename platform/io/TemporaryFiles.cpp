/*
 * Creates an empty, uniquely named file in the temporary folder and hands back its path alone,
 * since the descriptor is closed first. A caller opens the file again by that path, and nothing
 * here deletes it.
 */
#include "platform/io/TemporaryFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

Result<std::filesystem::path, FileError> TemporaryFiles::create(
    FileRoots const& roots, std::string_view prefix, std::string_view extension)
{
    // A NUL would end the C string early, so the six X's would no longer sit right before the
    // suffix length that mkostemps is given.
    if (prefix.find('/') != std::string_view::npos || extension.find('/') != std::string_view::npos
        || prefix.find('\0') != std::string_view::npos || extension.find('\0') != std::string_view::npos)
        return fail(FileError { FileErrorKind::OutsideRoot,
            "A temporary file's prefix and extension name no folder: \"" + std::string(prefix) + "\", \""
                + std::string(extension) + "\"" });
    auto const& folder = roots.folder(FileRoot::Temporary);
    std::error_code ignored;
    // An error here shows up as the failure of mkostemps below.
    std::filesystem::create_directories(folder, ignored);
    std::string pattern = (folder / (std::string(prefix) + "XXXXXX")).string() + std::string(extension);
    int descriptor = ::mkostemps(pattern.data(), static_cast<int>(extension.size()), O_CLOEXEC);
    if (descriptor < 0)
        return fail(FileError { errno == ENOENT ? FileErrorKind::NotFound : FileErrorKind::Failed,
            "Could not create a temporary file in " + folder.string() + ": " + std::strerror(errno) });
    ::fchmod(descriptor, S_IRUSR | S_IWUSR);
    ::close(descriptor);
    // mkostemps has replaced the X's in place.
    return std::filesystem::path(pattern);
}

}
