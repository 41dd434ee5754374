#pragma once

#include "platform/display/DisplayObject.h"

#include <memory>

namespace app {

// One touch point that the pinch-zoom classes follow, in stage coordinates.
class TouchData {
public:
    TouchData(int id, double X, double Y, std::shared_ptr<rt::DisplayObject> DebugTarget = nullptr);

    int ID;
    double x;
    double y;
    // Set for every touch at each frame and cleared by its next move, so that a marker follows
    // the touch at most once per frame.
    bool updatePermition = false;
    // An optional marker shown at the touch; the zoomers never make one.
    std::shared_ptr<rt::DisplayObject> debugTarget;
};

}
