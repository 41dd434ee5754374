/*
 * Hides the guide at construction and again on frame 1, then stops on the last frame to prevent
 * looping.
 */
#include "src/screens/ui/menuLevel2_36.h"

#include "src/toolkit/Obj.h"

namespace app {

menuLevel2_36::menuLevel2_36()
{
    hideGuide();
    addFrameScript(1, [this] { hideGuide(); });
    addFrameScript(lastFrame, [this] { stop(); });
}

void menuLevel2_36::hideGuide()
{
    if (auto guide = Obj::get("guide", this))
        guide->setVisible(false);
}

}
