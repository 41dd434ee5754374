#pragma once

#include "platform/display/MovieClip.h"

namespace app {

// A drawn timeline that hides its `guide` on its first frame and plays once to frame 37.
class menuLevel2_36 : public rt::MovieClip {
public:
    static constexpr int lastFrame = 37;

    menuLevel2_36();

private:
    void hideGuide();
};

}
