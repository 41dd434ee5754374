/*
 * Stores a rectangle as position and size and derives the other edges from them, so changing x or
 * y moves right() and bottom() along.
 */
#pragma once

#include "platform/display/Point.h"

namespace rt {

// An axis-aligned rectangle; a width or height of 0 or less makes it empty.
class Rectangle {
public:
    constexpr Rectangle() = default;
    constexpr Rectangle(double x, double y, double width, double height)
        : x(x)
        , y(y)
        , width(width)
        , height(height)
    {
    }
    // Edges in reverse order are not swapped: left 10 and right 4 give width -6, which counts as
    // empty.
    static Rectangle fromEdges(double left, double top, double right, double bottom);

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    Point topLeft() const { return { x, y }; }
    Point bottomRight() const { return { right(), bottom() }; }
    Point centre() const { return { x + width / 2, y + height / 2 }; }

    // Negating the comparison makes a NaN size count as empty too.
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    bool contains(double px, double py) const;
    bool containsPoint(Point p) const { return contains(p.x, p.y); }
    bool intersects(Rectangle const& other) const;
    Rectangle intersection(Rectangle const& other) const;
    // The smallest rectangle holding both; an empty side is ignored.
    Rectangle unite(Rectangle const& other) const;
    Rectangle offsetBy(double dx, double dy) const { return { x + dx, y + dy, width, height }; }

    // Compares the stored fields, so two empty rectangles at different positions are unequal.
    constexpr bool operator==(Rectangle const&) const = default;

    double x { 0 };
    double y { 0 };
    double width { 0 };
    double height { 0 };
};

}
