/*
 * Keeps callbacks in reusable slots and due times in a heap whose entries name a slot by index.
 * schedule() fills a slot and pushes an entry; cancelling only releases the slot, and its entry
 * stays until dropStale() finds it on top. An entry or id is valid only while its generation
 * matches the slot's.
 */
#include "platform/core/TimerQueue.h"

#include <algorithm>

namespace rt {

namespace {

    std::uint32_t slotOf(TimerQueue::Id id) { return static_cast<std::uint32_t>(id & 0xFFFFFFFFu); }

    std::uint32_t generationOf(TimerQueue::Id id) { return static_cast<std::uint32_t>(id >> 32); }

}

bool TimerQueue::later(Pending const& a, Pending const& b)
{
    // The standard heap puts the greatest element in front, so comparing by "later" brings the
    // earliest timer there.
    return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
}

void TimerQueue::push(double due, std::uint32_t slot)
{
    m_heap.push_back({ due, m_sequence++, slot, m_slots[slot].generation });
    std::push_heap(m_heap.begin(), m_heap.end(), later);
}

TimerQueue::Id TimerQueue::schedule(double dueMs, double intervalMs, std::function<void()> callback)
{
    std::uint32_t slot;
    if (m_freeSlots.empty()) {
        slot = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    } else {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    }
    Slot& entry = m_slots[slot];
    entry.callback = std::move(callback);
    entry.interval = intervalMs;
    entry.active = true;
    ++m_active;
    push(dueMs, slot);
    // The first timer gets slot 0 and generation 0, so zero is a valid id.
    return (static_cast<Id>(entry.generation) << 32) | slot;
}

void TimerQueue::release(std::uint32_t slot)
{
    Slot& entry = m_slots[slot];
    entry.active = false;
    entry.callback = nullptr;
    // Outdates the id and any heap entry still naming this slot, so the slot can be reused at
    // once.
    ++entry.generation;
    --m_active;
    m_freeSlots.push_back(slot);
}

bool TimerQueue::isPending(Id id) const
{
    std::uint32_t slot = slotOf(id);
    return slot < m_slots.size() && m_slots[slot].active && m_slots[slot].generation == generationOf(id);
}

bool TimerQueue::cancel(Id id)
{
    if (!isPending(id))
        return false;
    release(slotOf(id));
    return true;
}

void TimerQueue::dropStale()
{
    while (!m_heap.empty()) {
        Pending const& top = m_heap.front();
        Slot const& slot = m_slots[top.slot];
        if (slot.active && slot.generation == top.generation)
            return;
        std::pop_heap(m_heap.begin(), m_heap.end(), later);
        m_heap.pop_back();
    }
}

std::optional<double> TimerQueue::nextDue()
{
    dropStale();
    if (m_heap.empty())
        return std::nullopt;
    return m_heap.front().due;
}

bool TimerQueue::fireNext(double nowMs)
{
    dropStale();
    if (m_heap.empty() || m_heap.front().due > nowMs)
        return false;
    Pending due = m_heap.front();
    std::pop_heap(m_heap.begin(), m_heap.end(), later);
    m_heap.pop_back();

    Slot& slot = m_slots[due.slot];
    // The callback runs from a local: it may cancel its own timer or schedule others.
    std::function<void()> callback = std::move(slot.callback);
    double interval = slot.interval;
    if (interval <= 0) {
        release(due.slot);
        callback();
        return true;
    }
    // Counted from the due time, not from nowMs: due at 100 with interval 50 and nowMs 210,
    // successive calls fire for 100, 150 and 200, then wait for 250.
    push(due.due + interval, due.slot);
    std::uint32_t generation = slot.generation;
    struct Restore {
        TimerQueue& queue;
        std::uint32_t slot;
        std::uint32_t generation;
        std::function<void()>& callback;
        ~Restore()
        {
            // Looked up again because the callback may have scheduled timers and so moved m_slots;
            // the generation test keeps the old callback out of a slot that was cancelled and
            // reused.
            Slot& entry = queue.m_slots[slot];
            if (entry.active && entry.generation == generation)
                entry.callback = std::move(callback);
        }
    } restore { *this, due.slot, generation, callback };
    callback();
    return true;
}

}
