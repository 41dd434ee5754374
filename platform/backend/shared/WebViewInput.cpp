/*
 * Routes input to web views through two weak references that a press sets together. The held view
 * gets moves and the release wherever the pointer goes, while the focused view gets keys until the
 * next press. The wheel uses neither and goes by position alone.
 */
#include "platform/backend/shared/WebViewInput.h"

namespace rt {

std::shared_ptr<WebView> WebViewInput::viewAt(Views const& views, double x, double y)
{
    // Views are drawn in their order, so the last one is on top.
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
        if ((*view)->isAttached() && (*view)->viewPort().contains(x, y))
            return *view;
    }
    return nullptr;
}

std::shared_ptr<WebView> WebViewInput::shown(std::weak_ptr<WebView> const& view)
{
    auto locked = view.lock();
    return locked && locked->isAttached() ? locked : nullptr;
}

bool WebViewInput::press(Views const& views, double x, double y)
{
    auto view = viewAt(views, x, y);
    // A press on no view stores null in both, which hands the keys back to the stage.
    m_pressed = view;
    m_focused = view;
    if (!view)
        return false;
    view->sendPointer(PointerAction::Press, x, y);
    return true;
}

bool WebViewInput::move(Views const& views, double x, double y)
{
    // If the held view was detached since the press, nothing is sent, but the move still counts as
    // taken.
    auto view = m_pressed.expired() ? viewAt(views, x, y) : shown(m_pressed);
    if (!view)
        return !m_pressed.expired();
    view->sendPointer(PointerAction::Move, x, y);
    return true;
}

bool WebViewInput::release(double x, double y)
{
    auto view = shown(m_pressed);
    // Read before the reset, so the release of a detached but living view also counts as taken.
    bool held = !m_pressed.expired();
    m_pressed.reset();
    if (view)
        view->sendPointer(PointerAction::Release, x, y);
    return held;
}

bool WebViewInput::wheel(Views const& views, double x, double y, double deltaX, double deltaY)
{
    auto view = viewAt(views, x, y);
    if (!view)
        return false;
    view->sendWheel(x, y, deltaX, deltaY);
    return true;
}

bool WebViewInput::key(std::uint32_t keyCode, std::uint32_t charCode, bool pressed)
{
    auto view = shown(m_focused);
    if (!view)
        return false;
    view->sendKey(keyCode, charCode, pressed);
    return true;
}

}
