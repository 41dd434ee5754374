#pragma once

#include "src/shell/appManager/DisplayPageInterface.h"

#include "platform/display/MovieClip.h"

#include <memory>

namespace app {

class ScrollKivra;

// The about page: the drawn about text scrolls in a window that grows with the screen, the
// background stretches with it and the buttons under the window move down.
class About : public rt::MovieClip, public DisplayPageInterface {
public:
    static constexpr double maskWidth = 554;
    static constexpr double maskHeight = 572;

    About();

    void setUp(PageData const& page) override;

    std::shared_ptr<ScrollKivra> const& scroller() const { return m_scroller; }

private:
    std::shared_ptr<rt::DisplayObjectContainer> m_scrolMc;
    std::shared_ptr<rt::DisplayObjectContainer> m_aboutContent;
    std::shared_ptr<rt::DisplayObject> m_backMc;
    std::shared_ptr<rt::DisplayObject> m_otherKeyMc;
    std::shared_ptr<ScrollKivra> m_scroller;
};

}
