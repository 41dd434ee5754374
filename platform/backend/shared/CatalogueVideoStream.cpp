#include "platform/backend/shared/CatalogueVideoStream.h"

#include "platform/core/Trace.h"

#include <algorithm>
#include <cmath>

namespace rt {

CatalogueVideoStream::CatalogueVideoStream(EventLoop& loop, const VideoCatalogue& catalogue)
    : m_loop(loop)
    , m_catalogue(catalogue)
{
}

void CatalogueVideoStream::report(VideoStatus status)
{
    std::erase_if(m_pending, [](const Subscription& pending) { return !pending.isActive(); });
    m_pending.push_back(m_loop.post([this, status] { m_status.emit(status); }));
}

void CatalogueVideoStream::play(const std::string& url)
{
    close();
    trace("Video play", url);
    const auto* entry = m_catalogue.find(url);
    if (!entry) {
        report(VideoStatus::NotFound);
        m_pending.push_back(
            m_loop.post([this, url] { m_error.emit(VideoError::Io, "Video not found: " + url); }));
        return;
    }
    m_entry = *entry;
    m_bytesLoaded = entry->bytes;
    startClock();
    report(VideoStatus::Started);
    m_pending.push_back(m_loop.post([this] { m_metadata.emit(m_entry->metadata); }));
}

void CatalogueVideoStream::startClock()
{
    m_playing = true;
    m_resumedAt = m_loop.now();
    scheduleEnd();
}

void CatalogueVideoStream::stopClock()
{
    m_position = time();
    m_playing = false;
    m_endTimer.cancel();
}

void CatalogueVideoStream::scheduleEnd()
{
    double remainingMs = std::max(m_entry->metadata.durationSeconds - m_position, 0.0) * 1000;
    m_endTimer = m_loop.setTimeout(remainingMs, [this] { reachEnd(); });
}

void CatalogueVideoStream::reachEnd()
{
    m_position = m_entry->metadata.durationSeconds;
    m_playing = false;
    m_status.emit(VideoStatus::Stopped);
    m_playComplete.emit();
}

void CatalogueVideoStream::pause()
{
    if (!m_entry || !m_playing)
        return;
    stopClock();
    report(VideoStatus::Paused);
}

void CatalogueVideoStream::resume()
{
    if (!m_entry || m_playing)
        return;
    startClock();
    report(VideoStatus::Resumed);
}

void CatalogueVideoStream::seek(double seconds)
{
    if (!m_entry || !std::isfinite(seconds))
        return;
    bool wasPlaying = m_playing;
    stopClock();
    m_position = std::clamp(seconds, 0.0, m_entry->metadata.durationSeconds);
    if (wasPlaying)
        startClock();
    report(VideoStatus::Seeked);
}

void CatalogueVideoStream::close()
{
    m_pending.clear();
    m_endTimer.cancel();
    m_entry.reset();
    m_playing = false;
    m_position = 0;
    m_bytesLoaded = 0;
}

double CatalogueVideoStream::time() const
{
    if (!m_entry)
        return 0;
    if (!m_playing)
        return m_position;
    double elapsed = (m_loop.now() - m_resumedAt) / 1000;
    return std::min(m_position + elapsed, m_entry->metadata.durationSeconds);
}

void CatalogueVideoStream::setVolume(double volume)
{
    m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
}

void CatalogueVideoStream::drawFrame(std::span<std::uint32_t> argbPixels, int width, int height) const
{
    auto count = std::min<std::size_t>(argbPixels.size(),
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)));
    std::fill_n(argbPixels.begin(), count, 0xFF000000u);
}

}
