/*
 * Moves a clip's timeline by single frames; callers repeat the step each tick until it reports
 * arrival.
 */
#include "src/shell/support/ClipStepper.h"

#include "src/shell/appManager/App.h"

#include "platform/display/MovieClip.h"

namespace app {

bool ClipStepper::stepToward(rt::MovieClip& clip, int target)
{
    // Once the jump lands on the target, neither branch below moves the clip.
    if (App::skipAnimations())
        clip.gotoAndStop(target);
    if (clip.currentFrame() < target)
        clip.gotoAndStop(clip.currentFrame() + 1);
    else if (clip.currentFrame() > target)
        clip.gotoAndStop(clip.currentFrame() - 1);
    return clip.currentFrame() == target;
}

int ClipStepper::closingFrame(int middleFrame, int finishFrame)
{
    return middleFrame < finishFrame ? finishFrame : 1;
}

}
