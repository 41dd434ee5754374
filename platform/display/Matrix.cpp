/*
 * Builds, combines, inverts and applies 2D affine transforms. The methods translate(), scale() and
 * rotate() go through then(), so each acts after what the matrix already does and can change its
 * translation too. inverted() asks isInvertible() first, which keeps its division by the
 * determinant defined.
 */
#include "platform/display/Matrix.h"

#include <algorithm>
#include <cmath>

namespace rt {

Matrix Matrix::createBox(double scaleX, double scaleY, double rotation, double tx, double ty)
{
    double cosine = std::cos(rotation);
    double sine = std::sin(rotation);
    return { cosine * scaleX, sine * scaleX, -sine * scaleY, cosine * scaleY, tx, ty };
}

Point Matrix::transformPoint(Point p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }

Point Matrix::deltaTransformPoint(Point p) const { return { a * p.x + c * p.y, b * p.x + d * p.y }; }

Rectangle Matrix::transformBounds(Rectangle const& r) const
{
    Point corners[] = { transformPoint(r.topLeft()), transformPoint({ r.right(), r.top() }),
        transformPoint(r.bottomRight()), transformPoint({ r.left(), r.bottom() }) };
    // Rotation or a negative scale can make any corner the outermost one, so each edge is sought
    // over all four.
    double left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (Point corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    return Rectangle::fromEdges(left, top, right, bottom);
}

Matrix Matrix::then(Matrix const& after) const
{
    // A shift of 10 followed by a scale of 2 gives tx = 10 * 2 + 0 = 20; in the other order tx
    // stays 10.
    return { a * after.a + b * after.c, a * after.b + b * after.d, c * after.a + d * after.c,
        c * after.b + d * after.d, tx * after.a + ty * after.c + after.tx,
        tx * after.b + ty * after.d + after.ty };
}

bool Matrix::isInvertible() const
{
    double determinant = a * d - b * c;
    // A scale of 0 on either axis gives 0 here; isfinite also rejects overflow and NaN.
    return determinant != 0 && std::isfinite(determinant);
}

Matrix Matrix::inverted() const
{
    if (!isInvertible())
        return { 0, 0, 0, 0, 0, 0 };
    double determinant = a * d - b * c;
    Matrix inverse { d / determinant, -b / determinant, -c / determinant, a / determinant, 0, 0 };
    // Chosen so that (tx, ty) maps back to the origin: scale 2 with tx 10 gives a = 0.5 and tx =
    // -5.
    inverse.tx = -(inverse.a * tx + inverse.c * ty);
    inverse.ty = -(inverse.b * tx + inverse.d * ty);
    return inverse;
}

void Matrix::translate(double dx, double dy) { *this = then({ 1, 0, 0, 1, dx, dy }); }

void Matrix::scale(double sx, double sy) { *this = then({ sx, 0, 0, sy, 0, 0 }); }

void Matrix::rotate(double radians) { *this = then(createBox(1, 1, radians, 0, 0)); }

}
