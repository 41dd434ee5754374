// zorv-headless: runs the stage headless and follows the steps given on the command line.
//   zorv-headless [--profile NAME] [--app DIR] STEP...
//   steps: ticks N | advance MS | idle | until-trace TEXT MAX_TICKS | tap X Y | type TEXT |
//          key CODE | back | screenshot FILE
#include "platform/backend/headless/HeadlessScript.h"
#include "tools/demo/RuntimeDemo.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    rt::HeadlessBackendOptions options { .appFolder = ZORV_SOURCE_ROOT };
    const char* environmentProfile = std::getenv(rt::DeviceProfile::environmentVariable.data());
    if (environmentProfile && *environmentProfile)
        options.profileName = environmentProfile;
    std::vector<std::string> steps;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        bool hasValue = i + 1 < arguments.size();
        if (arguments[i] == "--profile" && hasValue)
            options.profileName = arguments[++i];
        else if (arguments[i] == "--app" && hasValue)
            options.appFolder = arguments[++i];
        else
            steps.push_back(arguments[i]);
    }

    auto created = rt::HeadlessBackend::create(options);
    if (!created) {
        std::cerr << "zorv-headless: " << created.error() << "\n";
        return 2;
    }
    auto& backend = *created.value();
    RuntimeDemo demo(backend.stage(), backend.device());
    rt::HeadlessScript script(backend);
    std::vector<std::string> report;
    auto outcome = script.run(steps, report);
    for (const auto& line : report)
        std::cout << line << "\n";
    if (!outcome) {
        std::cerr << "zorv-headless: " << outcome.error() << "\n";
        return 1;
    }
    return 0;
}
