#pragma once

#include "platform/core/Subscription.h"
#include "platform/display/MovieClip.h"

namespace app {

// The favourites button of the layout: the held result rows become the favourites list
// itself, and the favourites page opens.
class FavoritButton : public rt::MovieClip {
public:
    FavoritButton();

private:
    void open();

    rt::Subscription m_tap;
};

}
