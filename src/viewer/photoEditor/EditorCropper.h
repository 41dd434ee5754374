#pragma once

#include "src/viewer/photoEditor/EditorDefault.h"

#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/Point.h"
#include "platform/display/Shape.h"

#include <cmath>
#include <cstdint>

namespace app {

// The crop tool: a white frame over the picture with everything outside it darkened. One
// finger drags an edge (a band of `fingerArea` inside it), a corner or the whole frame; the
// frame follows once a frame tick. A frame is at most `maxFrameScale` times the picture per
// side. Save cuts the picture to the frame; a cut under one pixel keeps the tool open.
class EditorCropper : public EditorDefault {
public:
    static constexpr std::uint32_t maskColor = 0x000000;
    static constexpr double maskAlpha = 0.8;
    static constexpr double lineTh = 4;
    static constexpr std::uint32_t lineColor = 0xFFFFFF;
    static constexpr double fingerArea = 30;
    static constexpr double maxFrameScale = 3;

    EditorCropper();

    bool saveAndClose() override;

    rt::Rectangle const& rs() const { return m_rs; }
    rt::Rectangle const& rf() const { return m_rf; }
    bool cropActive() const { return m_cropActive; }

private:
    void startListening();
    void press();
    void frameStep();
    void drawFrame(rt::Rectangle frame);
    rt::Point pointer() const;

    std::shared_ptr<rt::Shape> m_layer = std::make_shared<rt::Shape>();
    rt::Rectangle m_rf;
    rt::Rectangle m_rs { NAN, NAN, NAN, NAN };
    bool m_cropActive = false;
    rt::Point m_mousePose;
    int m_mousePoseX = 0;
    int m_mousePoseY = 0;
    rt::SubscriptionBag m_onStage;
    rt::SubscriptionBag m_subscriptions;
};

}
