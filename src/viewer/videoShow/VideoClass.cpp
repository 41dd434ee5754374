/*
 * Plays one video inside a sprite, as stream pictures on a child surface or, for an mp4 on iOS, in
 * a web view that follows the sprite. Metadata, seek and end notices of the stream pass through
 * m_client, whose slots lead back to onMetaData and onPlayStatus; the outcome leaves as
 * VideoEvents. Metadata sets m_duration, and until that is above zero play, pause and setSeek do
 * not touch the stream. A load into the web view does not start the stream, so it brings no
 * metadata. unLoad returns both ways to the unloaded state.
 */
#include "src/viewer/videoShow/VideoClass.h"

#include "src/host/AppContext.h"
#include "src/toolkit/DevicePrefrence.h"
#include "src/toolkit/support/Drawing.h"
#include "src/viewer/videoShow/VideoEvents.h"

#include "platform/core/EventType.h"
#include "platform/device/DeviceServices.h"
#include "platform/io/FileRoots.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cctype>

namespace app {

namespace {

    std::string lowered(std::string text)
    {
        std::ranges::transform(
            text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }

    // The keys must match those onMetaData reads back.
    rt::Value metadataValue(rt::VideoMetadata const& metadata)
    {
        return rt::Value::object(
            { { "duration", metadata.durationSeconds }, { "width", static_cast<double>(metadata.width) },
                { "height", static_cast<double>(metadata.height) } });
    }

}

// The surface gets at least one pixel each way, since the default size is 0 by 0; fitSurface later
// gives it a bitmap of the video's own size.
VideoClass::VideoClass(double width, double height)
    : m_width(width)
    , m_height(height)
    , m_stream(AppContext::current().device().createVideoStream())
    , m_videoObject(std::make_shared<rt::VideoSurface>(
          std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height))))
{
    // The slots are filled before the stream is subscribed to, so that the first notice already
    // finds them.
    m_client.OnMetaData = [this](rt::Value const& info) { onMetaData(info); };
    m_client.OnPlayStatus = [this](rt::Value const& info) { onPlayStatus(info); };
    m_streamListeners += m_stream->onMetadata(
        [this](rt::VideoMetadata const& metadata) { m_client.onMetaData(metadataValue(metadata)); });
    m_streamListeners += m_stream->onPlayComplete([this] {
        m_client.onPlayStatus(rt::Value::object({ { "code", "NetStream.Play.Complete" } }));
    });
    // No OnSeekPoint slot is set here, so a finished seek ends as the client's trace line.
    m_streamListeners += m_stream->onStatus([this](rt::VideoStatus const& status) {
        if (status == rt::VideoStatus::Seeked)
            m_client.onSeekPoint(rt::Value::object({ { "time", m_stream->time() } }));
    });
    // The kind of error and its text are dropped: listeners get VIDEO_NOT_FOUND for every stream
    // error.
    m_streamListeners += m_stream->onError(
        [this](rt::VideoError, std::string const&) { sendEvent(VideoEvents::VIDEO_NOT_FOUND); });
    addChild(m_videoObject);
    m_listeners += addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event& event) {
        if (event.target() == this)
            unLoad();
    });
}

VideoClass::~VideoClass() = default;

// The event carries m_playing as it is at the call, so callers change the flag first.
void VideoClass::sendEvent(char const* type)
{
    VideoEvents event(type, m_playing);
    dispatchEvent(event);
}

void VideoClass::loadThiwVideo(
    std::string const& url, bool autoPlay, double Width, double Height, std::string const& extension, bool)
{
    // 1.
    if (!std::isnan(Width))
        m_width = Width;
    if (!std::isnan(Height))
        m_height = Height;
    // 2.
    bool namesMp4 = lowered(url).find(".mp4") != std::string::npos
        || (!extension.empty() && lowered(extension).find("mp4") != std::string::npos);
    // The extension serves addresses that do not show the type: "clip?id=7" with "MP4" counts as
    // an mp4.
    if (DevicePrefrence::isIOS() && namesMp4) {
        showInWebView(url);
        return;
    }
    // 3.
    m_playing = autoPlay;
    // The stream starts even when autoPlay is false, because the duration and size come from its
    // metadata; onMetaData then pauses it.
    m_stream->setHardwareDecoding(true);
    m_videoObject->attachStream(m_stream);
    m_stream->play(url);
    m_videoObject->setSmoothing(true);
}

void VideoClass::showInWebView(std::string const& url)
{
    graphics().clear();
    graphics().beginFill(0, 0);
    graphics().drawRect(0, 0, m_width, m_height);
    graphics().endFill();
    m_webView = AppContext::current().device().createWebView();
    std::string target = url;
    if (target.find("http") == std::string::npos) {
        // A native path stays a file URL of that path; a target that already is a URL stays.
        if (!target.starts_with("file:"))
            target = rt::FileRoots::toFileUrl(std::filesystem::absolute(target));
    }
    m_webView->loadUrl(target);
    m_follower.follow(*this, m_webView);
    m_shownInWebView = true;
}

