#pragma once

#include "src/screens/support/OutsideLink.h"

namespace app {

// Opens the people search of Google+ (setting `googlePlusUrl`).
class GooglePlus : public OutsideLink {
public:
    static constexpr char const* settingName = "googlePlusUrl";

    GooglePlus()
        : OutsideLink(settingName)
    {
    }
};

}
