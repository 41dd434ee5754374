#pragma once

#include "platform/display/DisplayObject.h"

namespace rt {

// A display object that can take pointer input itself.
class InteractiveObject : public DisplayObject {
public:
    bool mouseEnabled() const { return m_mouseEnabled; }
    void setMouseEnabled(bool enabled) { m_mouseEnabled = enabled; }
    // The hand cursor shows over the object while it is in button mode and uses it.
    bool buttonMode() const { return m_buttonMode; }
    void setButtonMode(bool enabled) { m_buttonMode = enabled; }
    bool useHandCursor() const { return m_useHandCursor; }
    void setUseHandCursor(bool enabled) { m_useHandCursor = enabled; }
    bool showsHandCursor() const { return m_buttonMode && m_useHandCursor; }

    bool isInteractive() const override { return true; }

private:
    bool m_mouseEnabled { true };
    bool m_buttonMode { false };
    bool m_useHandCursor { true };
};

}
