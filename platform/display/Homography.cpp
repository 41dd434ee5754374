/*
 * Builds, applies, chains and inverts 3 by 3 projective maps. Points are columns to the right of
 * the matrix, which fixes both the layout in fromMatrix and the order of the product in then.
 * transformPoint and inverted return nothing when the number they would divide by is too small.
 */
#include "platform/display/Homography.h"

#include <cmath>

namespace rt {

Homography Homography::fromMatrix(Matrix const& m)
{
    return Homography(Rows { { { m.a, m.c, m.tx }, { m.b, m.d, m.ty }, { 0, 0, 1 } } });
}

double Homography::weight(Point p) const { return m_rows[2][0] * p.x + m_rows[2][1] * p.y + m_rows[2][2]; }

std::optional<Point> Homography::transformPoint(Point p) const
{
    double w = weight(p);
    // Negated so that a NaN weight is refused as well, since comparisons with NaN are false.
    if (!(w > 1e-12))
        return std::nullopt;
    return Point { (m_rows[0][0] * p.x + m_rows[0][1] * p.y + m_rows[0][2]) / w,
        (m_rows[1][0] * p.x + m_rows[1][1] * p.y + m_rows[1][2]) / w };
}

Homography Homography::then(Homography const& after) const
{
    Rows product {};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            double sum = 0;
            // `after` stands on the left because the point meets this map first.
            for (int k = 0; k < 3; ++k)
                sum += after.m_rows[row][k] * m_rows[k][column];
            product[row][column] = sum;
        }
    }
    return Homography(product);
}

std::optional<Homography> Homography::inverted() const
{
    Rows const& m = m_rows;
    // These cofactors of the first row serve twice: for the determinant and, scaled, as the first
    // column of the inverse.
    double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    double determinant = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    if (std::abs(determinant) < 1e-15)
        return std::nullopt;
    double f = 1 / determinant;
    Rows inverse { { { c00 * f, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * f,
                         (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * f },
        { c01 * f, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * f, (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * f },
        { c02 * f, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * f,
            (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * f } } };
    return Homography(inverse);
}

}
