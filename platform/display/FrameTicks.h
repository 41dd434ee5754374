#pragma once

#include "platform/display/Forward.h"

#include <cstddef>
#include <vector>

namespace rt {

// Every live display object of the thread, in the order they were made. The frame tick goes
// to each one that listens for it, on the stage or off it, in that order; objects made during
// a tick first hear the next one.
class FrameTicks {
public:
    static void add(DisplayObject& object);
    static void remove(DisplayObject& object);
    static void dispatchEnterFrame();
    static std::size_t liveCount();

private:
    static void compact();

    // Objects that die after the thread's list (at exit) find it gone through s_listGone.
    struct List {
        std::vector<DisplayObject*> objects;
        ~List() { s_listGone = true; }
    };
    static thread_local List s_list;
    static thread_local bool s_listGone;
    static thread_local std::size_t s_removed;
    static thread_local int s_dispatching;
};

}
