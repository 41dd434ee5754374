/*
 * Tracks one playing sound in two separate ways: position and elapsed follow the event loop's
 * clock, while mixInto moves a frame cursor as audio is requested. The end timer that
 * SoundSystem::play sets calls finish, which raises the completion event; stop cancels that timer
 * and raises nothing.
 */
#include "platform/device/SoundChannel.h"

#include <algorithm>
#include <cmath>

namespace rt {

// The sound must not be null, and m_sound must stay declared before m_startMs, whose limit is read
// from it. Fewer than one play counts as one.
SoundChannel::SoundChannel(
    EventLoop& loop, std::shared_ptr<DecodedSound const> sound, double startMs, int plays, double volume)
    : m_loop(&loop)
    , m_sound(std::move(sound))
    , m_startMs(std::clamp(startMs, 0.0, m_sound->durationMs()))
    , m_plays(std::max(plays, 1))
    , m_startedAt(loop.now())
{
    setVolume(volume);
    // A start of 500 ms is frame 22050.
    m_cursorFrame = static_cast<std::size_t>(m_startMs * DecodedSound::sampleRate / 1000.0);
}

void SoundChannel::setVolume(double volume)
{
    m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
}

void SoundChannel::stop()
{
    // The check keeps a second stop, or one after the natural end, from replacing the recorded
    // time.
    if (m_playing)
        m_stoppedElapsed = elapsed();
    m_playing = false;
    m_endTimer.cancel();
}

void SoundChannel::finish()
{
    m_stoppedElapsed = elapsed();
    // Cleared before the event, so handlers already see the channel as stopped.
    m_playing = false;
    m_complete.emit();
}

double SoundChannel::elapsed() const
{
    double total = m_sound->durationMs() * m_plays;
    return std::min(m_startMs + std::max(m_loop->now() - m_startedAt, 0.0), total);
}

double SoundChannel::position() const
{
    double duration = m_sound->durationMs();
    if (duration <= 0)
        return 0;
    double played = m_playing ? elapsed() : m_stoppedElapsed;
    // Without this, fmod would give 0 at the very end instead of the full duration.
    if (played >= duration * m_plays)
        return duration;
    // A 3000 ms sound started at 1000 has played 3500 after 2500 ms, which is position 500 in its
    // second play.
    return std::fmod(played, duration);
}

void SoundChannel::mixInto(std::span<std::int32_t> accumulator, double gain)
{
    auto const& samples = m_sound->samples;
    std::size_t frames = m_sound->frames();
    double scale = gain * m_volume;
    for (std::size_t frame = 0; frame * 2 < accumulator.size() && m_playsMixed < m_plays; ++frame) {
        // Later plays restart at frame 0; the start offset applies only to the first.
        if (m_cursorFrame >= frames) {
            m_cursorFrame = 0;
            if (++m_playsMixed >= m_plays)
                break;
        }
        // Adds to what other channels have already written, in 32 bits so that sums can pass the
        // 16-bit range.
        accumulator[frame * 2] += static_cast<std::int32_t>(samples[m_cursorFrame * 2] * scale);
        accumulator[frame * 2 + 1] += static_cast<std::int32_t>(samples[m_cursorFrame * 2 + 1] * scale);
        ++m_cursorFrame;
    }
}

}
