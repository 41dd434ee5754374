/*
 * Turns a field of view into a viewing distance, clamping the angle to keep the tangent finite and
 * above zero.
 */
#include "platform/display/DepthProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

double DepthProjection::focalLength(double stageWidth) const
{
    double view = std::clamp(fieldOfView, 0.01, 179.99) * std::numbers::pi / 180;
    return stageWidth / 2 / std::tan(view / 2);
}

}
