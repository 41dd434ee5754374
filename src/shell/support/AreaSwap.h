#pragma once

#include "src/shell/appManager/AppEvent.h"
#include "src/shell/support/ClipStepper.h"

#include "platform/display/MovieClip.h"

#include <memory>

namespace app {

// The steps the page area and the menu area share: each plays its timeline closed (frame 1)
// to open (last frame), or lets its holder's shown clip animate when that is switched on.
class AreaSwap {
public:
    AreaSwap() = delete;

    // One tick of closing; true once closed.
    template <typename Holder> static bool close(rt::MovieClip& area, Holder& holder, bool holderAnimates)
    {
        if (holderAnimates && holder.hadSelfAnim())
            return holder.prev();
        return ClipStepper::stepToward(area, 1);
    }

    // One tick of opening; once open, the holder's clip hears that it is ready.
    template <typename Holder> static void open(rt::MovieClip& area, Holder& holder, bool holderAnimates)
    {
        bool opened;
        if (holderAnimates && holder.hadSelfAnim()) {
            area.gotoAndStop(area.totalFrames());
            opened = holder.next();
        } else
            opened = ClipStepper::stepToward(area, area.totalFrames());
        if (opened)
            holder.dispatchPageReadyEventOnceForPage();
    }

    // Once closed: the holder empties and makes what was asked for. A refresh makes the shown
    // event again; home leaves the area empty.
    template <typename Holder>
    static void swap(rt::MovieClip& area, Holder& holder, std::shared_ptr<AppEvent>& toEvent,
        std::shared_ptr<AppEvent>& shownEvent)
    {
        area.gotoAndStop(1);
        holder.setUp();
        toEvent->reload = false;
        bool home = toEvent->myType == AppEvent::home;
        if (toEvent->myType == AppEvent::refresh)
            toEvent = shownEvent;
        else
            shownEvent = toEvent;
        if (!home)
            holder.setUp(shownEvent);
    }
};

}
