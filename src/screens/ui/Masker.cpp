/*
 * Lays a filled rectangle over part of a parent and makes it the target's mask, first handing the
 * target to the zoomer where that is supported.
 */
#include "src/screens/ui/Masker.h"

#include "src/toolkit/myMultiTouch/zoomer.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"

namespace app {

void Masker::masker(rt::DisplayObjectContainer& parent, std::shared_ptr<rt::MovieClip> const& target,
    rt::Rectangle const& area)
{
    if (!target)
        return;
    if (zoomer::isSupport())
        zoomer::zoomAct(target, std::make_shared<rt::Rectangle const>(area));
    // The rectangle needs no conversion, because the shape sits unmoved in the parent.
    auto shape = std::make_shared<rt::Shape>();
    shape->graphics().beginFill(0);
    shape->graphics().drawRect(area.x, area.y, area.width, area.height);
    shape->graphics().endFill();
    parent.addChild(shape);
    target->setMask(shape);
}

}
