#pragma once

#include "platform/core/Subscription.h"
#include "platform/core/TimerQueue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rt {

class IoSource;

// The phases of one frame, in the order they run.
enum class FramePhase {
    TimersDue, // timers due at the frame's instant have fired (no hooks run here)
    Input, // the backend delivers queued touch, mouse and key input
    FrameTicks, // "enterFrame" on every live display object
    Timelines, // clips advance their frames and run frame actions
    Render, // the stage is drawn
};

// The one event loop: a clock, timers, posted tasks, I/O sources and 60 frames per
// second. VirtualEventLoop moves only when told (tests, headless runs); RealEventLoop
// follows the steady clock (the app). Callbacks run on the loop's thread only; an
// exception that escapes one is traced and the loop goes on.
class EventLoop {
public:
    static constexpr double frameRate = 60;

    EventLoop();
    EventLoop(EventLoop const&) = delete;
    EventLoop& operator=(EventLoop const&) = delete;
    virtual ~EventLoop();

    // Milliseconds since the loop started, and milliseconds since 1970-01-01 UTC.
    virtual double now() const = 0;
    virtual double wallClock() const = 0;

    // Runs once, delayMs from now (0: on the next turn).
    Subscription setTimeout(double delayMs, std::function<void()> callback);
    // Runs every intervalMs (at least 1 ms) from now until cancelled.
    Subscription setInterval(double intervalMs, std::function<void()> callback);
    // Runs on a later turn, before timers that are due then.
    Subscription post(std::function<void()> task);
    // Runs in the given phase of every frame, hooks of one phase in the order added.
    Subscription onFrame(FramePhase phase, std::function<void()> hook);
    // The source must outlive the subscription.
    Subscription addIoSource(IoSource& source);

    std::uint64_t frameCount() const { return m_frameCount; }
    // One heavy step of picture work a frame (a decode, a sizing, a scaled copy made ahead),
    // shared by all that do such work: true for the first to ask in each frame.
    bool takePictureTurn();
    // Timers still to fire and frame hooks still hooked: what leak checks compare.
    std::size_t timerCount() const { return m_timers.size(); }
    std::size_t frameHookCount() const { return m_frameHooks.size(); }
    // The instant of the frame with the given number (frame n is at n * 1000 / 60 ms).
    static double frameTime(std::uint64_t frame);

protected:
    // Runs the posted tasks queued so far; true when any ran.
    bool runPostedTasks();
    bool hasPostedTasks() const { return !m_tasks.empty(); }
    // Fires every timer due at or before nowMs, in due order.
    bool fireDueTimers(double nowMs);
    std::optional<double> nextTimerDue() { return m_timers.nextDue(); }
    // Polls the I/O sources, waiting up to maxWaitMs in total; true when work is pending.
    bool pollIoSources(double maxWaitMs);
    bool hasPendingIo() const;
    // One frame: the hooks of every phase in order.
    void runFrame();
    void setFrameCount(std::uint64_t count) { m_frameCount = count; }

private:
    struct Task {
        std::function<void()> callback;
        bool cancelled { false };
    };
    struct FrameHook {
        std::uint64_t id;
        FramePhase phase;
        std::function<void()> callback;
        bool removed { false };
    };
    struct Anchor {
        EventLoop* self;
    };

    static void guarded(std::function<void()> const& callback, char const* what);
    Subscription scheduleTimer(double delayMs, double intervalMs, std::function<void()> callback);

    TimerQueue m_timers;
    std::vector<std::shared_ptr<Task>> m_tasks;
    std::vector<std::shared_ptr<FrameHook>> m_frameHooks;
    std::vector<IoSource*> m_ioSources;
    std::uint64_t m_nextHookId { 1 };
    std::uint64_t m_frameCount { 0 };
    std::optional<std::uint64_t> m_pictureTurnFrame;
    std::shared_ptr<Anchor> m_anchor;
};

}
