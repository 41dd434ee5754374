#pragma once

#include "src/screens/support/OutsideLink.h"

namespace app {

// Opens the service's page on Facebook (setting `facebookUrl`).
class Facebook : public OutsideLink {
public:
    static constexpr char const* settingName = "facebookUrl";

    Facebook()
        : OutsideLink(settingName)
    {
    }
};

}
