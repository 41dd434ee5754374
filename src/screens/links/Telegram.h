#pragma once

#include "src/screens/support/OutsideLink.h"

namespace app {

// Opens the service's channel on Telegram (setting `telegramUrl`).
class Telegram : public OutsideLink {
public:
    static constexpr char const* settingName = "telegramUrl";

    Telegram()
        : OutsideLink(settingName)
    {
    }
};

}
