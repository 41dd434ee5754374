#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace rt {

enum class MediaKind {
    Image,
    Video,
};

// A photo or video handed over by the camera or the photo library: a file the app may read,
// or the bytes themselves when the device gives no file.
struct PickedMedia {
    MediaKind kind { MediaKind::Image };
    std::optional<std::filesystem::path> file;
    std::vector<std::uint8_t> bytes;

    bool isFile() const { return file.has_value(); }
};

// Called once with the media, or with nothing when the user cancelled.
using MediaCallback = std::function<void(std::optional<PickedMedia>)>;

}
