#pragma once

#include "src/shell/contents/LinkData.h"

#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

namespace app {

// The button strip a slid row uncovers: frame 1 when closed, the last frame when fully open,
// followed a quarter of the way each frame tick. Strips of a layout label their buttons in
// setUp.
class LinkItemButtons : public rt::MovieClip {
public:
    LinkItemButtons();

    virtual void setUp(LinkData const& link) { myLinkData = link; }
    // The slide fraction, -1 to 1; its size picks the frame.
    void setAnimate(double fraction);

    LinkData myLinkData;
    unsigned visibleFrame = 1;
    double frameHandler = 1;

private:
    void followFrame();

    rt::SubscriptionBag m_subscriptions;
};

}
