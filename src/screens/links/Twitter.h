#pragma once

#include "src/screens/support/OutsideLink.h"

namespace app {

// Opens the home page of Twitter (setting `twitterUrl`).
class Twitter : public OutsideLink {
public:
    static constexpr char const* settingName = "twitterUrl";

    Twitter()
        : OutsideLink(settingName)
    {
    }
};

}
