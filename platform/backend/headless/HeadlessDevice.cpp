/*
 * Sets up the scripted capabilities on one shared event loop and makes web views and video streams
 * on request.
 */
#include "platform/backend/headless/HeadlessDevice.h"

#include "platform/backend/shared/FfmpegVideoStream.h"

namespace rt {

HeadlessDevice::HeadlessDevice(
    EventLoop& loop, DeviceProfile profile, ApplicationDescriptor descriptor, std::filesystem::path appFolder)
    : m_loop(loop)
    , m_profile(std::move(profile))
    , m_descriptor(std::move(descriptor))
    , m_camera(loop)
    , m_photoLibrary(loop)
    , m_geolocation(loop)
    , m_push(loop)
    , m_sound(loop, std::move(appFolder))
{
}

std::shared_ptr<WebView> HeadlessDevice::createWebView()
{
    auto view = std::make_shared<HeadlessWebView>(m_loop);
    // The setup runs before the view is returned, so a page script set there is in place for the
    // app's first script call. Calling an empty function would throw, hence the check.
    if (m_webViewSetup)
        m_webViewSetup(*view);
    m_webViews.add(view);
    return view;
}

std::shared_ptr<VideoStream> HeadlessDevice::createVideoStream()
{
    // Read at each creation, so streams made earlier keep the kind they were made with.
    if (m_decodeVideos)
        return std::make_shared<FfmpegVideoStream>(m_loop);
    return std::make_shared<CatalogueVideoStream>(m_loop, m_videos);
}

std::vector<std::shared_ptr<HeadlessWebView>> HeadlessDevice::webViews() const { return m_webViews.alive(); }

}
