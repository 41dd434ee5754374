#pragma once

#include "platform/display/MovieClip.h"

namespace app {

// The busy clip of the screens (`preLoader_mc`): an animation `effect_mc` that a screen shows
// while it waits for data.
class newPreloader : public rt::MovieClip {
public:
    newPreloader() = default;
};

}
