#pragma once

#include "src/host/AppContext.h"
#include "src/screens/support/ScreensRegistrations.h"
#include "src/shell/appManager/App.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/appManager/PageManager.h"
#include "src/shell/contents/Config.h"
#include "src/shell/support/MainLayout.h"
#include "src/viewer/support/ViewerRegistrations.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/ClassRegistry.h"
#include "platform/display/DisplayObjectContainer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

// The whole app on the headless backend as the host starts it, in a folder of its own: what
// the screens' tests and benchmarks share. No GoogleTest here, so benchmarks use it as well.
namespace app::test {

// The backend at the screen of that device profile, over the folder's copy of Data/ (made
// once, so a second start in the same folder finds the first run's files).
inline std::unique_ptr<rt::HeadlessBackend> headlessBackend(
    std::filesystem::path const& folder, std::string const& profile)
{
    auto app = folder / "app";
    std::filesystem::create_directories(app);
    if (!std::filesystem::exists(app / "Data"))
        std::filesystem::copy(std::filesystem::path(ZORV_SOURCE_ROOT) / "Data", app / "Data",
            std::filesystem::copy_options::recursive);
    for (char const* name : { "storage", "documents", "temporary" })
        std::filesystem::create_directories(folder / name);
    auto device = rt::DeviceProfile::named(profile).value();
    return rt::HeadlessBackend::create(
        { .profileName = profile,
            .appFolder = app,
            .design = { 768, 1024 },
            .screen = rt::Size { double(device.screenResolutionX()), double(device.screenResolutionY()) } })
        .value();
}

// What the host hands the app: the backend's loop, device and stage, and the folder's places.
inline AppContextSetup appContextSetup(rt::HeadlessBackend& backend, std::filesystem::path const& folder)
{
    return { .loop = backend.loop(),
        .device = backend.device(),
        .stage = backend.sharedStage(),
        .folders = { .application = folder / "app",
            .storage = folder / "storage",
            .documents = folder / "documents",
            .temporaryBase = folder / "temporary" },
        .storesFolder = folder / "stores" };
}

// The screens' document class on the stage, talking to the listing service at `domain`.
inline rt::Result<std::shared_ptr<App>, std::string> startScreens(std::string const& domain)
{
    Config::useDomain(domain);
    auto& registry = rt::ClassRegistry::shared();
    addViewerClasses(registry);
    addScreensClasses(registry);
    return MainLayout::start();
}

// The first object of that class below the container, depth first.
template <typename T> std::shared_ptr<T> findIn(rt::DisplayObjectContainer const& container)
{
    for (auto const& child : container.children()) {
        if (auto match = std::dynamic_pointer_cast<T>(child))
            return match;
        if (auto const* inner = dynamic_cast<rt::DisplayObjectContainer const*>(child.get())) {
            if (auto found = findIn<T>(*inner))
                return found;
        }
    }
    return nullptr;
}

// Opens the page as a link of that history level does.
inline void openPage(App& shell, std::string const& id, std::int32_t level)
{
    LinkData link;
    link.id = id;
    link.level = level;
    AppEventContent event(link);
    shell.pageManagerObject()->dispatchEvent(event);
}

}
