/*
 * Sets up the surroundings a benchmark runs in, from a scratch folder to the device, stage and app
 * context built on paths inside it, and takes the context down before the folder.
 */
#include "bench/support/BenchAppContext.h"

#include <string>
#include <unistd.h>

namespace app::bench {

namespace {

    std::filesystem::path scratchFolder(std::string_view name)
    {
        // The process id keeps parallel runs apart; within one process, contexts alive together
        // need different names, or they share a folder.
        auto folder = std::filesystem::temp_directory_path()
            / ("zorv-" + std::string(name) + "-bench-" + std::to_string(::getpid()));
        for (char const* root : { "app", "storage", "documents", "temporary" })
            std::filesystem::create_directories(folder / root);
        return folder;
    }

}

BenchAppContext::BenchAppContext(std::string_view name, std::string_view profile, rt::Size stageSize)
    : folder(scratchFolder(name))
    , device(loop, rt::DeviceProfile::named(profile).value(),
          rt::ApplicationDescriptor::parse("<application><id>a.b</id></application>").value(), folder / "app")
    , stage(std::make_shared<rt::Stage>(loop, stageSize, stageSize))
{
    context.emplace(AppContextSetup {
        .loop = loop,
        .device = device,
        .stage = stage,
        .folders = { .application = folder / "app",
            .storage = folder / "storage",
            .documents = folder / "documents",
            .temporaryBase = folder / "temporary" },
        .storesFolder = folder / "stores",
    });
}

BenchAppContext::~BenchAppContext()
{
    // The context ends while its loop, device and stage still exist and before its folders vanish.
    // The error code overload keeps a failed removal from throwing.
    context.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}
