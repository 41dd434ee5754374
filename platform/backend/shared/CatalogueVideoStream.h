#pragma once

#include "platform/backend/shared/PlaybackClock.h"
#include "platform/backend/shared/VideoCatalogue.h"
#include "platform/core/EventLoop.h"

namespace rt {

// A video stream with a null sink: it keeps time on the loop's clock for the videos of its
// catalogue, reports metadata, status and the end, and draws a black picture. Unknown URLs
// are not found.
class CatalogueVideoStream final : public VideoStream {
public:
    using VideoStream::drawFrame;
    CatalogueVideoStream(EventLoop& loop, VideoCatalogue const& catalogue);

    void play(std::string const& url) override;
    void pause() override;
    void resume() override;
    void seek(double seconds) override;
    void close() override;
    double time() const override;
    std::uint64_t bytesLoaded() const override { return m_bytesLoaded; }
    std::uint64_t bytesTotal() const override { return m_entry ? m_entry->bytes : 0; }
    double volume() const override { return m_volume; }
    void setVolume(double volume) override;
    void setHardwareDecoding(bool enabled) override { m_hardwareDecoding = enabled; }
    void drawFrame(std::span<std::uint32_t> argbPixels, int width, int height) const override;

    bool isPlaying() const { return m_clock.isRunning(); }
    bool usesHardwareDecoding() const { return m_hardwareDecoding; }

private:
    void reachEnd();
    void report(VideoStatus status);

    EventLoop& m_loop;
    VideoCatalogue const& m_catalogue;
    std::optional<VideoCatalogue::Entry> m_entry;
    PlaybackClock m_clock;
    double m_volume { 1 };
    bool m_hardwareDecoding { false };
    std::uint64_t m_bytesLoaded { 0 };
    std::vector<Subscription> m_pending;
};

}
