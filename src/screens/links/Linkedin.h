#pragma once

#include "src/screens/support/OutsideLink.h"

namespace app {

// Opens the company page on LinkedIn (setting `linkedinUrl`).
class Linkedin : public OutsideLink {
public:
    static constexpr char const* settingName = "linkedinUrl";

    Linkedin()
        : OutsideLink(settingName)
    {
    }
};

}
