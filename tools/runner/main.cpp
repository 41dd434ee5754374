// zorv-headless: runs the app headless, as zorvane does without a display, and follows the
// steps given on the command line from the moment the main clip is placed.
//   zorv-headless [--profile NAME] [--app DIR] [--domain URL] STEP...
//   steps: ticks N | advance MS | idle | until-trace TEXT MAX_TICKS | tap X Y | type TEXT |
//          key CODE | back | screenshot FILE
#include "tools/host/HostRun.h"

#include "platform/backend/headless/HeadlessScript.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    char const* environmentProfile = std::getenv(rt::DeviceProfile::environmentVariable.data());
    std::string profile = environmentProfile && *environmentProfile ? environmentProfile : "desktop";
    std::filesystem::path appFolder = ZORV_SOURCE_ROOT;
    std::vector<std::string> settings;
    std::vector<std::string> steps;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        bool hasValue = i + 1 < arguments.size();
        if (arguments[i] == "--profile" && hasValue)
            profile = arguments[++i];
        else if (arguments[i] == "--app" && hasValue)
            appFolder = arguments[++i];
        else if (arguments[i] == "--domain" && hasValue) {
            settings.push_back(arguments[i]);
            settings.push_back(arguments[++i]);
        } else
            steps.push_back(arguments[i]);
    }

    auto device = rt::DeviceProfile::named(profile);
    if (!device) {
        std::cerr << "zorv-headless: " << device.error() << "\n";
        return 2;
    }
    auto created = rt::HeadlessBackend::create({ .profileName = profile,
        .appFolder = appFolder,
        .design = host::designSize,
        .screen = rt::Size {
            double(device.value().screenResolutionX()), double(device.value().screenResolutionY()) } });
    if (!created) {
        std::cerr << "zorv-headless: " << created.error() << "\n";
        return 2;
    }
    auto& backend = *created.value();
    app::AppContext context(host::contextSetup(
        backend.loop(), backend.device(), backend.sharedStage(), appFolder, host::dataFolder()));
    auto started = host::startApp(settings);
    if (!started) {
        std::cerr << "zorv-headless: " << started.error() << "\n";
        return 1;
    }
    rt::HeadlessScript script(backend);
    std::vector<std::string> report;
    auto outcome = script.run(steps, report);
    for (auto const& line : report)
        std::cout << line << "\n";
    if (!outcome) {
        std::cerr << "zorv-headless: " << outcome.error() << "\n";
        return 1;
    }
    return 0;
}
