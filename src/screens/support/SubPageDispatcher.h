#pragma once

#include "src/shell/appManager/ContentNameDispatcher.h"

namespace app {

// A drawn button that opens one of its page's own pages (the about page's social networks and
// contact pages): at level 2, so the page stays under it in the history and the back key
// returns to it.
class SubPageDispatcher : public ContentNameDispatcher {
public:
    static constexpr std::int32_t subPageLevel = 2;

    SubPageDispatcher() { defaultLevel = subPageLevel; }
};

}
