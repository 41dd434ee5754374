/*
 * Works out the play time on demand from a stored position plus the loop time since the last
 * resume, so nothing has to tick while it runs. One loop timer marks the end. Pausing folds the
 * elapsed time into the position and cancels that timer, and a seek is a pause, a clamped move
 * and, if it was running, a resume.
 */
#include "platform/backend/shared/PlaybackClock.h"

#include <algorithm>
#include <cmath>

namespace rt {

void PlaybackClock::start(double durationSeconds, std::function<void()> onEnd)
{
    reset();
    m_duration = std::max(durationSeconds, 0.0);
    m_onEnd = std::move(onEnd);
    resume();
}

void PlaybackClock::pause()
{
    m_position = time();
    m_running = false;
    m_endTimer.cancel();
}

void PlaybackClock::resume()
{
    m_running = true;
    m_resumedAt = m_loop.now();
    scheduleEnd();
}

void PlaybackClock::seek(double seconds)
{
    // Read before pause(), which clears the flag.
    bool wasRunning = m_running;
    pause();
    m_position = std::clamp(seconds, 0.0, m_duration);
    if (wasRunning)
        resume();
}

void PlaybackClock::reset()
{
    m_endTimer.cancel();
    m_onEnd = nullptr;
    m_running = false;
    m_position = 0;
    m_duration = 0;
}

double PlaybackClock::time() const
{
    if (!m_running)
        return m_position;
    // Loop time is in milliseconds: resumed at 2 s, 1500 ms later reads 3.5 s.
    double elapsed = (m_loop.now() - m_resumedAt) / 1000;
    return std::min(m_position + elapsed, m_duration);
}

void PlaybackClock::scheduleEnd()
{
    double remainingMs = std::max(m_duration - m_position, 0.0) * 1000;
    m_endTimer = m_loop.setTimeout(remainingMs, [this] {
        m_position = m_duration;
        m_running = false;
        if (m_onEnd)
            m_onEnd();
    });
}

}
