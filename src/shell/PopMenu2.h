#pragma once

#include "src/shell/popForm/PopMenu.h"

namespace app {

// The second dialog of the main layout (`popMenu_interface1_mc`): the screens' messages,
// waits and yes-or-no questions.
class PopMenu2 : public PopMenu {
public:
    PopMenu2();
    ~PopMenu2() override;

    static void popUp(std::string const& title, std::optional<PopMenuTypes> type, PopMenuContent content,
        double closeAfterMs = 0, Callback callback = {});
    static PopMenuDispatcher& popDispatcher();
    static void close();
    static bool isOpen();
};

}
