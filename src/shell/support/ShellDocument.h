#pragma once

#include "src/shell/appManager/AppWithContent.h"

namespace app {

// The main clip the host places until the screens' document class exists: the shell with the
// app's switches, and the clips of the main layout pinned to the screen edges. The screens'
// document class starts the shell through the same steps.
class ShellDocument : public AppWithContent {
public:
    ShellDocument();

    static AppWithContentSwitches appSwitches();
    // The shell's start-up once the contents are loaded: the shaped-text cache and the word
    // exceptions, the tab menus, the layout's clips pinned to the screen edges, and the back
    // title of the dialogs.
    static void startShell();
    // The store of the shaped-text cache that titles and texts go through.
    static constexpr char const* shapedTextCache = "zorrrrrvavavavan_0";
};

}
