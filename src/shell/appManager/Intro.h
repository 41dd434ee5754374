#pragma once

#include "platform/display/MovieClip.h"

#include <string_view>

namespace app {

// The start animation: stands on its first frame until played, and says "imFinished" (not
// bubbling) each time it shows its last frame, where it stops.
class Intro : public rt::MovieClip {
public:
    static constexpr std::string_view imFinished = "imFinished";

    Intro();
};

}
