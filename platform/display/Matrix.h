#pragma once

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace rt {

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
class Matrix {
public:
    constexpr Matrix() = default;
    constexpr Matrix(double a, double b, double c, double d, double tx, double ty)
        : a(a)
        , b(b)
        , c(c)
        , d(d)
        , tx(tx)
        , ty(ty)
    {
    }
    // Scale, then rotate (radians), then translate.
    static Matrix createBox(double scaleX, double scaleY, double rotation, double tx, double ty);

    Point transformPoint(Point p) const;
    Point deltaTransformPoint(Point p) const;
    // Bounds of the transformed rectangle (all four corners).
    Rectangle transformBounds(Rectangle const& r) const;

    // This transform followed by `after`.
    Matrix then(Matrix const& after) const;
    // The inverse; a transform that cannot be inverted gives a zero matrix at the origin.
    Matrix inverted() const;
    bool isInvertible() const;

    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double radians);

    constexpr bool operator==(Matrix const&) const = default;

    double a { 1 };
    double b { 0 };
    double c { 0 };
    double d { 1 };
    double tx { 0 };
    double ty { 0 };
};

}
