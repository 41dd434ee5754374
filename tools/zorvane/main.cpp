// zorvane: a window when a display is present, otherwise a headless run that writes a PNG of
// the stage and says where. Options: --profile NAME, --headless, --out FILE, --ticks N,
// --app DIR, --photos DIR, --position LAT,LNG.
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "tools/demo/RuntimeDemo.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace {

std::optional<std::string> option(const std::vector<std::string>& arguments, std::string_view name)
{
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == name)
            return arguments[i + 1];
    }
    return std::nullopt;
}

bool hasFlag(const std::vector<std::string>& arguments, std::string_view name)
{
    return std::ranges::find(arguments, name) != arguments.end();
}

std::filesystem::path besideThisProgram(const std::string& name)
{
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(name) : self.parent_path() / name;
}

bool hasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

int runHeadless(const std::vector<std::string>& arguments, const std::string& profile,
    const std::filesystem::path& appFolder)
{
    auto created = rt::HeadlessBackend::create({ .profileName = profile, .appFolder = appFolder });
    if (!created) {
        std::cerr << "zorvane: " << created.error() << "\n";
        return 1;
    }
    auto& backend = *created.value();
    RuntimeDemo demo(backend.stage(), backend.device());
    auto ticks = option(arguments, "--ticks").value_or("60");
    backend.runTicks(std::strtoull(ticks.c_str(), nullptr, 10));
    auto out = std::filesystem::path(
        option(arguments, "--out").value_or(besideThisProgram("zorvane-stage.png").string()));
    auto written = backend.screenshot(out);
    if (!written) {
        std::cerr << "zorvane: " << written.error() << "\n";
        return 1;
    }
    std::cout << "No display: ran headless (" << backend.device().profile().name()
              << " profile) and wrote the stage to " << std::filesystem::absolute(out).string() << "\n";
    return 0;
}

}

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    auto profile = rt::DeviceProfile::choose(arguments,
        std::getenv(rt::DeviceProfile::environmentVariable.data())
            ? std::optional<std::string>(std::getenv(rt::DeviceProfile::environmentVariable.data()))
            : std::nullopt);
    if (!profile) {
        std::cerr << "zorvane: " << profile.error() << "\n";
        return 2;
    }
    std::filesystem::path appFolder = option(arguments, "--app").value_or(ZORV_SOURCE_ROOT);
    if (hasFlag(arguments, "--headless") || !hasDisplay())
        return runHeadless(arguments, profile.value().name(), appFolder);

    auto settings = rt::DesktopSettings::read(
        arguments, std::getenv("ZORV_PHOTO_FOLDER"), std::getenv("ZORV_POSITION"));
    if (!settings) {
        std::cerr << "zorvane: " << settings.error() << "\n";
        return 2;
    }
    auto created = rt::SdlBackend::create(
        { .profileName = profile.value().name(), .appFolder = appFolder, .settings = settings.value() });
    if (!created) {
        std::cerr << "zorvane: " << created.error() << "; running headless instead\n";
        return runHeadless(arguments, profile.value().name(), appFolder);
    }
    auto& backend = *created.value();
    RuntimeDemo demo(backend.stage(), backend.device());
    backend.run();
    return 0;
}
