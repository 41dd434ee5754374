#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/Subscription.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt::test {

// Records the events its listeners hear, in order, as lines: the event type unless the
// recorder is made with another description. Its listeners end with it.
class EventRecorder {
public:
    using Describe = std::function<std::string(Event const&)>;

    EventRecorder()
        : m_describe([](Event const& event) { return event.type(); })
    {
    }
    explicit EventRecorder(Describe describe)
        : m_describe(std::move(describe))
    {
    }
    EventRecorder(EventRecorder const&) = delete;
    EventRecorder& operator=(EventRecorder const&) = delete;

    void listen(EventDispatcher& dispatcher, std::string_view type, ListenerOptions options = {})
    {
        m_subscriptions.push_back(dispatcher.addEventListener(
            type, [this](Event& event) { m_lines.push_back(m_describe(event)); }, options));
    }
    // A listener whose subscription the caller keeps; it records "<name>:<phase>".
    EventDispatcher::Listener listener(std::string name)
    {
        return [this, name](Event& event) { m_lines.push_back(name + ":" + phaseName(event.eventPhase())); };
    }

    std::vector<std::string> const& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

    static std::string phaseName(EventPhase phase)
    {
        switch (phase) {
        case EventPhase::Capturing:
            return "capture";
        case EventPhase::AtTarget:
            return "target";
        case EventPhase::Bubbling:
            return "bubble";
        default:
            return "none";
        }
    }

private:
    Describe m_describe;
    std::vector<std::string> m_lines;
    std::vector<Subscription> m_subscriptions;
};

}
