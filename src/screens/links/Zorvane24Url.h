#pragma once

#include "src/screens/support/OutsideLink.h"

namespace app {

// Opens the home page of the service's website (setting `zorvane24Url`).
class Zorvane24Url : public OutsideLink {
public:
    static constexpr char const* settingName = "zorvane24Url";

    Zorvane24Url()
        : OutsideLink(settingName)
    {
    }
};

}
