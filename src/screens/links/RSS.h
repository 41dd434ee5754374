#pragma once

#include "src/screens/support/OutsideLink.h"

namespace app {

// Opens the RSS feed page of the service's website (setting `rssUrl`).
class RSS : public OutsideLink {
public:
    static constexpr char const* settingName = "rssUrl";

    RSS()
        : OutsideLink(settingName)
    {
    }
};

}
