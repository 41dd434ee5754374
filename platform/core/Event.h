#pragma once

#include "platform/core/Object.h"

#include <memory>
#include <string>

namespace rt {

class EventDispatcher;

enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

struct EventOptions {
    bool bubbles { false };
    bool cancelable { false };
};

// An event: a type text and flags; the dispatch fills in target, current target and phase.
// Subclasses that carry data override clone() so that a re-dispatch keeps it.
class Event : public Object {
public:
    explicit Event(std::string type, EventOptions options = {});
    Event(Event const& other);
    Event& operator=(Event const&) = delete;

    std::string const& type() const { return m_type; }
    bool bubbles() const { return m_options.bubbles; }
    bool cancelable() const { return m_options.cancelable; }
    EventPhase eventPhase() const { return m_phase; }

    // The dispatcher the event was sent to, and the one whose listeners run now. Both are
    // null before dispatch; after it the target stays reachable while it lives.
    EventDispatcher* target() const;
    EventDispatcher* currentTarget() const { return m_currentTarget; }

    void stopPropagation() { m_propagationStopped = true; }
    void stopImmediatePropagation() { m_propagationStopped = m_immediateStopped = true; }
    bool isPropagationStopped() const { return m_propagationStopped; }
    bool isImmediatePropagationStopped() const { return m_immediateStopped; }
    // Only a cancelable event can be prevented.
    void preventDefault();
    bool isDefaultPrevented() const { return m_defaultPrevented; }

    // A fresh copy with the same type, flags and data, and no dispatch state.
    virtual std::shared_ptr<Event> clone() const;

private:
    friend class EventDispatcher;

    std::string m_type;
    EventOptions m_options;
    EventPhase m_phase { EventPhase::None };
    EventDispatcher* m_target { nullptr };
    std::weak_ptr<Object> m_targetLife;
    bool m_targetShared { false };
    EventDispatcher* m_currentTarget { nullptr };
    bool m_propagationStopped { false };
    bool m_immediateStopped { false };
    bool m_defaultPrevented { false };
    bool m_dispatching { false };
};

}
