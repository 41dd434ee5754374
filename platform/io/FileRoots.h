#pragma once

#include "platform/core/Result.h"
#include "platform/io/FileError.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

enum class FileRoot { Application, Storage, Documents, Temporary };

struct FileRootFolders {
    std::filesystem::path application {};
    std::filesystem::path storage {};
    std::filesystem::path documents {};
    std::filesystem::path temporaryBase {};
};

// The folders the app may reach. The application folder (holding Data/) is read-only; the
// temporary folder is fresh for every run: the base is emptied when the roots are made.
class FileRoots {
public:
    explicit FileRoots(FileRootFolders);

    std::filesystem::path const& folder(FileRoot) const;
    bool isWritable(FileRoot root) const { return root != FileRoot::Application; }

    // A path relative to the root; an absolute path, one that climbs out, one whose real
    // location (symbolic links resolved) lies outside the root, or one holding a NUL is refused.
    Result<std::filesystem::path, FileError> resolve(FileRoot, std::string_view relative) const;
    Result<std::filesystem::path, FileError> resolveForWriting(FileRoot, std::string_view relative) const;
    // The root that holds an absolute path, when one does.
    std::optional<FileRoot> rootOf(std::filesystem::path const&) const;

    // Whether the real location of path (symbolic links resolved) is folder or lies inside it.
    static bool isReallyInside(std::filesystem::path const& folder, std::filesystem::path const& path);

    static std::string toFileUrl(std::filesystem::path const&);
    static std::optional<std::filesystem::path> fromFileUrl(std::string_view url);

private:
    FileRootFolders m_folders;
    std::filesystem::path m_temporary;
};

}
