#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class LocalFileKind {
    Pdf,
    Video,
};

// Opens a URL outside the app. Only web pages, "tel:", "mailto:" and store ("market:") links
// pass; anything else is refused with a trace line and an error. A local file is handed over
// only through openLocalFile: it must lie in one of the given folders and be what its name
// says (a ".pdf" starting with "%PDF-", a video name holding a video container).
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    Result<void> open(std::string_view url);
    Result<void> openLocalFile(std::filesystem::path const& file,
        std::vector<std::filesystem::path> const& allowedFolders, LocalFileKind kind);

    static Result<void> check(std::string_view url);
    // The file's real location (links resolved) when it may be handed over.
    static Result<std::filesystem::path> checkLocalFile(std::filesystem::path const& file,
        std::vector<std::filesystem::path> const& allowedFolders, LocalFileKind kind);
    static std::vector<std::string> const& allowedSchemes();

protected:
    virtual Result<void> launch(std::string const& url) = 0;
};

}
