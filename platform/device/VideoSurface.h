#pragma once

#include "platform/device/VideoStream.h"
#include "platform/display/Bitmap.h"

#include <memory>

namespace rt {

// The display object that shows a video stream's picture: a bitmap of the surface's size that
// takes the stream's current picture on every frame tick while a stream is attached. Drawing
// the surface into a bitmap therefore captures the current frame.
class VideoSurface : public Bitmap {
public:
    VideoSurface(int width, int height);

    void attachStream(std::shared_ptr<VideoStream> const& stream);
    void detachStream();
    // The picture size the stream's metadata gave (0 before it arrives).
    int videoWidth() const { return m_videoWidth; }
    int videoHeight() const { return m_videoHeight; }

    void showCurrentPicture();

private:
    std::weak_ptr<VideoStream> m_stream;
    int m_videoWidth { 0 };
    int m_videoHeight { 0 };
    Subscription m_metadata;
    Subscription m_frameTick;
};

}
