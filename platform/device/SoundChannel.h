#pragma once

#include "platform/core/EventLoop.h"
#include "platform/device/DecodedSound.h"
#include "platform/device/Signal.h"

#include <memory>
#include <span>

namespace rt {

class SoundSystem;

// One playing sound: its own volume, its position, stop, and an event at the natural end.
class SoundChannel {
public:
    // The loop is the backend's, which outlives every channel.
    SoundChannel(
        EventLoop& loop, std::shared_ptr<DecodedSound const> sound, double startMs, int plays, double volume);

    double volume() const { return m_volume; }
    void setVolume(double volume);
    bool isPlaying() const { return m_playing; }
    void stop();
    // Milliseconds into the sound (within the current loop).
    double position() const;

    Subscription onComplete(std::function<void()> handler) { return m_complete.connect(std::move(handler)); }

private:
    friend class SoundSystem;
    void mixInto(std::span<std::int32_t> accumulator, double gain);
    void finish();

    double elapsed() const;

    EventLoop* m_loop;
    std::shared_ptr<DecodedSound const> m_sound;
    double m_startMs { 0 };
    int m_plays { 1 };
    double m_volume { 1 };
    double m_startedAt { 0 };
    double m_stoppedElapsed { 0 };
    bool m_playing { true };
    std::size_t m_cursorFrame { 0 };
    int m_playsMixed { 0 };
    Subscription m_endTimer;
    Signal<> m_complete;
};

}
