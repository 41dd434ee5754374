#pragma once

#include "platform/display/Point.h"

namespace rt {

// The perspective under which the children of a container that are turned about the x or y
// axis are seen: a field of view in degrees (above 0, below 180) and the vanishing point in
// the container's space. The viewer stands at the focal length in front of the screen plane.
struct DepthProjection {
    double fieldOfView { 55 };
    Point projectionCenter {};

    // As the platform defines it: half the stage width over the tangent of half the view.
    double focalLength(double stageWidth) const;
};

}
