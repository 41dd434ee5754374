/*
 * Keeps the tabs' dispatcher in the state of the current app context.
 */
#include "src/shell/tabMenu/TabMenuManager.h"

#include "src/host/AppContext.h"

namespace app {

namespace {

    struct TabDispatcher {
        std::shared_ptr<TabMenuManager> event;
    };

}

// Each call makes a new dispatcher, which tabs made earlier do not hear.
void TabMenuManager::setup()
{
    AppContext::current().facadeState<TabDispatcher>().event = std::make_shared<TabMenuManager>();
}

std::shared_ptr<TabMenuManager> TabMenuManager::event()
{
    return AppContext::current().facadeState<TabDispatcher>().event;
}

}
