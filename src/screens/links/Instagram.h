#pragma once

#include "src/screens/support/OutsideLink.h"

namespace app {

// Opens the service's account on Instagram (setting `instagramUrl`).
class Instagram : public OutsideLink {
public:
    static constexpr char const* settingName = "instagramUrl";

    Instagram()
        : OutsideLink(settingName)
    {
    }
};

}
