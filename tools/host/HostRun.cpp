/*
 * Turns command-line arguments and environment variables into what the app needs to start. The
 * data folder is chosen first, contextSetup lays out the app's folders below it, and startApp then
 * applies the domain, registers the classes and starts the main layout.
 */
#include "tools/host/HostRun.h"

#include "src/screens/support/ScreensRegistrations.h"
#include "src/shell/contents/Config.h"
#include "src/shell/support/MainLayout.h"
#include "src/viewer/support/ViewerRegistrations.h"

#include "platform/core/ClassRegistry.h"

#include <algorithm>
#include <cstdlib>

namespace host {

std::optional<std::string> option(std::vector<std::string> const& arguments, std::string_view name)
{
    // Stops one short of the end, so a name given last has no value and yields nullopt. The first
    // match wins, and the value is taken as it stands even if it looks like another option.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == name)
            return arguments[i + 1];
    }
    return std::nullopt;
}

bool hasFlag(std::vector<std::string> const& arguments, std::string_view name)
{
    return std::ranges::find(arguments, name) != arguments.end();
}

std::filesystem::path dataFolder()
{
    // An empty variable counts as unset. With neither variable usable, the path is relative to the
    // working folder.
    char const* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg)
        return std::filesystem::path(xdg) / "zorvane";
    char const* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local/share/zorvane";
}

app::AppContextSetup contextSetup(rt::EventLoop& loop, rt::DeviceServices& device,
    std::shared_ptr<rt::Stage> stage, std::filesystem::path const& appFolder,
    std::filesystem::path const& data)
{
    std::error_code ignored; // a folder that cannot be made fails at its first use, with the reason
    for (char const* name : { "storage", "documents", "temporary" })
        std::filesystem::create_directories(data / name, ignored);
    return { .loop = loop,
        .device = device,
        .stage = std::move(stage),
        .folders = { .application = appFolder,
            .storage = data / "storage",
            .documents = data / "documents",
            .temporaryBase = data / "temporary" },
        .storesFolder = data / "stores" };
}

rt::Result<std::shared_ptr<app::App>, std::string> startApp(std::vector<std::string> const& arguments)
{
    // The domain and the class registrations must be in place before the layout starts, as start
    // receives neither of them as an argument.
    if (auto domain = option(arguments, "--domain"))
        app::Config::useDomain(*domain);
    app::addViewerClasses(rt::ClassRegistry::shared());
    app::addScreensClasses(rt::ClassRegistry::shared());
    return app::MainLayout::start();
}

}
