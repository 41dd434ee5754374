#include "platform/display/FrameTicks.h"

#include "platform/core/EventType.h"
#include "platform/display/DisplayObject.h"

namespace rt {

thread_local std::vector<DisplayObject*> FrameTicks::s_objects;
thread_local std::size_t FrameTicks::s_removed = 0;
thread_local int FrameTicks::s_dispatching = 0;

void FrameTicks::add(DisplayObject& object)
{
    object.m_tickIndex = s_objects.size();
    s_objects.push_back(&object);
}

void FrameTicks::remove(DisplayObject& object)
{
    s_objects[object.m_tickIndex] = nullptr;
    ++s_removed;
    if (!s_dispatching && s_removed > 64 && s_removed * 2 > s_objects.size())
        compact();
}

std::size_t FrameTicks::liveCount() { return s_objects.size() - s_removed; }

void FrameTicks::compact()
{
    std::size_t kept = 0;
    for (DisplayObject* object : s_objects) {
        if (!object)
            continue;
        object->m_tickIndex = kept;
        s_objects[kept++] = object;
    }
    s_objects.resize(kept);
    s_removed = 0;
}

void FrameTicks::dispatchEnterFrame()
{
    ++s_dispatching;
    std::size_t count = s_objects.size();
    for (std::size_t i = 0; i < count; ++i) {
        DisplayObject* object = s_objects[i];
        if (!object || !object->hasEventListener(EventType::EnterFrame))
            continue;
        // The dispatch holds the object while its listeners run.
        object->broadcast(EventType::EnterFrame);
    }
    --s_dispatching;
    if (!s_dispatching && s_removed * 2 > s_objects.size())
        compact();
}

}
