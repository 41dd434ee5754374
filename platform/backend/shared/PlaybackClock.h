#pragma once

#include "platform/core/EventLoop.h"

#include <functional>

namespace rt {

// The play time of a stream on the loop's clock: running or paused, sought anywhere inside the
// duration, and a call when it reaches the end.
class PlaybackClock {
public:
    explicit PlaybackClock(EventLoop& loop)
        : m_loop(loop)
    {
    }

    // Starts running from 0; onEnd runs when the time reaches the duration.
    void start(double durationSeconds, std::function<void()> onEnd);
    void pause();
    void resume();
    void seek(double seconds);
    void reset();

    double time() const;
    double duration() const { return m_duration; }
    bool isRunning() const { return m_running; }

private:
    void scheduleEnd();

    EventLoop& m_loop;
    double m_duration { 0 };
    double m_position { 0 };
    double m_resumedAt { 0 };
    bool m_running { false };
    std::function<void()> m_onEnd;
    Subscription m_endTimer;
};

}
