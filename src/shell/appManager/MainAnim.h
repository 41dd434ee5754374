#pragma once

#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

namespace app {

struct MainAnimJump {
    bool jump = false;
};

// The main animation: moves one frame per tick between its home label (the first label) and
// its internal label (the second) and says "MAIN_ANIM_IS_READY" once it stands on its target.
class MainAnim : public rt::MovieClip {
public:
    MainAnim();

    void goHome();
    void goInternalPage(MainAnimJump jump = {});
    int frameHome() const { return m_frameHome; }
    int frameInternal() const { return m_frameInternal; }
    int targetFrame() const { return m_currentPage; }

private:
    void anim();

    int m_currentPage = 1;
    int m_frameHome = 1;
    int m_frameInternal = 1;
    bool m_eventDispatched = true;
    rt::SubscriptionBag m_subscriptions;
};

}