// The duration is stored before the events go out, so a listener of VIDEO_LOADED can already call
// play or setSeek.
void VideoClass::onMetaData(rt::Value const& info)
{
    m_duration = info.asObject().get("duration").toNumber();
    if (!m_playing)
        m_stream->pause(); // Quietly: the status event follows the load event below.
    int videoWidth = static_cast<int>(info.asObject().get("width").toNumber());
    int videoHeight = static_cast<int>(info.asObject().get("height").toNumber());
    fitSurface(videoWidth, videoHeight);
    sendEvent(VideoEvents::VIDEO_LOADED);
    sendEvent(VideoEvents::VIDEO_STATUS_CHANGED);
}

// Fits the whole picture in and centres it. For a 640 by 480 area and a 1920 by 1080 video the
// scale is min(1/3, 4/9) = 1/3, giving 640 by 360 at x 0 and y 60.
void VideoClass::fitSurface(int videoWidth, int videoHeight)
{
    if (videoWidth > 0 && videoHeight > 0) {
        auto picture = rt::BitmapData::create(
            videoWidth, videoHeight, { .transparent = false, .fillColor = 0xFF000000 });
        if (picture)
            m_videoObject->setBitmapData(picture.value());
        m_videoObject->setSmoothing(true);
    }
    // Without an area or a video size there is no scale to work out, and a zero video size would
    // be a divisor below.
    if (m_width == 0 || m_height == 0 || videoWidth <= 0 || videoHeight <= 0)
        return;
    graphics().clear();
    graphics().beginFill(0, 0);
    graphics().drawRect(0, 0, m_width, m_height);
    graphics().endFill();
    double scale = std::min(m_width / videoWidth, m_height / videoHeight);
    m_videoObject->setScaleX(scale);
    m_videoObject->setScaleY(scale);
    m_videoObject->setX((m_width - videoWidth * scale) / 2);
    m_videoObject->setY((m_height - videoHeight * scale) / 2);
}

// The argument is not looked at: the stream's completion is the one notice the constructor sends
// here.
void VideoClass::onPlayStatus(rt::Value const&)
{
    // The end of the video: back to the start, paused.
    setSeek(0);
    pause();
}

// The event goes out even when nothing is loaded; its flag is then unchanged.
void VideoClass::play()
{
    if (isLoaded()) {
        m_stream->resume();
        m_playing = true;
    }
    sendEvent(VideoEvents::VIDEO_STATUS_CHANGED);
}

void VideoClass::pause()
{
    if (isLoaded()) {
        m_stream->pause();
        m_playing = false;
    }
    sendEvent(VideoEvents::VIDEO_STATUS_CHANGED);
}

// Clamped because the stream's time can lie slightly past the stated duration.
double VideoClass::seek() const
{
    if (!isLoaded())
        return 0;
    return std::clamp(m_stream->time() / m_duration, 0.0, 1.0);
}

// Seeks to whole seconds, rounded down: 0.5 of 125 seconds is 62.5 and becomes 62. NaN is turned
// away because clamp would let it through.
void VideoClass::setSeek(double fraction)
{
    if (!isLoaded() || std::isnan(fraction))
        return;
    m_stream->seek(std::floor(std::clamp(fraction, 0.0, 1.0) * m_duration));
}

// An unknown total counts as nothing loaded and avoids a division by zero.
double VideoClass::loadedStreamPercent() const
{
    auto total = m_stream->bytesTotal();
    return total == 0 ? 0 : static_cast<double>(m_stream->bytesLoaded()) / static_cast<double>(total);
}

// Gives null when the canvas cannot be made, so callers must check the result.
std::shared_ptr<rt::BitmapData> VideoClass::createBitmap()
{
    if (m_shownInWebView && m_webView) {
        auto const& port = m_webView->viewPort();
        auto canvas = rt::BitmapData::create(
            port.width, port.height, { .transparent = false, .fillColor = 0xFF000000 });
        if (!canvas)
            return nullptr;
        m_webView->drawViewPort(*canvas.value());
        return canvas.value();
    }
    auto canvas
        = rt::BitmapData::create(m_width, m_height, { .transparent = false, .fillColor = 0xFF000000 });
    if (!canvas)
        return nullptr;
    // Brings the surface up to the current picture before the renderer draws this sprite with its
    // children.
    m_videoObject->showCurrentPicture();
    Drawing::renderer().draw(*canvas.value(), *this);
    return canvas.value();
}

// Sends no event. The bitmap is painted black because it stays on the surface after the stream is
// detached and would keep the last picture.
void VideoClass::unLoad()
{
    m_stream->close();
    m_videoObject->detachStream();
    if (auto const& picture = m_videoObject->bitmapData())
        picture->fillRect(picture->rect(), 0xFF000000);
    m_follower.stop();
    if (m_webView) {
        m_webView->detach();
        m_webView->dispose();
        m_webView.reset();
    }
    m_shownInWebView = false;
    // Zero makes isLoaded false, which blocks play, pause and setSeek until new metadata arrives.
    m_duration = 0;
    m_playing = false;
}

}
