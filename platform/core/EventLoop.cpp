/*
 * Supplies the steps of a loop turn: posted tasks, due timers, I/O polling and the hooks of one
 * frame. Each step is a separate protected method, so a derived loop supplies the clock and
 * decides when each step runs. Registering work returns a Subscription whose action undoes the
 * registration. Timer, hook and source subscriptions reach the loop through a weak reference to
 * its anchor, while a posted task's subscription refers to the task itself.
 */
#include "platform/core/EventLoop.h"

#include "platform/core/IoSource.h"
#include "platform/core/Trace.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace rt {

// The anchor is the last member declared, so it is destroyed first: a subscription released while
// the other members are being destroyed finds it expired and does not touch them.
EventLoop::EventLoop()
    : m_anchor(std::make_shared<Anchor>(Anchor { this }))
{
}

EventLoop::~EventLoop() = default;

// Computed from the frame number rather than by adding up steps, so rounding does not build up:
// frame 3 is at 3 * 1000 / 60 = 50 ms.
double EventLoop::frameTime(std::uint64_t frame) { return static_cast<double>(frame) * 1000.0 / frameRate; }

void EventLoop::guarded(std::function<void()> const& callback, char const* what)
{
    try {
        callback();
    } catch (std::exception const& error) {
        trace(std::string("Error in a ") + what + ": " + error.what());
    } catch (...) {
        trace(std::string("Error in a ") + what + ": unknown exception");
    }
}

Subscription EventLoop::scheduleTimer(double delayMs, double intervalMs, std::function<void()> callback)
{
    double delay = std::max(0.0, delayMs);
    TimerQueue::Id id = m_timers.schedule(now() + delay, intervalMs, std::move(callback));
    std::weak_ptr<Anchor> anchor = m_anchor;
    return Subscription([anchor, id] {
        if (auto alive = anchor.lock())
            alive->self->m_timers.cancel(id);
    });
}

Subscription EventLoop::setTimeout(double delayMs, std::function<void()> callback)
{
    return scheduleTimer(delayMs, 0, std::move(callback));
}

Subscription EventLoop::setInterval(double intervalMs, std::function<void()> callback)
{
    double interval = std::max(1.0, intervalMs);
    return scheduleTimer(interval, interval, std::move(callback));
}

Subscription EventLoop::post(std::function<void()> task)
{
    auto entry = std::make_shared<Task>(Task { std::move(task) });
    m_tasks.push_back(entry);
    std::weak_ptr<Task> weakTask = entry;
    return Subscription([weakTask] {
        if (auto alive = weakTask.lock()) {
            alive->cancelled = true;
            // Frees what the callback captured at once, even while the entry still sits in the
            // queue. A task that cancels itself is unharmed, since runPostedTasks() has moved the
            // running callback out of the entry.
            alive->callback = nullptr;
        }
    });
}

Subscription EventLoop::onFrame(FramePhase phase, std::function<void()> hook)
{
    std::uint64_t id = m_nextHookId++;
    m_frameHooks.push_back(std::make_shared<FrameHook>(FrameHook { id, phase, std::move(hook) }));
    std::weak_ptr<Anchor> anchor = m_anchor;
    return Subscription([anchor, id] {
        if (auto alive = anchor.lock()) {
            auto& hooks = alive->self->m_frameHooks;
            std::erase_if(hooks, [id](auto const& hook) {
                if (hook->id != id)
                    return false;
                // runFrame() may be walking a copy of the list that still holds this hook; the
                // flag makes it skip the hook there.
                hook->removed = true;
                return true;
            });
        }
    });
}

Subscription EventLoop::addIoSource(IoSource& source)
{
    m_ioSources.push_back(&source);
    std::weak_ptr<Anchor> anchor = m_anchor;
    IoSource* removed = &source;
    return Subscription([anchor, removed] {
        if (auto alive = anchor.lock())
            std::erase(alive->self->m_ioSources, removed);
    });
}

bool EventLoop::runPostedTasks()
{
    if (m_tasks.empty())
        return false;
    // Tasks posted while these run wait for the next turn.
    auto batch = std::exchange(m_tasks, {});
    for (auto& task : batch) {
        if (task->cancelled)
            continue;
        auto callback = std::move(task->callback);
        task->cancelled = true;
        guarded(callback, "posted task");
    }
    return true;
}

bool EventLoop::fireDueTimers(double nowMs)
{
    bool fired = false;
    while (true) {
        bool ran = false;
        try {
            ran = m_timers.fireNext(nowMs);
        } catch (std::exception const& error) {
            trace(std::string("Error in a timer: ") + error.what());
            // A timer that threw counts as fired, so the loop goes on to the next due timer
            // instead of stopping here.
            ran = true;
        } catch (...) {
            trace("Error in a timer: unknown exception");
            ran = true;
        }
        if (!ran)
            return fired;
        fired = true;
    }
}

bool EventLoop::pollIoSources(double maxWaitMs)
{
    bool pending = false;
    // Only the first source with outstanding work may wait; the others are polled at once.
    double wait = std::max(0.0, maxWaitMs);
    auto sources = m_ioSources;
    for (IoSource* source : sources) {
        if (!source->hasPendingWork())
            continue;
        source->poll(wait);
        // With maxWaitMs 10 and an idle first source, the second gets the 10 ms and the third gets
        // 0.
        wait = 0;
        pending = pending || source->hasPendingWork();
    }
    return pending;
}

bool EventLoop::hasPendingIo() const
{
    return std::any_of(
        m_ioSources.begin(), m_ioSources.end(), [](IoSource* source) { return source->hasPendingWork(); });
}

bool EventLoop::takePictureTurn()
{
    // The optional starts empty and so differs from frame 0: the first request succeeds even
    // before any frame has run.
    if (m_pictureTurnFrame == m_frameCount)
        return false;
    m_pictureTurnFrame = m_frameCount;
    return true;
}

void EventLoop::runFrame()
{
    // Counted before the hooks run, so they see the new number and the picture turn is free again.
    ++m_frameCount;
    for (FramePhase phase :
        { FramePhase::Input, FramePhase::FrameTicks, FramePhase::Timelines, FramePhase::Render }) {
        // A hook may add or remove hooks; run those present when the phase began.
        auto hooks = m_frameHooks;
        // The copy is taken anew for each phase: a Render hook added during Input still runs in
        // this frame, but an Input hook added then waits for the next. Its shared pointers also
        // keep a hook alive while it removes itself.
        for (auto const& hook : hooks) {
            if (hook->phase == phase && !hook->removed)
                guarded(hook->callback, "frame hook");
        }
    }
}

}
