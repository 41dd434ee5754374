/*
 * Copies an event without its dispatch state and guards access to its target.
 */
#include "platform/core/Event.h"

namespace rt {

Event::Event(std::string type, EventOptions options)
    : m_type(std::move(type))
    , m_options(options)
{
}

// The members left out keep their defaults, so the dispatcher sees the copy as never sent.
Event::Event(Event const& other)
    : Object()
    , m_type(other.m_type)
    , m_options(other.m_options)
{
}

EventDispatcher* Event::target() const
{
    // Only a target that was shared at dispatch has a lifetime to check here.
    if (m_targetShared && m_targetLife.expired())
        return nullptr;
    return m_target;
}

void Event::preventDefault()
{
    if (m_options.cancelable)
        m_defaultPrevented = true;
}

std::shared_ptr<Event> Event::clone() const { return std::make_shared<Event>(*this); }

}
