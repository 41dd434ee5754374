#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace rt {

// A display object that shows a vector drawing and takes no pointer input of its own.
class Shape : public DisplayObject {
public:
    Shape();

    Graphics& graphics() { return m_graphics; }
    Graphics const& graphics() const { return m_graphics; }

    Rectangle contentBounds() const override { return m_graphics.bounds(); }
    bool hitTestContent(Point local) const override { return m_graphics.hitTest(local); }

private:
    Graphics m_graphics;
};

}
