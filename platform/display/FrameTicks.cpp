/*
 * Keeps a thread's display objects in a vector, in the order they were added, and sends them the
 * frame event. Each object stores its own slot number, so remove clears the slot without a search.
 * Cleared slots stay as nulls until compact closes the gaps and renumbers the objects.
 */
#include "platform/display/FrameTicks.h"

#include "platform/core/EventType.h"
#include "platform/display/DisplayObject.h"

namespace rt {

thread_local FrameTicks::List FrameTicks::s_list;
thread_local bool FrameTicks::s_listGone = false;
thread_local std::size_t FrameTicks::s_removed = 0;
thread_local int FrameTicks::s_dispatching = 0;

void FrameTicks::add(DisplayObject& object)
{
    if (s_listGone)
        return;
    object.m_tickIndex = s_list.objects.size();
    s_list.objects.push_back(&object);
}

void FrameTicks::remove(DisplayObject& object)
{
    if (s_listGone)
        return;
    s_list.objects[object.m_tickIndex] = nullptr;
    ++s_removed;
    // A running dispatch walks the list by index, so slots must not move until it ends. Outside
    // one, 65 cleared slots of 100 compact the list, while 64 do not.
    if (!s_dispatching && s_removed > 64 && s_removed * 2 > s_list.objects.size())
        compact();
}

std::size_t FrameTicks::liveCount() { return s_list.objects.size() - s_removed; }

void FrameTicks::compact()
{
    std::size_t kept = 0;
    for (DisplayObject* object : s_list.objects) {
        if (!object)
            continue;
        object->m_tickIndex = kept;
        s_list.objects[kept++] = object;
    }
    s_list.objects.resize(kept);
    s_removed = 0;
}

void FrameTicks::dispatchEnterFrame()
{
    ++s_dispatching;
    std::size_t count = s_list.objects.size();
    for (std::size_t i = 0; i < count; ++i) {
        DisplayObject* object = s_list.objects[i];
        if (!object || !object->hasEventListener(EventType::EnterFrame))
            continue;
        // The dispatch holds the object while its listeners run.
        object->broadcast(EventType::EnterFrame);
    }
    --s_dispatching;
    if (!s_dispatching && s_removed * 2 > s_list.objects.size())
        compact();
}

}
