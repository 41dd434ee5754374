#pragma once

#include "platform/core/Value.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Rectangle.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>

namespace app {

struct ResizeOptions {
    // A missing width becomes 1024 and a missing height 768.
    bool forceToResize = true;
};

// Brings one photo into the app from the camera, the photo library or a file, turns it
// upright by its EXIF orientation and fits it into a largest size. There is one job at a
// time; its callback takes no arguments and the results are read afterwards:
// imageBitmapData() null means nothing came (a cancel, or bytes that are no picture).
class DeviceImage {
public:
    DeviceImage() = delete;

    using Callback = std::function<void()>;
    static constexpr double notGiven = std::numeric_limits<double>::quiet_NaN();
    static constexpr int jpegQuality = 70;

    // The photo of the last job: the input bytes when it was neither turned nor fitted, else
    // the JPEG of the result; null after a cancel.
    static std::optional<rt::Bytes> const& imageBytes();
    static std::shared_ptr<rt::BitmapData> const& imageBitmapData();
    static std::optional<rt::Bytes> const& videoBytes();
    static bool autoResize();
    static void setAutoResize(bool resize);

    // The device has a camera.
    static bool isSupported();
    static void getCameraImage(Callback onImageReady, double imageW = notGiven, double imageH = notGiven,
        std::optional<std::filesystem::path> loadThisFileIfNotSupporting = std::nullopt);
    // `rect` is where on the screen the picker opens from, where the device asks for one.
    static void loadImageFromGallery(Callback onImageLoaded, std::optional<rt::Rectangle> rect = std::nullopt,
        double imageW = notGiven, double imageH = notGiven,
        std::optional<std::filesystem::path> loadThisFileIfNotSupporting = std::nullopt);
    static void loadFile(Callback onImageReady, std::filesystem::path const& file, double imageW = notGiven,
        double imageH = notGiven);
    // Decodes the given bytes, or the held ones, as a picture only (on a later turn), turns
    // and fits it.
    static void resizeLoadedImage(Callback onResized, double newWidth = notGiven, double newHeight = notGiven,
        std::optional<rt::Bytes> fileBytes = std::nullopt, ResizeOptions options = {});
    // The EXIF orientation (0 when the EXIF data has none), or 9 for bytes without EXIF data.
    static unsigned getOrientation(std::span<std::uint8_t const> bytes);
    static void saveImageToGallery(rt::Bytes bytes, Callback onImageSaved);

    static void loadVideo(Callback onVideoReady, std::filesystem::path const& file);
    static void getVideoCamera(Callback onVideoReady);
    static bool isVideoFromGallerySupports();
    static void loadVideoFromGallery(
        Callback onImageLoaded, std::optional<std::filesystem::path> loadThisFileIfOnPC = std::nullopt);
    // A still picture from the middle of the video bytes (the given ones, else the held ones).
    static void captureVideoDemo(Callback OnDone, std::optional<rt::Bytes> VideoBytes = std::nullopt);
};

}
