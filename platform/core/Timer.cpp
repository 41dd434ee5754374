/*
 * Counts ticks of an event loop interval and sends an event for each one. The interval's
 * subscription also serves as the running state, so cancelling it is all that stopping needs.
 */
#include "platform/core/Timer.h"

#include "platform/core/EventLoop.h"
#include "platform/core/EventType.h"

#include <algorithm>

namespace rt {

Timer::Timer(EventLoop& loop, double delayMs, int repeatCount)
    : m_loop(loop)
    , m_delay(std::max(0.0, delayMs))
    , m_repeatCount(std::max(0, repeatCount))
{
}

void Timer::start()
{
    if (isRunning())
        return;
    m_tick = m_loop.setInterval(m_delay, [this] { tick(); });
}

void Timer::stop() { m_tick.cancel(); }

void Timer::reset()
{
    stop();
    m_currentCount = 0;
}

void Timer::setDelay(double delayMs)
{
    m_delay = std::max(0.0, delayMs);
    if (isRunning()) {
        stop();
        start();
    }
}

void Timer::setRepeatCount(int count)
{
    m_repeatCount = std::max(0, count);
    // Lowering the limit to a count already reached stops the timer without sending TimerComplete.
    if (m_repeatCount > 0 && m_currentCount >= m_repeatCount)
        stop();
}

void Timer::tick()
{
    // Kept alive across the listeners, which may drop the last other reference.
    auto keep = weak_from_this().lock();
    ++m_currentCount;
    bool completes = m_repeatCount > 0 && m_currentCount >= m_repeatCount;
    // Stopped before the events go out, so listeners see a timer at rest and a start() they make
    // is kept. With a repeat count of 3, this happens on the third tick.
    if (completes)
        stop();
    dispatchEvent(Event(EventType::Timer));
    if (completes)
        dispatchEvent(Event(EventType::TimerComplete));
}

}
