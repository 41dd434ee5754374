/*
 * Measures and blends points; in interpolate() a fraction of 1 gives `a` and 0 gives `b`.
 */
#include "platform/display/Point.h"

#include <cmath>

namespace rt {

double Point::length() const { return std::hypot(x, y); }

double Point::distance(Point a, Point b) { return (a - b).length(); }

Point Point::interpolate(Point a, Point b, double fractionOfA)
{
    return { b.x + (a.x - b.x) * fractionOfA, b.y + (a.y - b.y) * fractionOfA };
}

}
