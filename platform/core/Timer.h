#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/Subscription.h"

namespace rt {

class EventLoop;

// A timer object: sends "timer" every delay ms while running and, after repeatCount
// ticks (0 = without end), stops and sends "timerComplete". Changing the delay of a
// running timer starts its current wait again with the new delay.
class Timer : public EventDispatcher {
public:
    Timer(EventLoop& loop, double delayMs, int repeatCount = 0);

    void start();
    void stop();
    // Stops and sets the tick count back to 0.
    void reset();

    double delay() const { return m_delay; }
    void setDelay(double delayMs);
    int repeatCount() const { return m_repeatCount; }
    void setRepeatCount(int count);
    int currentCount() const { return m_currentCount; }
    bool isRunning() const { return m_tick.isActive(); }

private:
    void tick();

    EventLoop& m_loop;
    double m_delay;
    int m_repeatCount;
    int m_currentCount { 0 };
    Subscription m_tick;
};

}
