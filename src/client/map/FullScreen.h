#pragma once

#include <string>

namespace app {

// The modes a map view starts in.
class FullScreen {
public:
    std::string const FULLSCREEN = "FULLSCREEN";
    std::string const RESTORE = "RESTORE";
};

}
