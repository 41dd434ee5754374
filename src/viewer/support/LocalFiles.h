#pragma once

#include "platform/device/UrlOpener.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Local targets of the media viewer: file URLs or paths, the app's own folders, and the hand-over
// of a downloaded file to the system's opener.
class LocalFiles {
public:
    LocalFiles() = delete;

    // The path of a local target: a file URL ("file:" read once, never prefixed again) or a path.
    static std::optional<std::filesystem::path> pathOf(std::string const& target);
    // The app's folders: the read-only application folder, storage, documents and temporary.
    static std::vector<std::filesystem::path> appFolders();
    // An existing regular file whose real location lies in one of the app's folders.
    static bool isAppFile(std::string const& target);
    // A file URL inside the app's folders.
    static bool isAppFileUrl(std::string const& url);
    // Hands a file of the download cache to the device's opener, checked to be what its name says.
    static bool openDownloaded(std::string const& target, rt::LocalFileKind kind);
};

}
