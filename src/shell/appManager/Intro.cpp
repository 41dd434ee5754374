/*
 * Hooks the last frame with a script that stops playback before announcing the end.
 */
#include "src/shell/appManager/Intro.h"

namespace app {

Intro::Intro()
{
    stop();
    addFrameScript(totalFrames(), [this] {
        stop();
        dispatchEvent(rt::Event(std::string(imFinished)));
    });
}

}
