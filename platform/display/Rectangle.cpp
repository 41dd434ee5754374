/*
 * Tests and combines rectangles through their edges, treating empty ones as covering nothing.
 */
#include "platform/display/Rectangle.h"

#include <algorithm>

namespace rt {

Rectangle Rectangle::fromEdges(double left, double top, double right, double bottom)
{
    return { left, top, right - left, bottom - top };
}

bool Rectangle::contains(double px, double py) const
{
    // The right and bottom edges are outside: with x 0 and width 10, a point at 10 is not
    // contained.
    return px >= x && px < right() && py >= y && py < bottom();
}

bool Rectangle::intersects(Rectangle const& other) const { return !intersection(other).isEmpty(); }

Rectangle Rectangle::intersection(Rectangle const& other) const
{
    if (isEmpty() || other.isEmpty())
        return {};
    Rectangle result = fromEdges(std::max(left(), other.left()), std::max(top(), other.top()),
        std::min(right(), other.right()), std::min(bottom(), other.bottom()));
    // Rectangles that are apart or only touch give a size of 0 or less, replaced here by the
    // default rectangle.
    return result.isEmpty() ? Rectangle {} : result;
}

Rectangle Rectangle::unite(Rectangle const& other) const
{
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    return fromEdges(std::min(left(), other.left()), std::min(top(), other.top()),
        std::max(right(), other.right()), std::max(bottom(), other.bottom()));
}

}
