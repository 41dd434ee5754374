/*
 * Lets one finger move the edges of a crop frame and cuts the picture to it on save. press() works
 * out for each axis which part of the frame was grabbed, frameStep() applies the pointer's
 * movement since the last tick, and drawFrame() stores and paints the result. The frame, the
 * pointer and the image area are all in the tool's own coordinates. Input listeners exist while
 * the tool is on the stage.
 */
#include "src/viewer/photoEditor/EditorCropper.h"

#include "src/viewer/photoEditor/PhotoEdit.h"

#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <utility>

namespace app {

namespace {

    // Gives -1 for the low edge, 0 for the middle and 1 for the high edge. With edges at 100 and
    // 300, a press at 120 gives -1, 200 gives 0 and 280 gives 1. Presses outside the frame take
    // the nearer edge, and in a frame narrower than two bands the low edge is tested first.
    int zone(double pointer, double low, double high)
    {
        if (pointer < low + EditorCropper::fingerArea)
            return -1;
        if (pointer < high - EditorCropper::fingerArea)
            return 0;
        return 1;
    }

    // Moves the grabbed edge (or both edges for zone 0 when `moveBoth`) and, when the edges
    // crossed, swaps them and hands the grab to the edge now under the finger.
    void dragAxis(double& low, double& high, int& grabbed, double delta, bool moveBoth, double longest)
    {
        if (grabbed == -1)
            low += delta;
        else if (grabbed == 1)
            high += delta;
        else if (moveBoth) {
            low += delta;
            high += delta;
        }
        // Dragging the low edge of 100 to 150 by 70 gives 170 and 150; they become 150 and 170,
        // and the finger now holds the high edge. Without the swap the frame would get a negative
        // size.
        if (high < low) {
            std::swap(low, high);
            grabbed = grabbed == 1 ? -1 : 1;
        }
        // The clamp holds the edge that does not move.
        if (high - low > longest) {
            if (grabbed == -1)
                low = high - longest;
            else
                high = low + longest;
        }
    }

}

EditorCropper::EditorCropper()
    : m_rf(m_fullImageAreaRect)
{
    addChild(m_layer);
    drawFrame(m_imageRect);
    m_subscriptions
        += addEventListener(rt::EventType::AddedToStage, [this](rt::Event&) { startListening(); });
    m_subscriptions
        += addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event&) { m_onStage.clear(); });
}

void EditorCropper::startListening()
{
    // Clearing first keeps a repeated added event from doubling the listeners.
    m_onStage.clear();
    m_onStage += addEventListener(rt::EventType::MouseDown, [this](rt::Event&) { press(); });
    // Heard on the stage, because the finger may be released outside the tool.
    m_onStage
        += stage()->addEventListener(rt::EventType::MouseUp, [this](rt::Event&) { m_cropActive = false; });
    m_onStage += addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) {
        if (m_cropActive)
            frameStep();
    });
}

rt::Point EditorCropper::pointer() const
{
    return globalToLocal(stage() ? stage()->input().pointerPosition() : rt::Point {});
}

void EditorCropper::press()
{
    m_cropActive = true;
    auto at = pointer();
    m_mousePoseX = zone(at.x, m_rs.x, m_rs.x + m_rs.width);
    m_mousePoseY = zone(at.y, m_rs.y, m_rs.y + m_rs.height);
    m_mousePose = at;
}

void EditorCropper::frameStep()
{
    auto now = pointer();
    double left = m_rs.x, right = m_rs.x + m_rs.width;
    double top = m_rs.y, bottom = m_rs.y + m_rs.height;
    // The whole frame moves when the press was in the middle on both axes. If just one axis is in
    // the middle, that axis stays still, so dragging the left edge does not shift top and bottom.
    bool moveBoth = m_mousePoseX == 0 && m_mousePoseY == 0;
    dragAxis(left, right, m_mousePoseX, now.x - m_mousePose.x, moveBoth, maxFrameScale * m_imageRect.width);
    dragAxis(top, bottom, m_mousePoseY, now.y - m_mousePose.y, moveBoth, maxFrameScale * m_imageRect.height);
    // The next delta counts from here, so movement swallowed by the size limit is not made up
    // later.
    m_mousePose = now;
    drawFrame({ left, top, right - left, bottom - top });
}

void EditorCropper::drawFrame(rt::Rectangle frame)
{
    // m_rs starts out as NaN, which equals nothing, so the constructor's first call gets past this
    // test. Later it saves redrawing while the finger rests.
    if (frame == m_rs)
        return;
    m_rs = frame;
    auto& graphics = m_layer->graphics();
    graphics.clear();
    // The darkened surround: the image area with the frame as a hole (even-odd).
    graphics.beginFill(maskColor, maskAlpha);
    graphics.drawRect(m_rf.x, m_rf.y, m_rf.width, m_rf.height);
    graphics.drawRect(m_rs.x, m_rs.y, m_rs.width, m_rs.height);
    graphics.endFill();
    rt::LineStyleOptions line { .color = lineColor,
        .alpha = 1,
        .caps = rt::CapsStyle::None,
        .joints = rt::JointStyle::Miter,
        .miterLimit = 3 };
    graphics.lineStyle(lineTh, line);
    graphics.drawRect(m_rs.x, m_rs.y, m_rs.width, m_rs.height);
    // An invisible fill over the whole area, so that every press there reaches the tool.
    graphics.beginFill(0, 0);
    graphics.drawRect(m_rf.x, m_rf.y, m_rf.width, m_rf.height);
    graphics.endFill();
}

bool EditorCropper::saveAndClose()
{
    // getImage() gets a copy, so m_rs still matches the drawn frame if the tool stays open.
    auto area = m_rs;
    auto cut = PhotoEdit::getImage(area);
    if (!cut) {
        rt::trace("EditorCropper: the frame maps to no picture that can be cut; the tool stays open");
        return false;
    }
    // The new picture is committed before cleanUp() brings the preview back.
    PhotoEdit::updateImage(*cut);
    cleanUp();
    return true;
}

}
