/*
 * Reads, writes, copies, lists and deletes files and folders with blocking calls, and turns
 * failures into FileError values. Reading uses POSIX descriptors, writing goes through AtomicFile,
 * and the rest uses std::filesystem with error codes. copy is built from read and the atomic
 * write, so it holds the whole file in memory. The functions share no state, so each call stands
 * alone.
 */
#include "platform/io/Files.h"

#include "platform/io/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace fs = std::filesystem;

namespace {

    FileError errorFrom(std::error_code const& code, std::string const& what, fs::path const& path)
    {
        // Only a missing path becomes NotFound; a refused permission, for instance, is Failed.
        auto kind
            = code == std::errc::no_such_file_or_directory ? FileErrorKind::NotFound : FileErrorKind::Failed;
        return { kind, what + " " + path.string() + ": " + code.message() };
    }

    // Call this straight after the failing system call, since a later call may overwrite errno.
    FileError errnoError(std::string const& what, fs::path const& path)
    {
        return errorFrom(std::error_code(errno, std::generic_category()), what, path);
    }

}

Result<std::vector<std::uint8_t>, FileError> Files::read(fs::path const& path)
{
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return fail(errnoError("Could not open", path));
    struct stat status { };
    // A folder can be opened for reading too, so the type is checked here, on the open descriptor
    // rather than on the path.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return fail(FileError { FileErrorKind::Failed, "Not a readable file: " + path.string() });
    }
    std::vector<std::uint8_t> bytes;
    // The size is only a hint: the loop reads to the end, so a file that grows or shrinks
    // meanwhile still gives the bytes actually read.
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        // A file of 150,000 bytes arrives in at least three reads, such as 65,536, 65,536 and
        // 18,928, and then a count of 0 ends the loop.
        ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            // Built before close, which could change errno.
            auto error = errnoError("Could not read", path);
            ::close(descriptor);
            return fail(error);
        }
        if (count == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    ::close(descriptor);
    return bytes;
}

Result<void, FileError> Files::write(fs::path const& path, std::span<std::uint8_t const> bytes)
{
    return AtomicFile::write(path, bytes);
}

bool Files::exists(fs::path const& path)
{
    // A path that cannot be examined counts as absent.
    std::error_code ignored;
    return fs::exists(path, ignored);
}

Result<std::uint64_t, FileError> Files::size(fs::path const& path)
{
    std::error_code code;
    auto bytes = fs::file_size(path, code);
    if (code)
        return fail(errorFrom(code, "Could not measure", path));
    return static_cast<std::uint64_t>(bytes);
}

Result<void, FileError> Files::remove(fs::path const& path)
{
    std::error_code code;
    // fs::remove would delete an empty folder, so folders are turned away first.
    if (fs::is_directory(path, code))
        return fail(FileError { FileErrorKind::Failed, "Use removeFolder for the folder " + path.string() });
    if (!fs::remove(path, code)) {
        // A false result without a code means that nothing was there.
        if (code)
            return fail(errorFrom(code, "Could not delete", path));
        return fail(FileError { FileErrorKind::NotFound, "Nothing to delete at " + path.string() });
    }
    return {};
}

Result<void, FileError> Files::copy(fs::path const& from, fs::path const& to, CopyMode mode)
{
    if (mode == CopyMode::KeepExisting && exists(to))
        return fail(FileError { FileErrorKind::AlreadyExists, "The copy target exists: " + to.string() });
    // Through read and an atomic write, so a failed copy never leaves half a file.
    auto bytes = read(from);
    if (!bytes.isOk())
        return fail(bytes.error());
    return AtomicFile::write(to, bytes.value());
}

Result<void, FileError> Files::makeFolder(fs::path const& path)
{
    std::error_code code;
    // Makes missing parents too; a folder that already exists is a success.
    fs::create_directories(path, code);
    if (code)
        return fail(errorFrom(code, "Could not make the folder", path));
    return {};
}

Result<std::vector<FolderEntry>, FileError> Files::list(fs::path const& folder)
{
    std::error_code code;
    fs::directory_iterator entries(folder, code);
    if (code)
        return fail(errorFrom(code, "Could not list", folder));
    std::vector<FolderEntry> listed;
    for (auto const& entry : entries) {
        std::error_code ignored;
        bool isFolder = entry.is_directory(ignored);
        listed.push_back({ .path = entry.path(),
            .isFolder = isFolder,
            .size = isFolder ? 0 : static_cast<std::uint64_t>(entry.file_size(ignored)) });
    }
    // Directory iteration has no set order.
    std::sort(listed.begin(), listed.end(), [](auto const& a, auto const& b) { return a.path < b.path; });
    return listed;
}

Result<void, FileError> Files::removeFolder(fs::path const& path)
{
    std::error_code code;
    // remove_all treats a missing path as success and would delete a plain file, so both are
    // reported as NotFound here.
    if (!fs::is_directory(path, code))
        return fail(FileError { FileErrorKind::NotFound, "No folder at " + path.string() });
    fs::remove_all(path, code);
    // On failure part of the contents may already be gone.
    if (code)
        return fail(errorFrom(code, "Could not delete the folder", path));
    return {};
}

}
