#pragma once

#include "platform/display/Rectangle.h"

#include <string>

namespace app {

// A button the map page draws: its title and its rectangle in stage coordinates.
class ButtonStyle {
public:
    ButtonStyle(std::string buttonTitle, rt::Rectangle buttonPosition)
        : title(std::move(buttonTitle))
        , position(buttonPosition)
    {
    }

    std::string title;
    rt::Rectangle position;
};

}
