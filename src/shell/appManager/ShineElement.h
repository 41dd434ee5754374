#pragma once

#include "platform/core/Subscription.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"

#include <limits>
#include <memory>

namespace app {

// One touch shine: a white circle that grows from the touch point and fades, clipped to the
// bounds of the control that was touched. It sends "removed" to itself (removeNotice) when done.
class ShineElement : public rt::MovieClip {
public:
    static constexpr std::string_view removeNotice = "SHINE_IS_OVER";
    static constexpr double fadeSpeed = 0.05;
    static constexpr double largestSide = 500;

    ShineElement();

    void setUp(std::shared_ptr<rt::DisplayObject> const& control);
    void update();
    bool isOver() const { return m_over; }
    double radius() const { return m_firstRadius; }
    rt::MovieClip const& drawing() const { return *m_animateMC; }

private:
    void removeMe();

    std::weak_ptr<rt::DisplayObject> m_myTarget;
    rt::Rectangle m_spriteRect;
    std::shared_ptr<rt::MovieClip> m_myMask = std::make_shared<rt::MovieClip>();
    std::shared_ptr<rt::MovieClip> m_animateMC = std::make_shared<rt::MovieClip>();
    double m_firstX = 0;
    double m_firstY = 0;
    double m_firstRadius = 5;
    double m_radiusStep = std::numeric_limits<double>::quiet_NaN();
    double m_opacity = 1;
    bool m_over = false;
    rt::Subscription m_targetLeaves;
};

}
