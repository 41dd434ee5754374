#pragma once

#include "platform/device/Signal.h"
#include "platform/display/BitmapData.h"

#include <cstdint>
#include <span>
#include <string>

namespace rt {

struct VideoMetadata {
    double durationSeconds { 0 };
    int width { 0 };
    int height { 0 };
};

enum class VideoStatus {
    Started,
    Paused,
    Resumed,
    Seeked,
    Stopped,
    NotFound,
};

enum class VideoError {
    Io,
    Async,
    Rights,
};

// A progressive video stream: play a URL, pause, resume, seek in seconds, read the time.
// Metadata, status changes, the end of playback and errors arrive as callbacks on later turns.
class VideoStream {
public:
    virtual ~VideoStream() = default;

    virtual void play(std::string const& url) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void seek(double seconds) = 0;
    virtual void close() = 0;
    virtual double time() const = 0;
    virtual std::uint64_t bytesLoaded() const = 0;
    virtual std::uint64_t bytesTotal() const = 0;
    virtual double volume() const = 0;
    virtual void setVolume(double volume) = 0;
    virtual void setHardwareDecoding(bool enabled) = 0;
    // Draws the current picture into opaque ARGB pixels (stride = width).
    virtual void drawFrame(std::span<std::uint32_t> argbPixels, int width, int height) const = 0;
    // The same into a bitmap, at the bitmap's size.
    void drawFrame(BitmapData& bitmap) const
    {
        auto count = static_cast<std::size_t>(bitmap.width()) * static_cast<std::size_t>(bitmap.height());
        drawFrame(std::span<std::uint32_t>(bitmap.data(), count), bitmap.width(), bitmap.height());
        bitmap.touch();
    }

    Subscription onMetadata(std::function<void(VideoMetadata const&)> handler)
    {
        return m_metadata.connect(std::move(handler));
    }
    Subscription onStatus(std::function<void(VideoStatus const&)> handler)
    {
        return m_status.connect(std::move(handler));
    }
    Subscription onPlayComplete(std::function<void()> handler)
    {
        return m_playComplete.connect(std::move(handler));
    }
    Subscription onError(std::function<void(VideoError const&, std::string const&)> handler)
    {
        return m_error.connect(std::move(handler));
    }

protected:
    Signal<VideoMetadata> m_metadata;
    Signal<VideoStatus> m_status;
    Signal<> m_playComplete;
    Signal<VideoError, std::string> m_error;
};

}
