/*
 * Creates overlays that share one focus record and passes device input to whichever overlay that
 * record names. The layer keeps only weak references, so callers own the overlays and a dropped
 * one disappears from the list. Drawing and hit testing both rely on creation order.
 */
#include "platform/device/StageTextLayer.h"

#include "platform/core/Trace.h"

namespace rt {

StageTextLayer::StageTextLayer()
    : m_focus(std::make_shared<StageTextFocus>())
{
}

std::shared_ptr<StageText> StageTextLayer::create(StageTextOptions options)
{
    // Passing the same focus record to each overlay is what lets one of them take the keyboard
    // from another.
    auto overlay = std::make_shared<StageText>(options, m_focus);
    std::erase_if(m_overlays, [](auto const& weak) { return weak.expired(); });
    m_overlays.push_back(overlay);
    return overlay;
}

void StageTextLayer::clearFocus()
{
    if (auto* overlay = focused())
        overlay->loseFocus();
}

std::vector<std::shared_ptr<StageText>> StageTextLayer::shownOverlays() const
{
    // Pruning changes the list inside a const method, which is why the list is mutable.
    std::erase_if(m_overlays, [](auto const& weak) { return weak.expired(); });
    std::vector<std::shared_ptr<StageText>> shown;
    for (auto const& weak : m_overlays) {
        auto overlay = weak.lock();
        if (overlay && overlay->isAttached() && overlay->isVisible())
            shown.push_back(overlay);
    }
    return shown;
}

std::shared_ptr<StageText> StageTextLayer::overlayAt(double x, double y) const
{
    auto shown = shownOverlays();
    // Later overlays are drawn over earlier ones, so the search runs backwards and the first hit
    // is the topmost.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if ((*it)->viewPort().contains(x, y))
            return *it;
    }
    return nullptr;
}

void StageTextLayer::typeText(std::string_view utf8)
{
    if (auto* overlay = focused())
        overlay->typeText(utf8);
    else
        trace("Typed text with no text input focused:", utf8);
}

void StageTextLayer::deleteBackward()
{
    if (auto* overlay = focused())
        overlay->deleteBackward();
}

void StageTextLayer::releaseKey(unsigned keyCode)
{
    if (auto* overlay = focused())
        overlay->releaseKey(keyCode);
}

void StageTextLayer::hideKeyboard()
{
    if (auto* overlay = focused())
        overlay->hideKeyboard();
}

}
