#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace media {

enum class VideoContainer {
    Mp4, // MPEG-4 part 2 video in an MP4 file
    Flv, // Sorenson H.263 video in an FLV file
};

struct VideoRecipe {
    int width { 64 };
    int height { 48 };
    int framesPerSecond { 10 };
    int frameCount { 10 };
    VideoContainer container { VideoContainer::Mp4 };
};

// Fills one frame: opaque ARGB pixels, stride = width.
using FramePainter = std::function<void(int frameIndex, std::span<std::uint32_t> argbPixels)>;

// Writes a short video of our own making with FFmpeg's encoders (no external program), every
// frame a key frame so that any frame can be sought exactly. Gives the reason on failure.
std::optional<std::string> writeVideo(
    std::filesystem::path const& file, VideoRecipe const& recipe, FramePainter const& paint);

// A frame of one colour: frame i takes colours[i % size].
FramePainter solidFrames(std::span<std::uint32_t const> colours);

}
