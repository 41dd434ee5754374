/*
 * Ties a web view to a display object through a frame listener that follow adds and stop drops. A
 * tick either detaches the view or sets its viewport and then attaches it, so it appears in its
 * current place.
 */
#include "src/viewer/support/WebViewFollower.h"

#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"
#include "platform/display/Stage.h"

namespace app {

void WebViewFollower::follow(rt::DisplayObject& object, std::shared_ptr<rt::WebView> view)
{
    // Drops the listener on the previous object before the members change.
    stop();
    m_object = &object;
    m_view = std::move(view);
    // The listener lives in the object's list and this follower is the object's member.
    m_tick += object.addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { update(); });
    update();
}

void WebViewFollower::stop()
{
    m_tick.clear();
    m_object = nullptr;
    m_view.reset();
}

rt::ScreenRect WebViewFollower::screenRectOf(rt::DisplayObject const& object)
{
    auto* stage = object.stage();
    if (!stage)
        return {};
    auto area = object.bounds(stage);
    auto matrix = stage->screenMatrix();
    // Two corners are enough while the matrix only scales and shifts: with scale 2 and shift 10,
    // edges 5 and 25 become 20 and 60, a width of 40.
    auto topLeft = matrix.transformPoint({ area.left(), area.top() });
    auto bottomRight = matrix.transformPoint({ area.right(), area.bottom() });
    return { topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y };
}

void WebViewFollower::update()
{
    if (!m_object || !m_view || m_view->isDisposed())
        return;
    if (!m_object->stage() || !Obj::isAccesibleByMouse(m_object)) {
        m_view->detach();
        return;
    }
    m_view->setViewPort(screenRectOf(*m_object));
    m_view->attach();
}

}
