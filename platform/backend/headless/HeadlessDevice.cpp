#include "platform/backend/headless/HeadlessDevice.h"

namespace rt {

HeadlessDevice::HeadlessDevice(EventLoop& loop, DeviceProfile profile, ApplicationDescriptor descriptor, std::filesystem::path appFolder)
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
    if (m_webViewSetup)
        m_webViewSetup(*view);
    std::erase_if(m_webViews, [](const auto& weak) { return weak.expired(); });
    m_webViews.push_back(view);
    return view;
}

std::shared_ptr<VideoStream> HeadlessDevice::createVideoStream()
{
    return std::make_shared<HeadlessVideoStream>(m_loop, m_videos);
}

std::vector<std::shared_ptr<HeadlessWebView>> HeadlessDevice::webViews() const
{
    std::vector<std::shared_ptr<HeadlessWebView>> alive;
    for (const auto& weak : m_webViews) {
        if (auto view = weak.lock())
            alive.push_back(view);
    }
    return alive;
}

}
