/*
 * Plays catalogue entries that have no picture of their own: play() looks the URL up, copies the
 * entry and starts a clock of its length, and pause, resume and seek act on that clock. Status
 * reports are posted to the event loop rather than emitted within the call, except at the end of
 * play, where the clock's callback emits them directly. play() begins with close(), which drops
 * the entry and the reports still queued.
 */
#include "platform/backend/shared/CatalogueVideoStream.h"

#include "platform/core/Trace.h"

#include <algorithm>
#include <cmath>

namespace rt {

CatalogueVideoStream::CatalogueVideoStream(EventLoop& loop, VideoCatalogue const& catalogue)
    : m_loop(loop)
    , m_catalogue(catalogue)
    , m_clock(loop)
{
}

void CatalogueVideoStream::report(VideoStatus status)
{
    // Subscriptions that are no longer active go first, so the list does not grow with every
    // report.
    std::erase_if(m_pending, [](Subscription const& pending) { return !pending.isActive(); });
    m_pending.push_back(m_loop.post([this, status] { m_status.emit(status); }));
}

void CatalogueVideoStream::play(std::string const& url)
{
    close();
    trace("Video play", url);
    auto const* entry = m_catalogue.find(url);
    if (!entry) {
        report(VideoStatus::NotFound);
        m_pending.push_back(
            m_loop.post([this, url] { m_error.emit(VideoError::Io, "Video not found: " + url); }));
        return;
    }
    m_entry = *entry;
    m_bytesLoaded = entry->bytes;
    m_clock.start(entry->metadata.durationSeconds, [this] { reachEnd(); });
    report(VideoStatus::Started);
    // The callback reads m_entry without a check, so close() has to clear m_pending along with it.
    m_pending.push_back(m_loop.post([this] { m_metadata.emit(m_entry->metadata); }));
}

void CatalogueVideoStream::reachEnd()
{
    m_status.emit(VideoStatus::Stopped);
    m_playComplete.emit();
}

void CatalogueVideoStream::pause()
{
    if (!m_entry || !m_clock.isRunning())
        return;
    m_clock.pause();
    report(VideoStatus::Paused);
}

void CatalogueVideoStream::resume()
{
    if (!m_entry || m_clock.isRunning())
        return;
    m_clock.resume();
    report(VideoStatus::Resumed);
}

void CatalogueVideoStream::seek(double seconds)
{
    if (!m_entry || !std::isfinite(seconds))
        return;
    m_clock.seek(seconds);
    report(VideoStatus::Seeked);
}

void CatalogueVideoStream::close()
{
    m_pending.clear();
    m_clock.reset();
    m_entry.reset();
    m_bytesLoaded = 0;
}

double CatalogueVideoStream::time() const { return m_entry ? m_clock.time() : 0; }

void CatalogueVideoStream::setVolume(double volume)
{
    // 1.7 becomes 1 and -0.2 becomes 0; NaN and both infinities become 0.
    m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
}

void CatalogueVideoStream::drawFrame(std::span<std::uint32_t> argbPixels, int width, int height) const
{
    // A 4 by 3 picture over a 10-pixel buffer fills 10 pixels; a negative side fills none.
    auto count = std::min<std::size_t>(argbPixels.size(),
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)));
    std::fill_n(argbPixels.begin(), count, 0xFF000000u);
}

}
