/*
 * Assembles the desktop's device services from the settings and creates web views and video
 * streams on demand. One folder picker serves both the camera and the photo library, so they share
 * its position in the folder. The web engine starts with the first web view and is then shared by
 * later ones.
 */
#include "platform/backend/sdl/SdlDevice.h"

#include "platform/backend/sdl/SdlWebView.h"
#include "platform/backend/sdl/WpeWebView.h"
#include "platform/backend/shared/FfmpegVideoStream.h"
#include "platform/core/Trace.h"

namespace rt {

namespace {

    // Without a folder of one's own, the sample photos the app ships are offered, when there.
    std::optional<std::filesystem::path> photoFolder(
        DesktopSettings const& settings, std::filesystem::path const& appFolder)
    {
        // A folder set by the user is returned even if it does not exist; only the samples are
        // checked.
        if (settings.photoFolder)
            return settings.photoFolder;
        auto samples = appFolder / SdlDevice::samplePhotoFolder;
        // The error_code overload reports a failed lookup as false instead of throwing.
        std::error_code ignored;
        if (!std::filesystem::is_directory(samples, ignored))
            return std::nullopt;
        trace("Camera and photo library offer the sample photos of", samples.string(),
            "(--photos DIR picks your own)");
        return samples;
    }

}

// Members are built in declaration order: the picker comes before the camera and library that
// refer to it, and appFolder is read for the picker before it is moved into the sound system.
SdlDevice::SdlDevice(EventLoop& loop, DeviceProfile profile, ApplicationDescriptor descriptor,
    std::filesystem::path appFolder, DesktopSettings settings)
    : m_loop(loop)
    , m_profile(std::move(profile))
    , m_descriptor(std::move(descriptor))
    , m_picker(loop, photoFolder(settings, appFolder))
    , m_camera(m_picker)
    , m_photoLibrary(loop, m_picker)
    , m_geolocation(loop, settings.position)
    , m_sound(loop, std::move(appFolder))
{
}

std::shared_ptr<WebView> SdlDevice::createWebView()
{
    std::shared_ptr<WebView> view;
    if (auto engine = webEngine())
        view = std::make_shared<WpeWebView>(std::move(engine));
    else
        view = std::make_shared<SdlWebView>(m_loop);
    // The list holds views weakly, so the caller's pointer decides how long a view lives.
    m_webViews.add(view);
    return view;
}

std::shared_ptr<WpeEngine> SdlDevice::webEngine()
{
    // Both outcomes are remembered. After a failed start m_webEngine is still null and is returned
    // without trying again, so every later view is an SdlWebView.
    if (m_webEngine || m_webEngineFailed)
        return m_webEngine;
    auto engine = WpeEngine::start(m_loop);
    if (!engine) {
        // The app still runs: its web views show a panel naming their page.
        trace("No web engine on this desktop:", engine.error());
        m_webEngineFailed = true;
        return nullptr;
    }
    m_webEngine = std::move(engine).value();
    return m_webEngine;
}

std::shared_ptr<VideoStream> SdlDevice::createVideoStream()
{
    return std::make_shared<FfmpegVideoStream>(m_loop);
}

std::vector<std::shared_ptr<WebView>> SdlDevice::webViews() const { return m_webViews.alive(); }

}
