#pragma once

#include "platform/core/Result.h"
#include "platform/device/ApplicationDescriptor.h"
#include "platform/device/DeviceProfile.h"

#include <filesystem>
#include <string_view>

namespace rt {

// What every backend's device starts from: the named profile and the app folder's descriptor.
struct DeviceSetup {
    DeviceProfile profile;
    ApplicationDescriptor descriptor;

    // Fails with the profile's or the descriptor's reason.
    static Result<DeviceSetup> load(std::string_view profileName, std::filesystem::path const& appFolder);
};

}
