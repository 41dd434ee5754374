#pragma once

#include "src/host/AppContext.h"
#include "src/shell/appManager/App.h"

#include "platform/core/Result.h"
#include "platform/display/Stage.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the programs that run the app share: the app context over a backend and the start of
// the main clip with the host's command-line settings.
namespace host {

inline constexpr rt::Size designSize { 768, 1024 };

std::optional<std::string> option(std::vector<std::string> const& arguments, std::string_view name);
bool hasFlag(std::vector<std::string> const& arguments, std::string_view name);

// The app's own files: $XDG_DATA_HOME/zorvane (~/.local/share/zorvane).
std::filesystem::path dataFolder();

// The app context over the backend's loop, device and stage, with the app folder given and
// the app's own folders below dataFolder.
app::AppContextSetup contextSetup(rt::EventLoop& loop, rt::DeviceServices& device,
    std::shared_ptr<rt::Stage> stage, std::filesystem::path const& appFolder,
    std::filesystem::path const& data);

// Applies --domain URL, then places the main clip on the context's stage.
rt::Result<std::shared_ptr<app::App>, std::string> startApp(std::vector<std::string> const& arguments);

}
