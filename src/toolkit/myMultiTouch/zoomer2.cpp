/*
 * Forwards each call to one ZoomEngine of kind zoomer2, kept in the current AppContext, so every
 * registered target shares that engine's flags and maxZoom. zoomAct() registers a target with its
 * own callbacks and rectangle; the other methods act on the same engine, or ask the stage's input
 * what it supports.
 */
#include "src/toolkit/myMultiTouch/zoomer2.h"

#include "src/host/AppContext.h"

#include "platform/display/Stage.h"

namespace app {

namespace {
    // One engine per context, made with this class's kind.
    struct Zoomer2State {
        ZoomEngine engine { ZoomEngine::Kind::zoomer2 };
    };
}

ZoomEngine& zoomer2::engine() { return AppContext::current().facadeState<Zoomer2State>().engine; }

void zoomer2::zoomAct(std::shared_ptr<rt::DisplayObjectContainer> const& target,
    rt::Rectangle monitorRectangle, std::function<void()> onZoomed, std::function<void()> onZoomEnds,
    Zoomer2Options options)
{
    // A null target is ignored and its callbacks are dropped with it.
    if (!target)
        return;
    // The engine takes the rectangle by shared pointer, so the copy made here cuts the link to the
    // caller's own.
    engine().zoomAct(target,
        { .onZoomed = std::move(onZoomed),
            .onZoomEnds = std::move(onZoomEnds),
            .monitorRectangle = std::make_shared<rt::Rectangle const>(monitorRectangle),
            .moveOnlyWithTwoFinger = options.moveOnlyWithTwoFinger,
            .MaxZoom = options.MaxZoom });
}

void zoomer2::resetZoom(rt::DisplayObject const& target) { engine().resetZoom(target); }

bool zoomer2::isSupport() { return AppContext::current().stage().input().support().touchEvents; }

void zoomer2::LockTarget(rt::DisplayObject const& target) { engine().lockTarget(target, true); }

void zoomer2::unLockTarget(rt::DisplayObject const& target) { engine().lockTarget(target, false); }

// Both axis setters write the same scaleActivate, so the later call decides it:
// deactiveXMoving(true, true) followed by deactiveYMoving() leaves X on, Y off and scaling off.
void zoomer2::deactiveXMoving(bool activation, bool alowScale)
{
    engine().XmoveActive = activation;
    engine().scaleActivate = alowScale;
}

void zoomer2::deactiveYMoving(bool activation, bool alowScale)
{
    engine().YmoveActive = activation;
    engine().scaleActivate = alowScale;
}

void zoomer2::unLoaded(rt::DisplayObject const& target) { engine().unLoaded(target); }

void zoomer2::unLoaded(rt::Event& event)
{
    // An event whose current target is not a display object is ignored.
    if (auto const* target = dynamic_cast<rt::DisplayObject const*>(event.currentTarget()))
        engine().unLoaded(*target);
}

void zoomer2::anim(rt::Event&) { engine().anim(); }

double zoomer2::maxZoom() { return engine().maxZoom; }

void zoomer2::setMaxZoom(double zoom) { engine().maxZoom = zoom; }

}
