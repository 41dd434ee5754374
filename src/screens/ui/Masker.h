#pragma once

#include "platform/display/Rectangle.h"

#include <memory>

namespace rt {
class DisplayObjectContainer;
class MovieClip;
}

namespace app {

// Clips a text area to a rectangle of its parent and lets two fingers zoom it there.
class Masker {
public:
    Masker() = default;

    // The mask is a new shape of the parent filled over `area` (the parent's coordinates);
    // where the device reports no touch input, the target is only clipped.
    void masker(rt::DisplayObjectContainer& parent, std::shared_ptr<rt::MovieClip> const& target,
        rt::Rectangle const& area);
};

}
