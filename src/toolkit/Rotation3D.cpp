/*
 * Builds the copies of a symbol on the first frame tick and then swings them from an interval
 * timer. Each step derives the angles from a phase in degrees, and the same timer is restarted at
 * another interval for the pause at a peak.
 */
#include "src/toolkit/Rotation3D.h"

#include "src/host/AppContext.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventLoop.h"
#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/display/DepthProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {

Rotation3D::Rotation3D()
{
    // The editor's placeholder goes; the copies take its place.
    if (numChildren() == 1)
        removeChildAt(0);
    // Waiting for the first frame lets the settings be assigned after construction, before they
    // are read.
    m_firstTick = addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) {
        m_firstTick.cancel();
        rotationFun();
    });
    m_removed = addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event&) { rotStop(); });
}

void Rotation3D::rotationFun()
{
    // With depth 3 the four copies get alpha 1, 1, 2/3 and 1/3.
    m_alphaStep = depth > 0 ? 1.0 / depth : 1;
    m_direction = waveInversionStatus == "Left" ? -1 : waveInversionStatus == "Right" ? 1 : 0;
    setDepthProjection(rt::DepthProjection {
        .fieldOfView = static_cast<double>(std::min(perspectiveAngle, 179)), .projectionCenter = {} });
    auto symbol = Obj::generateClass(className);
    for (int i = 0; i <= std::max(depth, 0); ++i) {
        auto copy = symbol ? std::dynamic_pointer_cast<rt::DisplayObject>(symbol->create()) : nullptr;
        if (!copy) {
            rt::trace("Rotation3D: no display class named", className);
            break;
        }
        addChild(copy);
        m_copies.push_back(std::move(copy));
    }
    restartTimer(std::floor(time()));
}

void Rotation3D::restartTimer(double intervalMs)
{
    m_timer = AppContext::current().loop().setInterval(intervalMs, [this] { step(); });
}

void Rotation3D::step()
{
    // The pause is one long interval: its first tick only restores the normal pace.
    if (m_pausing) {
        m_pausing = false;
        restartTimer(std::floor(time()));
        return;
    }
    double amplitude = continuous * 360.0;
    double radians = m_phase * std::numbers::pi / 180;
    double ly = m_direction * amplitude * std::sin(radians);
    double c = std::cos(radians);
    m_phase = m_phase == 360 ? 1 : m_phase + 1;
    // At a peak (the phase was 90 or 270) the pose stays for the pause.
    if (std::abs(std::abs(ly) - amplitude) < 1e-9) {
        // A one-sided swing jumps from phase 90 to 272, from +360 to about -359.8 degrees with one
        // turn, which looks almost the same.
        if (!twoSide)
            m_phase = 272;
        m_pausing = true;
        restartTimer(delay * 1000.0);
    }
    auto n = static_cast<double>(m_copies.size());
    for (std::size_t i = 0; i < m_copies.size(); ++i) {
        auto& copy = *m_copies[i];
        // The lag follows the cosine: none at a peak, and 10 degrees for copy 2 at phase 360 with
        // the default 5.
        double turn = ly - m_direction * c * static_cast<double>(i) * traceObject;
        if (SetDirectionX)
            copy.setRotationX(turn);
        if (SetDirectionY)
            copy.setRotationY(turn);
        if (SetDirectionZ)
            copy.setRotationZ(turn);
        if (i > 0 && (SetDirectionX || SetDirectionY || SetDirectionZ))
            copy.setAlpha((n - static_cast<double>(i)) * m_alphaStep);
    }
}

// Copies and phase stay as they are.
void Rotation3D::rotStop() { m_timer.cancel(); }

}
