#pragma once

#include "platform/backend/headless/HeadlessCamera.h"
#include "platform/backend/headless/HeadlessGeolocation.h"
#include "platform/backend/headless/HeadlessPhotoLibrary.h"
#include "platform/backend/headless/HeadlessPushNotifications.h"
#include "platform/backend/headless/HeadlessWebView.h"
#include "platform/backend/shared/CatalogueVideoStream.h"
#include "platform/core/WeakList.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/RecordingUrlOpener.h"

namespace rt {

// The device of headless runs and tests: every capability is a scriptable stand-in, and the
// typed accessors give tests their scripting side.
class HeadlessDevice final : public DeviceServices {
public:
    HeadlessDevice(EventLoop& loop, DeviceProfile profile, ApplicationDescriptor descriptor,
        std::filesystem::path appFolder);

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

    RecordingUrlOpener& recordedUrls() { return m_urlOpener; }
    HeadlessCamera& scriptedCamera() { return m_camera; }
    HeadlessPhotoLibrary& scriptedPhotoLibrary() { return m_photoLibrary; }
    HeadlessGeolocation& scriptedGeolocation() { return m_geolocation; }
    HeadlessPushNotifications& scriptedPush() { return m_push; }
    VideoCatalogue& videos() { return m_videos; }
    // Streams made from now on decode local files with FFmpeg (on the virtual clock, so still
    // deterministic) instead of the catalogue.
    void decodeVideos(bool decode) { m_decodeVideos = decode; }
    // Web views made so far that are still alive, oldest first.
    std::vector<std::shared_ptr<HeadlessWebView>> webViews() const;
    // Runs on every web view as it is made, before the app sees it.
    void setWebViewSetup(std::function<void(HeadlessWebView&)> setup) { m_webViewSetup = std::move(setup); }

private:
    EventLoop& m_loop;
    DeviceProfile m_profile;
    ApplicationDescriptor m_descriptor;
    RecordingUrlOpener m_urlOpener;
    HeadlessCamera m_camera;
    HeadlessPhotoLibrary m_photoLibrary;
    HeadlessGeolocation m_geolocation;
    HeadlessPushNotifications m_push;
    StageTextLayer m_textInput;
    SoundSystem m_sound;
    AppLifecycle m_lifecycle;
    VideoCatalogue m_videos;
    bool m_decodeVideos { false };
    std::function<void(HeadlessWebView&)> m_webViewSetup;
    WeakList<HeadlessWebView> m_webViews;
};

}
