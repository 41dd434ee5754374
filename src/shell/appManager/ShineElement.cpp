/*
 * Draws a fading circle that grows from the pointer position, masked to the control's bounds.
 * setUp makes the first step itself, and each later update redraws both shapes until the fade
 * ends, the control leaves the stage or its size is over the limit. Positions are in stage
 * coordinates, so the layer holding the shine must line up with the stage.
 */
#include "src/shell/appManager/ShineElement.h"

#include "platform/core/EventType.h"
#include "platform/display/Stage.h"

#include <algorithm>

namespace app {

ShineElement::ShineElement()
{
    setMouseEnabled(false);
    setMouseChildren(false);
}

void ShineElement::setUp(std::shared_ptr<rt::DisplayObject> const& control)
{
    m_myTarget = control;
    auto* stage = control->stage();
    if (!stage) {
        removeMe();
        return;
    }
    auto pointer = stage->input().pointerPosition();
    m_firstX = pointer.x;
    m_firstY = pointer.y;
    m_spriteRect = control->bounds(stage);
    // A control of 200 by 60 gives a step of 10, so the first circle drawn has radius 5 + 10 = 15.
    m_radiusStep = std::max(m_spriteRect.width, m_spriteRect.height) / 20;
    addChild(m_myMask);
    addChild(m_animateMC);
    m_animateMC->setMask(m_myMask);
    m_targetLeaves = control->addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event& event) {
        if (event.target() == event.currentTarget())
            removeMe();
    });
    update();
}

void ShineElement::update()
{
    auto control = m_myTarget.lock();
    if (m_over || !control || !control->stage())
        return removeMe();
    // Measured again on each step, so the mask follows a moving control while the circle's centre
    // stays put.
    m_spriteRect = control->bounds(control->stage());
    auto& mask = m_myMask->graphics();
    mask.clear();
    mask.beginFill(0xFFFFFF);
    mask.drawRect(m_spriteRect.x, m_spriteRect.y, m_spriteRect.width, m_spriteRect.height);
    mask.endFill();
    m_firstRadius += m_radiusStep;
    auto& circle = m_animateMC->graphics();
    circle.clear();
    circle.beginFill(0xFFFFFF, 0.5);
    circle.drawCircle(m_firstX, m_firstY, m_firstRadius);
    circle.endFill();
    // The display clamps alpha at 0, so the fade keeps its own count to see it run out.
    m_opacity -= fadeSpeed;
    m_animateMC->setAlpha(std::max(0.0, m_opacity));
    // The shorter side is tested: 800 by 100 keeps its shine, 600 by 501 ends it.
    if (m_opacity < 0 || std::min(m_spriteRect.width, m_spriteRect.height) > largestSide)
        removeMe();
}

void ShineElement::removeMe()
{
    if (m_over)
        return;
    // Set before the notice goes out, so a call back into this object cannot send it twice.
    m_over = true;
    m_targetLeaves = {};
    dispatchEvent(rt::Event(std::string(removeNotice)));
}

}
