// zorvane: the app, in a window when a display is present, otherwise a headless run that plays
// the intro, shows the home page and writes a PNG of the screen. Options: --profile NAME,
// --headless, --out FILE, --ticks N (after the home page is ready), --app DIR, --photos DIR,
// --position LAT,LNG, --domain URL (the listing service's base URL for this run). The app's
// own files go below $XDG_DATA_HOME/zorvane (~/.local/share/zorvane).
#include "tools/host/HostRun.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"

#include <cstdlib>
#include <iostream>

namespace {

// Finds the folder of the running executable through Linux's /proc link, independent of the
// working directory. If the link cannot be read, the bare name is returned, which then means the
// working directory.
std::filesystem::path besideThisProgram(std::string const& name)
{
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(name) : self.parent_path() / name;
}

// A variable that is set but empty counts as no display.
bool hasDisplay()
{
    char const* x11 = std::getenv("DISPLAY");
    char const* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

constexpr std::uint64_t maxStartTicks = 600;

// Reports the error here and hands the result on, so both ways of running only need to return 1.
// The caller must keep the result, as it shares ownership of the app.
rt::Result<std::shared_ptr<app::App>, std::string> startApp(std::vector<std::string> const& arguments)
{
    auto started = host::startApp(arguments);
    if (!started)
        std::cerr << "zorvane: " << started.error() << "\n";
    return started;
}

// The profile has to be a known name, since value() is taken without a check. Both callers pass
// the name of a profile that main has already resolved.
int runHeadless(std::vector<std::string> const& arguments, std::string const& profile,
    std::filesystem::path const& appFolder)
{
    auto const& device = rt::DeviceProfile::named(profile).value();
    auto created = rt::HeadlessBackend::create({ .profileName = profile,
        .appFolder = appFolder,
        .design = host::designSize,
        .screen = rt::Size { double(device.screenResolutionX()), double(device.screenResolutionY()) } });
    if (!created) {
        std::cerr << "zorvane: " << created.error() << "\n";
        return 1;
    }
    auto& backend = *created.value();
    // Built from the backend's parts and declared after it, so it is destroyed before them. It
    // also has to exist before the app is started.
    app::AppContext context(host::contextSetup(
        backend.loop(), backend.device(), backend.sharedStage(), appFolder, host::dataFolder()));
    auto started = startApp(arguments);
    if (!started)
        return 1;
    auto const& shell = *started.value();
    // A slow start is only a warning. The run goes on and still writes the picture, which then
    // shows how far the app came.
    if (!backend.runTicksUntil([&shell] { return shell.appIsReady(); }, maxStartTicks))
        std::cerr << "zorvane: the home page was not ready after " << maxStartTicks << " ticks\n";
    // 30 further ticks unless told otherwise. Text that does not begin with a number is read by
    // strtoull as 0.
    auto ticks = host::option(arguments, "--ticks").value_or("30");
    backend.runTicks(std::strtoull(ticks.c_str(), nullptr, 10));
    auto out = std::filesystem::path(
        host::option(arguments, "--out").value_or(besideThisProgram("zorvane-stage.png").string()));
    auto written = backend.screenshot(out);
    if (!written) {
        std::cerr << "zorvane: " << written.error() << "\n";
        return 1;
    }
    std::cout << "No display: ran headless (" << backend.device().profile().name()
              << " profile) and wrote the home page to " << std::filesystem::absolute(out).string() << "\n";
    return 0;
}

}

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // A missing variable is passed as nullopt, because a string must not be built from a null
    // pointer.
    auto profile = rt::DeviceProfile::choose(arguments,
        std::getenv(rt::DeviceProfile::environmentVariable.data())
            ? std::optional<std::string>(std::getenv(rt::DeviceProfile::environmentVariable.data()))
            : std::nullopt);
    if (!profile) {
        std::cerr << "zorvane: " << profile.error() << "\n";
        return 2;
    }
    std::filesystem::path appFolder = host::option(arguments, "--app").value_or(ZORV_SOURCE_ROOT);
    // Decided before the desktop settings are read, so a bad photo folder or position cannot stop
    // a headless run.
    if (host::hasFlag(arguments, "--headless") || !hasDisplay())
        return runHeadless(arguments, profile.value().name(), appFolder);

    auto settings = rt::DesktopSettings::read(
        arguments, std::getenv("ZORV_PHOTO_FOLDER"), std::getenv("ZORV_POSITION"));
    if (!settings) {
        std::cerr << "zorvane: " << settings.error() << "\n";
        return 2;
    }
    auto created = rt::SdlBackend::create({ .profileName = profile.value().name(),
        .appFolder = appFolder,
        .design = host::designSize,
        .settings = settings.value() });
    // A display variable does not prove that a window can be opened. When it cannot, the same
    // arguments, profile and app folder go to the headless run, and its exit code becomes the
    // program's.
    if (!created) {
        std::cerr << "zorvane: " << created.error() << "; running headless instead\n";
        return runHeadless(arguments, profile.value().name(), appFolder);
    }
    auto& backend = *created.value();
    // The same order as in the headless run: backend, context, app, and released in reverse when
    // main returns.
    app::AppContext context(host::contextSetup(
        backend.loop(), backend.device(), backend.sharedStage(), appFolder, host::dataFolder()));
    auto started = startApp(arguments);
    if (!started)
        return 1;
    backend.run();
    return 0;
}
