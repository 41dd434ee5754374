/*
 * Tells local targets from web addresses and decides whether a file lies in one of the app's
 * folders. The folder checks turn the target into a path, resolve it on disk and only then compare
 * it, so links and ".." count by where they lead. openDownloaded makes no such check itself but
 * passes the cache folders to the opener.
 */
#include "src/viewer/support/LocalFiles.h"

#include "src/host/AppContext.h"
#include "src/toolkit/netManager/urlSaver/URLSaver.h"

#include "platform/core/Trace.h"
#include "platform/device/DeviceServices.h"
#include "platform/io/FileRoots.h"

#include <algorithm>

namespace app {

namespace {

    // Expects a path that is already resolved. Comparing whole components keeps "/data/app2/x" out
    // of "/data/app", which a text prefix would let in; the folder itself does not count as
    // inside.
    bool isInside(std::filesystem::path const& file, std::filesystem::path const& folder)
    {
        std::error_code error;
        auto root = std::filesystem::weakly_canonical(folder, error);
        if (error)
            return false;
        auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
        return rootEnd == root.end() && fileAt != file.end();
    }

}

std::optional<std::filesystem::path> LocalFiles::pathOf(std::string const& target)
{
    if (target.starts_with("file:"))
        return rt::FileRoots::fromFileUrl(target);
    if (target.empty() || target.find("://") != std::string::npos)
        return std::nullopt;
    return std::filesystem::path(target);
}

std::vector<std::filesystem::path> LocalFiles::appFolders()
{
    auto const& roots = AppContext::current().roots();
    return { roots.folder(rt::FileRoot::Application), roots.folder(rt::FileRoot::Storage),
        roots.folder(rt::FileRoot::Documents), roots.folder(rt::FileRoot::Temporary) };
}

bool LocalFiles::isAppFile(std::string const& target)
{
    auto path = pathOf(target);
    if (!path)
        return false;
    std::error_code error;
    // canonical fails for a path that does not exist, so a missing file ends as false here.
    auto real = std::filesystem::canonical(*path, error);
    if (error || !std::filesystem::is_regular_file(real, error))
        return false;
    return std::ranges::any_of(appFolders(), [&real](auto const& folder) { return isInside(real, folder); });
}

bool LocalFiles::isAppFileUrl(std::string const& url)
{
    if (!url.starts_with("file:"))
        return false;
    auto path = rt::FileRoots::fromFileUrl(url);
    if (!path)
        return false;
    std::error_code error;
    // Unlike isAppFile, this accepts a file that does not exist yet, since weakly_canonical
    // resolves only the part that does.
    auto real = std::filesystem::weakly_canonical(*path, error);
    return !error
        && std::ranges::any_of(appFolders(), [&real](auto const& folder) { return isInside(real, folder); });
}

bool LocalFiles::openDownloaded(std::string const& target, rt::LocalFileKind kind)
{
    auto path = pathOf(target);
    if (!path) {
        rt::trace("Not opened outside the app: no local file:", target);
        return false;
    }
    return AppContext::current()
        .device()
        .urlOpener()
        .openLocalFile(*path, URLSaver::cacheFolders(), kind)
        .isOk();
}

}
