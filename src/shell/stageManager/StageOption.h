#pragma once

#include <string>

namespace app {

// One pin rule: -1 pins to the left or top edge, 1 to the right or bottom one, anything else
// leaves that axis alone; the resize switches scale the clip with the stage.
struct StageOption {
    std::string name;
    int XPose = 0;
    int YPose = 0;
    bool resizeX = false;
    bool resizeY = false;
};

}
