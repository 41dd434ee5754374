#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace rt {

// Pending timers ordered by due time, then by the order they were scheduled. A binary
// heap with lazy removal: cancelling is O(1), firing O(log n).
class TimerQueue {
public:
    using Id = std::uint64_t;

    // interval 0 schedules a one-shot timer; a repeating one is due again interval ms
    // after each due time.
    Id schedule(double dueMs, double intervalMs, std::function<void()> callback);
    bool cancel(Id id);
    bool isPending(Id id) const;

    std::optional<double> nextDue();
    // Fires the earliest timer due at or before nowMs; false when none is due.
    bool fireNext(double nowMs);
    std::size_t size() const { return m_active; }

private:
    struct Slot {
        std::function<void()> callback;
        double interval { 0 };
        std::uint32_t generation { 0 };
        bool active { false };
    };
    struct Pending {
        double due;
        std::uint64_t sequence;
        std::uint32_t slot;
        std::uint32_t generation;
    };
    static bool later(Pending const& a, Pending const& b);
    void push(double due, std::uint32_t slot);
    void dropStale();
    void release(std::uint32_t slot);

    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_freeSlots;
    std::vector<Pending> m_heap;
    std::uint64_t m_sequence { 0 };
    std::size_t m_active { 0 };
};

}
