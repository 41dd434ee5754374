#pragma once

#include "platform/core/Subscription.h"
#include "platform/display/MovieClip.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

// A clip of the artwork that shows copies of a symbol swinging in perspective, each trailing
// copy lagging and fading behind the first. Its settings come from the artwork; the symbol
// is made by its class name through the closed class registry.
class Rotation3D : public rt::MovieClip {
public:
    Rotation3D();

    std::string className;
    // Field of view in degrees; 180 and above become 179.
    int perspectiveAngle = 55;
    // Trailing copies: depth + 1 copies in all.
    int depth = 3;
    // Lag of each trailing copy, in degrees per copy at full lag.
    int traceObject = 5;
    // Swing amplitude in whole turns.
    int continuous = 1;
    // Pause at each peak, in seconds.
    int delay = 1;
    bool SetDirectionX = false;
    bool SetDirectionY = true;
    bool SetDirectionZ = false;
    // "Left" swings one way, "Right" the other; anything else does not move.
    std::string waveInversionStatus = "Right";
    bool twoSide = false;

    // Set in steps per second; read as the step interval in milliseconds.
    double time() const { return 1000 / m_stepsPerSecond; }
    void setTime(double stepsPerSecond) { m_stepsPerSecond = stepsPerSecond; }

    // The start, run by itself on the first frame tick.
    void rotationFun();
    // The stop, run by itself when the clip leaves the display tree.
    void rotStop();

    std::vector<std::shared_ptr<rt::DisplayObject>> const& copies() const { return m_copies; }
    int phase() const { return m_phase; }
    bool isPausing() const { return m_pausing; }
    bool isRunning() const { return m_timer.isActive(); }

private:
    void step();
    void restartTimer(double intervalMs);

    double m_stepsPerSecond = 30;
    int m_phase = 272;
    int m_direction = 0;
    double m_alphaStep = 1;
    bool m_pausing = false;
    std::vector<std::shared_ptr<rt::DisplayObject>> m_copies;
    rt::Subscription m_timer;
    rt::Subscription m_firstTick;
    rt::Subscription m_removed;
};

}
