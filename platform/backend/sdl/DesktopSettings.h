#pragma once

#include "platform/core/Result.h"
#include "platform/device/GeoPosition.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace rt {

// The desktop's stand-ins for device hardware: the folder the camera and the photo library
// pick from, and the position the sensor reports. Read from "--photos DIR" and
// "--position LAT,LNG", else ZORV_PHOTO_FOLDER and ZORV_POSITION.
struct DesktopSettings {
    std::optional<std::filesystem::path> photoFolder {};
    std::optional<GeoPosition> position {};

    static Result<DesktopSettings> read(std::span<std::string const> arguments,
        char const* photoFolderVariable, char const* positionVariable);
    static Result<GeoPosition> parsePosition(std::string_view text);
};

}
