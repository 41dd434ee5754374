#pragma once

#include "platform/display/Matrix.h"
#include "platform/display/Point.h"

#include <array>
#include <optional>

namespace rt {

// A projective map of the plane: (x, y) goes to (X / W, Y / W) where (X, Y, W) is the 3 by 3
// matrix times (x, y, 1). A plane turned in space and seen in perspective lands on the screen
// through one of these.
class Homography {
public:
    using Rows = std::array<std::array<double, 3>, 3>;

    Homography() = default;
    explicit Homography(Rows const& rows)
        : m_rows(rows)
    {
    }
    static Homography fromMatrix(Matrix const& matrix);

    // None for a point that maps to infinity or behind the viewer (W not above 0).
    std::optional<Point> transformPoint(Point p) const;
    // The weight W of a point: above 0 in front of the viewer.
    double weight(Point p) const;
    // This map followed by `after`.
    Homography then(Homography const& after) const;
    Homography then(Matrix const& after) const { return then(fromMatrix(after)); }
    // None when the map cannot be inverted.
    std::optional<Homography> inverted() const;

    Rows const& rows() const { return m_rows; }

private:
    Rows m_rows { { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } } };
};

}
