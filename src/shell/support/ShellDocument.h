#pragma once

#include "src/shell/appManager/AppWithContent.h"

namespace app {

// The main clip the host places until the screens' document class exists: the shell with the
// app's switches, and the clips of the main layout pinned to the screen edges.
class ShellDocument : public AppWithContent {
public:
    ShellDocument();

    static AppWithContentSwitches appSwitches();
    // The store of the shaped-text cache that titles and texts go through.
    static constexpr char const* shapedTextCache = "zorrrrrvavavavan_0";
};

}
