#pragma once

#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"

#include <string>

namespace app {

// The base of every pane of the media viewer: its area, shown and hidden by the viewer.
class DefaultImage : public rt::MovieClip {
public:
    // Moves to the area's corner and keeps the area at 0, 0 as rect.
    virtual void setUp(rt::Rectangle newSize);
    virtual void hide();
    virtual void show(std::string const& target = "");

    rt::Rectangle rect;
};

}
