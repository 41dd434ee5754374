/*
 * Reads, writes and deletes whole files, with a different way of reporting failure for each.
 * loadFile separates a missing file from a failed read, seveFile returns a message that is empty
 * on success, and deleteAllFiles reports nothing to its caller.
 */
#include "src/toolkit/FileManager.h"

#include "platform/core/Trace.h"
#include "platform/io/FileRoots.h"
#include "platform/io/Files.h"

namespace app {

rt::Result<std::optional<rt::Bytes>, rt::FileError> FileManager::loadFile(std::filesystem::path const& file)
{
    if (!rt::Files::exists(file)) {
        rt::trace("File not found");
        return std::optional<rt::Bytes>();
    }
    auto bytes = rt::Files::read(file);
    if (!bytes)
        return rt::fail(bytes.error());
    return std::optional<rt::Bytes>(std::move(bytes).value());
}

std::string FileManager::seveFile(std::filesystem::path const& file, std::span<std::uint8_t const> bytes,
    std::function<void()> const& onSaved)
{
    auto written = rt::Files::write(file, bytes);
    // The empty text means success, so an error without a message must be given one here.
    if (!written)
        return written.error().message.empty() ? "Could not write " + file.string() : written.error().message;
    if (onSaved)
        onSaved();
    return {};
}

void FileManager::deleteAllFiles(std::filesystem::path const& folder)
{
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder, ignored)) {
        rt::trace("The folder : " + rt::FileRoots::toFileUrl(folder) + " dosn't exist");
        return;
    }
    // Children first, so that every folder is empty when its turn comes.
    std::vector<std::filesystem::path> entries;
    // Paths are collected before anything is removed, so deleting does not disturb the walk. The
    // walk lists a folder before its contents: a, a/b, a/b/c is therefore removed from c
    // backwards.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        entries.push_back(it->path());
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        std::filesystem::remove(*entry, ignored);
    std::filesystem::remove(folder, ignored);
}

}
