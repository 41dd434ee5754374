#pragma once

#include "src/host/AppContext.h"

#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/display/Stage.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace app::bench {

// An app context over a virtual loop, a headless device of the named profile and a stage of
// the given size, with its file roots and stores in a scratch folder of its own that goes
// with it.
class BenchAppContext {
public:
    BenchAppContext(std::string_view name, std::string_view profile, rt::Size stageSize);
    ~BenchAppContext();
    BenchAppContext(BenchAppContext const&) = delete;
    BenchAppContext& operator=(BenchAppContext const&) = delete;

    std::filesystem::path const folder;
    rt::VirtualEventLoop loop;
    rt::HeadlessDevice device;
    std::shared_ptr<rt::Stage> stage;
    std::optional<AppContext> context;
};

}
