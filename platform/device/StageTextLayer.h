#pragma once

#include "platform/device/StageText.h"

#include <memory>
#include <vector>

namespace rt {

// Makes the text-input overlays of one screen and routes keyboard input to the one that has
// the focus. Backends draw the attached, visible overlays it lists.
class StageTextLayer {
public:
    StageTextLayer();
    virtual ~StageTextLayer() = default;

    std::shared_ptr<StageText> create(StageTextOptions options);

    StageText* focused() const { return m_focus->focused; }
    // The stage's keyboard focus was cleared: the focused overlay loses it.
    void clearFocus();
    // Overlays to draw, oldest first.
    std::vector<std::shared_ptr<StageText>> shownOverlays() const;
    // The topmost shown overlay under a screen point, for taps that reach an overlay.
    std::shared_ptr<StageText> overlayAt(double x, double y) const;

    void typeText(std::string_view utf8);
    void deleteBackward();
    void releaseKey(unsigned keyCode);
    void hideKeyboard();

private:
    std::shared_ptr<StageTextFocus> m_focus;
    mutable std::vector<std::weak_ptr<StageText>> m_overlays;
};

}
