/*
 * Plays local video files against a clock. play() opens the file and starts the clock, but
 * pictures are decoded only when drawFrame() asks for the one at the clock's time. Status,
 * metadata and errors are posted to the event loop, while the end of play is emitted straight from
 * the clock's callback. The file, the clock and the queued reports belong together, and close()
 * resets all three.
 */
#include "platform/backend/shared/FfmpegVideoStream.h"

#include "platform/core/Trace.h"
#include "platform/io/FileRoots.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

    std::optional<std::filesystem::path> localFile(std::string const& url)
    {
        if (url.starts_with("file:"))
            return FileRoots::fromFileUrl(url);
        // Anything else with a scheme and "://" is refused; a plain path such as clips/intro.flv
        // passes as it stands, without a check that it exists.
        if (url.empty() || url.find("://") != std::string::npos)
            return std::nullopt;
        return std::filesystem::path(url);
    }

}

FfmpegVideoStream::FfmpegVideoStream(EventLoop& loop)
    : m_loop(loop)
    , m_clock(loop)
{
}

void FfmpegVideoStream::report(VideoStatus status)
{
    std::erase_if(m_pending, [](Subscription const& pending) { return !pending.isActive(); });
    m_pending.push_back(m_loop.post([this, status] { m_status.emit(status); }));
}

void FfmpegVideoStream::notFound(std::string const& why)
{
    trace("Video not found:", why);
    // Queued before the error, as the status is meant to come first.
    report(VideoStatus::NotFound);
    m_pending.push_back(m_loop.post([this, why] { m_error.emit(VideoError::Io, why); }));
}

void FfmpegVideoStream::play(std::string const& url)
{
    close();
    trace("Video play", url);
    auto file = localFile(url);
    if (!file) {
        notFound("only local video files play here: " + url);
        return;
    }
    auto opened = FfmpegVideoFile::open(*file);
    if (!opened) {
        notFound(opened.error() + ": " + url);
        return;
    }
    m_video = std::move(opened).value();
    m_clock.start(m_video->metadata().durationSeconds, [this] { reachEnd(); });
    report(VideoStatus::Started);
    // The callback dereferences m_video, so whatever releases the file must also clear m_pending,
    // as close() does.
    m_pending.push_back(m_loop.post([this] { m_metadata.emit(m_video->metadata()); }));
}

void FfmpegVideoStream::reachEnd()
{
    // The file stays open after the end, so drawFrame() can still draw from it and seek() still
    // works.
    m_status.emit(VideoStatus::Stopped);
    m_playComplete.emit();
}

void FfmpegVideoStream::pause()
{
    if (!m_video || !m_clock.isRunning())
        return;
    m_clock.pause();
    report(VideoStatus::Paused);
}

void FfmpegVideoStream::resume()
{
    // A running clock makes this a no-op, so no Resumed status goes out without a pause or stop
    // before it.
    if (!m_video || m_clock.isRunning())
        return;
    m_clock.resume();
    report(VideoStatus::Resumed);
}

void FfmpegVideoStream::seek(double seconds)
{
    if (!m_video || !std::isfinite(seconds))
        return;
    m_clock.seek(seconds);
    report(VideoStatus::Seeked);
}

void FfmpegVideoStream::close()
{
    m_pending.clear();
    m_clock.reset();
    m_video.reset();
}

void FfmpegVideoStream::setVolume(double volume)
{
    // The finite check comes first because clamp would let NaN through.
    m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
}

void FfmpegVideoStream::drawFrame(std::span<std::uint32_t> argbPixels, int width, int height) const
{
    if (!m_video) {
        auto count = std::min<std::size_t>(argbPixels.size(),
            static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)));
        std::fill_n(argbPixels.begin(), count, 0xFF000000u);
        return;
    }
    // This moves the decoder although the method is const, since constness does not reach through
    // the pointer. After a long gap between draws, one call decodes all the pictures in between.
    m_video->showTime(m_clock.time());
    m_video->draw(argbPixels, width, height);
}

}
