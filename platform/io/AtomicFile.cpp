/*
 * Replaces a file by filling a temporary neighbour and then putting it in the target's place.
 * stage creates, fills and closes the temporary file and returns an AtomicFile that owns it;
 * commit swaps or renames it over the target and clears m_temporary. A non-empty m_temporary thus
 * means there is still a file to unlink, which the destructor does.
 */
#include "platform/io/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace fs = std::filesystem;

namespace {

    FileError systemError(std::string const& what, fs::path const& path)
    {
        // Copied first, because building the message may change errno.
        int code = errno;
        return { code == ENOENT ? FileErrorKind::NotFound : FileErrorKind::Failed,
            what + " " + path.string() + ": " + std::strerror(code) };
    }

    bool writeAll(int descriptor, std::span<std::uint8_t const> bytes)
    {
        while (!bytes.empty()) {
            ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            // Zero counts as failure too, otherwise the loop could spin without progress.
            if (written <= 0)
                return false;
            // A write may take only part of the bytes: 4 of 10 leaves the last 6 for the next
            // round.
            bytes = bytes.subspan(static_cast<std::size_t>(written));
        }
        return true;
    }

    // A rename survives a power loss only once the folder holding the name is on disk as well.
    void syncFolder(fs::path const& folder)
    {
        int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor >= 0) {
            ::fsync(descriptor);
            ::close(descriptor);
        }
    }

}

Result<AtomicFile, FileError> AtomicFile::stage(
    fs::path target, std::span<std::uint8_t const> bytes, AtomicWriteOptions options)
{
    // Kept in the target's folder, since a rename cannot cross file systems.
    std::string pattern = target.string() + ".tmp-XXXXXX";
    int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0)
        return fail(systemError("Could not create a temporary file beside", target));
    // mkostemp has replaced the X's in pattern with the name it created.
    fs::path temporary(pattern);
    // The chain stops at the first failing step, so errno still belongs to that step when the
    // error is built. With PowerLoss the data is synced here, before commit makes it visible under
    // the target name.
    bool isWritten = ::fchmod(descriptor, static_cast<mode_t>(options.mode)) == 0
        && writeAll(descriptor, bytes)
        && (options.durability == Durability::ProcessCrash || ::fsync(descriptor) == 0);
    FileError error = isWritten ? FileError {} : systemError("Could not write", temporary);
    // close can report a late write error; an error found earlier is kept instead.
    if (::close(descriptor) != 0 && isWritten) {
        isWritten = false;
        error = systemError("Could not close", temporary);
    }
    if (!isWritten) {
        ::unlink(temporary.c_str());
        return fail(error);
    }
    return AtomicFile(std::move(target), std::move(temporary), options.durability);
}

Result<void, FileError> AtomicFile::write(
    fs::path target, std::span<std::uint8_t const> bytes, AtomicWriteOptions options)
{
    auto staged = stage(std::move(target), bytes, options);
    if (!staged.isOk())
        return fail(staged.error());
    return staged.value().commit();
}

// The test goes by name and type alone, so a file that another writer has staged at this moment
// matches too.
void AtomicFile::removeLeftovers(fs::path const& folder)
{
    constexpr std::string_view marker = ".tmp-";
    constexpr std::size_t uniquePart = 6; // the XXXXXX of mkostemp
    std::error_code error;
    for (auto const& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        auto at = name.rfind(marker);
        // In "a.txt.tmp-Ab12Cd" the marker is at 5, and 5 + 5 + 6 gives the full length of 16.
        bool isLeftover = at != std::string::npos && at > 0 && name.size() == at + marker.size() + uniquePart
            && entry.is_regular_file(error);
        if (isLeftover)
            fs::remove(entry.path(), error);
    }
}

AtomicFile::AtomicFile(fs::path target, fs::path temporary, Durability durability)
    : m_target(std::move(target))
    , m_temporary(std::move(temporary))
    , m_durability(durability)
{
}

// exchange leaves the source's name empty, so its destructor does not unlink the file this object
// now owns.
AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : m_target(std::move(other.m_target))
    , m_temporary(std::exchange(other.m_temporary, {}))
    , m_durability(other.m_durability)
{
}

AtomicFile::~AtomicFile()
{
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

Result<void, FileError> AtomicFile::commit()
{
    if (m_temporary.empty())
        return fail(FileError { FileErrorKind::Failed, "Nothing staged for " + m_target.string() });
    // NOTE: ext4 flushes the data of a file renamed over another, which costs milliseconds;
    // swapping the two names and removing the old file keeps the step atomic without that.
    struct stat existing { };
    // The swap needs a regular file at the target; a missing one, a symbolic link or a file system
    // without the exchange falls back to rename.
    bool isSwapped = m_durability == Durability::ProcessCrash && ::lstat(m_target.c_str(), &existing) == 0
        && S_ISREG(existing.st_mode)
        && ::renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, m_target.c_str(), RENAME_EXCHANGE) == 0;
    // After the swap the temporary name holds the old contents, so it is removed.
    if (isSwapped) {
        ::unlink(m_temporary.c_str());
    } else if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        // m_temporary stays set, so commit can be tried again or the destructor cleans up.
        return fail(systemError("Could not replace", m_target));
    }
    m_temporary.clear();
    if (m_durability == Durability::PowerLoss)
        syncFolder(m_target.parent_path());
    return {};
}

}
