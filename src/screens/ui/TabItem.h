#pragma once

#include "src/shell/tabMenu/TabItemBass.h"

namespace app {

// A tab of the first search page: always in the group "searchCaseId".
class TabItem : public TabItemBass {
public:
    static constexpr char const* groupName = "searchCaseId";

    TabItem()
        : TabItemBass(groupName)
    {
    }
};

}
