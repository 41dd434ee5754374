/*
 * Copies the attached stream's current picture into its own bitmap on each frame tick. The surface
 * holds the stream weakly, so whoever plays it must keep it alive; once it is gone, ticks leave
 * the last picture in place.
 */
#include "platform/device/VideoSurface.h"

#include "platform/core/EventType.h"

#include <algorithm>

namespace rt {

namespace {

    std::shared_ptr<BitmapData> blackPicture(int width, int height)
    {
        // A bitmap needs at least one pixel each way, so a size of 0 becomes 1.
        auto created = BitmapData::create(
            std::max(width, 1), std::max(height, 1), { .transparent = false, .fillColor = 0xFF000000 });
        return created ? created.value() : nullptr;
    }

}

VideoSurface::VideoSurface(int width, int height)
    : Bitmap(blackPicture(width, height), true)
{
}

void VideoSurface::attachStream(std::shared_ptr<VideoStream> const& stream)
{
    m_stream = stream;
    m_videoWidth = m_videoHeight = 0;
    m_metadata = stream->onMetadata([this](VideoMetadata const& metadata) {
        m_videoWidth = metadata.width;
        m_videoHeight = metadata.height;
    });
    m_frameTick = addEventListener(EventType::EnterFrame, [this](Event&) { showCurrentPicture(); });
}

void VideoSurface::detachStream()
{
    m_stream.reset();
    m_metadata.cancel();
    m_frameTick.cancel();
}

void VideoSurface::showCurrentPicture()
{
    auto stream = m_stream.lock();
    // The bitmap is null when its creation failed.
    if (stream && bitmapData())
        stream->drawFrame(*bitmapData());
}

}
