#pragma once

#include "platform/core/EventDispatcher.h"

#include <memory>

namespace app {

// The one dispatcher on which every tab announces itself and every page with tabs listens.
class TabMenuManager : public rt::EventDispatcher {
public:
    // Makes the shared dispatcher; runs before the first tab is made.
    static void setup();
    // The shared dispatcher, or none before setup.
    static std::shared_ptr<TabMenuManager> event();
};

}
