#pragma once

#include "platform/backend/sdl/DesktopSettings.h"
#include "platform/backend/sdl/FolderMediaPicker.h"
#include "platform/backend/sdl/SdlAppLifecycle.h"
#include "platform/backend/sdl/SdlCamera.h"
#include "platform/backend/sdl/SdlGeolocation.h"
#include "platform/backend/sdl/SdlPhotoLibrary.h"
#include "platform/backend/sdl/SdlPushNotifications.h"
#include "platform/backend/sdl/WpeEngine.h"
#include "platform/core/WeakList.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/XdgUrlOpener.h"

namespace rt {

// The device of a desktop run: real URL opening and sound, the photo folder for camera and
// library, the set position, no push, web views on WPE WebKit and video through FFmpeg.
class SdlDevice final : public DeviceServices {
public:
    // Under the app folder: what the camera and the library offer without --photos.
    static constexpr char const* samplePhotoFolder = "Data/photos";

    SdlDevice(EventLoop& loop, DeviceProfile profile, ApplicationDescriptor descriptor,
        std::filesystem::path appFolder, DesktopSettings settings);

    DeviceProfile const& profile() const override { return m_profile; }
    ApplicationDescriptor const& descriptor() const override { return m_descriptor; }
    UrlOpener& urlOpener() override { return m_urlOpener; }
    Camera& camera() override { return m_camera; }
    PhotoLibrary& photoLibrary() override { return m_photoLibrary; }
    Geolocation& geolocation() override { return m_geolocation; }
    PushNotifications& pushNotifications() override { return m_push; }
    StageTextLayer& textInput() override { return m_textInput; }
    SoundSystem& sound() override { return m_sound; }
    AppLifecycle& lifecycle() override { return m_lifecycle; }
    std::shared_ptr<WebView> createWebView() override;
    std::shared_ptr<VideoStream> createVideoStream() override;

    // Web views still alive, for the window to draw.
    std::vector<std::shared_ptr<WebView>> webViews() const;

private:
    // Started with the first web view; null when the engine cannot start here.
    std::shared_ptr<WpeEngine> webEngine();

    EventLoop& m_loop;
    DeviceProfile m_profile;
    ApplicationDescriptor m_descriptor;
    XdgUrlOpener m_urlOpener;
    FolderMediaPicker m_picker;
    SdlCamera m_camera;
    SdlPhotoLibrary m_photoLibrary;
    SdlGeolocation m_geolocation;
    SdlPushNotifications m_push;
    StageTextLayer m_textInput;
    SoundSystem m_sound;
    SdlAppLifecycle m_lifecycle;
    std::shared_ptr<WpeEngine> m_webEngine;
    bool m_webEngineFailed { false };
    WeakList<WebView> m_webViews;
};

}
