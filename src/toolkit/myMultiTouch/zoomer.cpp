/*
 * Forwards static zoom calls to a single ZoomEngine held in the app context's state. Targets
 * therefore share its settings: a change to the maximum zoom or to the move and scale switches
 * applies to the engine as a whole, not to one target.
 */
#include "src/toolkit/myMultiTouch/zoomer.h"

#include "src/host/AppContext.h"

#include "platform/display/Stage.h"

namespace app {

namespace {
    struct ZoomerState {
        ZoomEngine engine { ZoomEngine::Kind::zoomer };
    };
}

ZoomEngine& zoomer::engine() { return AppContext::current().facadeState<ZoomerState>().engine; }

void zoomer::zoomAct(std::shared_ptr<rt::MovieClip> const& target,
    std::shared_ptr<rt::Rectangle const> monitorRectangle, std::function<void()> onZoomed,
    std::function<void()> onZoomEnds)
{
    // Without a target or a monitor rectangle the call is ignored and neither callback is kept.
    if (!target || !monitorRectangle)
        return;
    engine().zoomAct(target,
        { .onZoomed = std::move(onZoomed),
            .onZoomEnds = std::move(onZoomEnds),
            .monitorRectangle = std::move(monitorRectangle) });
}

void zoomer::resetZoom(rt::DisplayObject const& target) { engine().resetZoom(target); }

bool zoomer::isSupport() { return AppContext::current().stage().input().support().touchEvents; }

void zoomer::LockTarget(rt::DisplayObject const& target) { engine().lockTarget(target, true); }

void zoomer::unLockTarget(rt::DisplayObject const& target) { engine().lockTarget(target, false); }

// The flag is stored uninverted, so true sets XmoveActive to true. The scale switch is the same
// one deactiveYMoving sets, so the later call decides it.
void zoomer::deactiveXMoving(bool activation, bool alowScale)
{
    engine().XmoveActive = activation;
    engine().scaleActivate = alowScale;
}

void zoomer::deactiveYMoving(bool activation, bool alowScale)
{
    engine().YmoveActive = activation;
    engine().scaleActivate = alowScale;
}

void zoomer::unLoaded(rt::DisplayObject const& target) { engine().unLoaded(target); }

// Listener form: it unloads the object the event is being handled on and ignores one that is not a
// display object.
void zoomer::unLoaded(rt::Event& event)
{
    if (auto const* target = dynamic_cast<rt::DisplayObject const*>(event.currentTarget()))
        engine().unLoaded(*target);
}

void zoomer::anim(rt::Event&) { engine().anim(); }

double zoomer::maxZoom() { return engine().maxZoom; }

void zoomer::setMaxZoom(double zoom) { engine().maxZoom = zoom; }

}
