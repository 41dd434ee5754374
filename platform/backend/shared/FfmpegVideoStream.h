#pragma once

#include "platform/backend/shared/FfmpegVideoFile.h"
#include "platform/backend/shared/PlaybackClock.h"
#include "platform/core/EventLoop.h"

#include <memory>
#include <vector>

namespace rt {

// The desktop's video stream: local files (file URLs or paths; FLV, MP4 and whatever else
// FFmpeg reads) decoded on the loop's thread. Time runs on the loop's clock; each drawn frame
// decodes up to the picture of the present time. Network addresses are not played: reading
// them would block the loop, so they are reported as not found.
class FfmpegVideoStream final : public VideoStream {
public:
    using VideoStream::drawFrame;
    explicit FfmpegVideoStream(EventLoop& loop);

    void play(std::string const& url) override;
    void pause() override;
    void resume() override;
    void seek(double seconds) override;
    void close() override;
    double time() const override { return m_video ? m_clock.time() : 0; }
    std::uint64_t bytesLoaded() const override { return m_video ? m_video->bytes() : 0; }
    std::uint64_t bytesTotal() const override { return bytesLoaded(); }
    double volume() const override { return m_volume; }
    void setVolume(double volume) override;
    // The software decoder serves either way.
    void setHardwareDecoding(bool) override { }
    void drawFrame(std::span<std::uint32_t> argbPixels, int width, int height) const override;

    bool isPlaying() const { return m_clock.isRunning(); }

private:
    void report(VideoStatus status);
    void notFound(std::string const& why);
    void reachEnd();

    EventLoop& m_loop;
    std::unique_ptr<FfmpegVideoFile> m_video;
    PlaybackClock m_clock;
    double m_volume { 1 };
    std::vector<Subscription> m_pending;
};

}
