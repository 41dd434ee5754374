/*
 * Holds a 2D position or offset as a plain value, with sums and differences taken per coordinate.
 */
#pragma once

namespace rt {

class Point {
public:
    constexpr Point() = default;
    constexpr Point(double x, double y)
        : x(x)
        , y(y)
    {
    }

    double length() const;
    static double distance(Point a, Point b);
    static Point interpolate(Point a, Point b, double fractionOfA);

    constexpr Point operator+(Point other) const { return { x + other.x, y + other.y }; }
    constexpr Point operator-(Point other) const { return { x - other.x, y - other.y }; }
    /* Compares exactly, without tolerance, so rounding can make close points unequal. */
    constexpr bool operator==(Point const&) const = default;

    double x { 0 };
    double y { 0 };
};

}
