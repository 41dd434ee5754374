#pragma once

#include "src/screens/support/OutsideLink.h"

namespace app {

// Opens the service's channel on Aparat (setting `aparatUrl`).
class Aparat : public OutsideLink {
public:
    static constexpr char const* settingName = "aparatUrl";

    Aparat()
        : OutsideLink(settingName)
    {
    }
};

}
