/*
 * Maps relative paths onto a few root folders and refuses those that lead out of them. The
 * constructor creates the storage and documents folders and a temporary one named after the
 * process. resolve checks the text of a path first and then its real location on disk, with links
 * followed; resolveForWriting refuses read-only roots before that. Two static helpers translate
 * between paths and file URLs.
 */
#include "platform/io/FileRoots.h"
#include "platform/core/Number.h"

#include <unistd.h>

namespace rt {

namespace fs = std::filesystem;

namespace {

    // The slash is included so that a path keeps its separators in the URL.
    bool isUnreserved(unsigned char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~' || c == '/';
    }

    // Compares whole path parts, not characters, and does not look at the disk. Against /a/b, the
    // path /a/b/c gives "c" and is inside, while /a/bc gives "../bc" and is not.
    bool isInside(fs::path const& folder, fs::path const& path)
    {
        auto relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
        return !relative.empty() && *relative.begin() != "..";
    }

    // Where the path really lies, symbolic links resolved (a missing tail taken as it is).
    // weakly_canonical leaves a dangling link in place, so such a link is followed by hand.
    std::optional<fs::path> realLocation(fs::path path)
    {
        // The limit ends loops of links; a path still unresolved after 40 rounds has no location,
        // and isReallyInside then refuses it.
        for (int hops = 0; hops < 40; ++hops) {
            std::error_code error;
            fs::path real = fs::weakly_canonical(path, error);
            if (error)
                return std::nullopt;
            fs::path prefix;
            bool isFollowed = false;
            for (auto const& part : real) {
                prefix /= part;
                // A part that does not exist is no link either, so a file yet to be created
                // passes.
                if (fs::symlink_status(prefix, error).type() != fs::file_type::symlink)
                    continue;
                auto target = fs::read_symlink(prefix, error);
                if (error)
                    return std::nullopt;
                // If /r/a links to ../x and real is /r/a/f, path becomes /r/../x/f and the next
                // round resolves that.
                path = (target.is_absolute() ? target : prefix.parent_path() / target)
                    / real.lexically_relative(prefix);
                isFollowed = true;
                break;
            }
            if (!isFollowed)
                return real;
        }
        return std::nullopt;
    }

}

FileRoots::FileRoots(FileRootFolders folders)
    : m_folders(std::move(folders))
{
    std::error_code ignored;
    fs::create_directories(m_folders.storage, ignored);
    fs::create_directories(m_folders.documents, ignored);
    // Wipes the whole base with the run folders of earlier processes, so nothing meant to last may
    // lie there. It has to come before this run's folder is made.
    fs::remove_all(m_folders.temporaryBase, ignored);
    m_temporary = m_folders.temporaryBase / ("run-" + std::to_string(::getpid()));
    fs::create_directories(m_temporary, ignored);
}

fs::path const& FileRoots::folder(FileRoot root) const
{
    switch (root) {
    case FileRoot::Application:
        return m_folders.application;
    case FileRoot::Storage:
        return m_folders.storage;
    case FileRoot::Documents:
        return m_folders.documents;
    case FileRoot::Temporary:
        break;
    }
    return m_temporary;
}

Result<fs::path, FileError> FileRoots::resolve(FileRoot root, std::string_view relative) const
{
    // The system ends a path at a NUL byte: "..\0" would name the folder above the root.
    if (relative.find('\0') != std::string_view::npos)
        return fail(FileError { FileErrorKind::OutsideRoot, "A path cannot hold a NUL byte" });
    fs::path given(relative);
    if (given.is_absolute() || given.has_root_name())
        return fail(FileError {
            FileErrorKind::OutsideRoot, "Give a path relative to its root: " + std::string(relative) });
    fs::path normal = given.lexically_normal();
    // Normalizing moves surplus ".." parts to the front: a/../../b becomes ../b, so looking at the
    // first part is enough.
    if (!normal.empty() && *normal.begin() == "..")
        return fail(FileError {
            FileErrorKind::OutsideRoot, "The path climbs out of its root: " + std::string(relative) });
    // An empty path or "." means the root itself; joining either one would leave a trailing slash
    // on the result.
    fs::path resolved = normal.empty() || normal == "." ? folder(root).lexically_normal()
                                                        : (folder(root) / normal).lexically_normal();
    if (!isReallyInside(folder(root), resolved))
        return fail(FileError { FileErrorKind::OutsideRoot,
            "The path leads out of its root through a symbolic link: " + std::string(relative) });
    return resolved;
}

bool FileRoots::isReallyInside(fs::path const& folder, fs::path const& path)
{
    // The folder is resolved as well, because it may itself lie behind a link and its real
    // children would then seem to be outside.
    auto realFolder = realLocation(folder);
    auto realPath = realLocation(path);
    if (!realFolder || !realPath)
        return false;
    return *realPath == *realFolder || isInside(*realFolder, *realPath);
}

Result<fs::path, FileError> FileRoots::resolveForWriting(FileRoot root, std::string_view relative) const
{
    if (!isWritable(root))
        return fail(FileError {
            FileErrorKind::ReadOnly, "The application folder is read-only: " + std::string(relative) });
    return resolve(root, relative);
}

std::optional<FileRoot> FileRoots::rootOf(fs::path const& path) const
{
    // The first match wins, so the order matters when roots nest: with Documents inside Storage, a
    // path in both is reported as Documents.
    for (auto root : { FileRoot::Temporary, FileRoot::Documents, FileRoot::Storage, FileRoot::Application }) {
        if (isInside(folder(root), path))
            return root;
    }
    return std::nullopt;
}

std::string FileRoots::toFileUrl(fs::path const& path)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // Works byte by byte, so a multi-byte character becomes several escapes. A space, 0x20, gives
    // digits 2 and 0, hence "%20".
    for (unsigned char c : fs::absolute(path).lexically_normal().string()) {
        if (isUnreserved(c)) {
            url.push_back(static_cast<char>(c));
        } else {
            url.push_back('%');
            url.push_back(hex[c >> 4]);
            url.push_back(hex[c & 15]);
        }
    }
    return url;
}

std::optional<fs::path> FileRoots::fromFileUrl(std::string_view url)
{
    constexpr std::string_view scheme = "file://";
    if (url.substr(0, scheme.size()) != scheme)
        return std::nullopt;
    url.remove_prefix(scheme.size());
    // Only local files: an empty host or "localhost".
    if (url.substr(0, 9) == "localhost")
        url.remove_prefix(9);
    if (url.empty() || url.front() != '/' || url.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string decoded;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] != '%') {
            decoded.push_back(url[i]);
            continue;
        }
        if (i + 2 >= url.size() || hexDigitValue(url[i + 1]) < 0 || hexDigitValue(url[i + 2]) < 0)
            return std::nullopt;
        // For "%41" this is 4 * 16 + 1 = 65, the letter A.
        char c = static_cast<char>(hexDigitValue(url[i + 1]) * 16 + hexDigitValue(url[i + 2]));
        // An escaped NUL is refused like a raw one, since the system would end the path there.
        if (c == '\0')
            return std::nullopt;
        decoded.push_back(c);
        i += 2;
    }
    return fs::path(decoded);
}

}
