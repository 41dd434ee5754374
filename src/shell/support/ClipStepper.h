#pragma once

namespace rt {
class MovieClip;
}

namespace app {

// One frame of a container's own opening or closing animation.
class ClipStepper {
public:
    ClipStepper() = delete;

    // Moves the clip one frame toward the target (straight there when animations are skipped);
    // true once it stands on the target.
    static bool stepToward(rt::MovieClip& clip, int target);
    // The frame a closing ends on: the finish frame when it lies past the middle, else 1.
    static int closingFrame(int middleFrame, int finishFrame);
};

}
