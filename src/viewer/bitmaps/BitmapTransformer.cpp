/*
 * Lays a bitmap over a four-cornered target. The constructor builds a fixed grid of source points;
 * mapBitmapData writes a second grid of the same size from the target corners and hands each
 * cell's two triangles to drawTriangle, which fills them through an affine matrix. The target grid
 * is overwritten at each call, so one object can serve many bitmaps of the same size.
 */
#include "src/viewer/bitmaps/BitmapTransformer.h"

#include <algorithm>
#include <cmath>

namespace app {

BitmapTransformer::BitmapTransformer(double w, double h, int hdiv, int vdiv)
    : m_dataWidth(w)
    , m_dataHeight(h)
    , m_hDiv(std::max(hdiv, 1))
    , m_vDiv(std::max(vdiv, 1))
{
    // The points go in row by row, the order that vert and newVert index by; 5 by 5 cells need 6
    // by 6, so 36 points.
    for (int j = 0; j <= m_vDiv; ++j)
        for (int i = 0; i <= m_hDiv; ++i)
            m_vertsArray.push_back({ i * m_dataWidth / m_hDiv, j * m_dataHeight / m_vDiv });
    // The copy gives the target grid its length, as newVert writes by index and adds nothing.
    m_newVertsArray = m_vertsArray;
}

void BitmapTransformer::mapBitmapData(std::shared_ptr<rt::BitmapData> const& bd, rt::Point topl,
    rt::Point topr, rt::Point botr, rt::Point botl, rt::Graphics& cont)
{
    // 1. Place every grid point by bilinear interpolation of the corners.
    for (int j = 0; j <= m_vDiv; ++j)
        for (int i = 0; i <= m_hDiv; ++i) {
            auto const& source = vert(i, j);
            double u = source.x / m_dataWidth;
            double v = source.y / m_dataHeight;
            rt::Point left { topl.x + v * (botl.x - topl.x), topl.y + v * (botl.y - topl.y) };
            rt::Point right { topr.x + v * (botr.x - topr.x), topr.y + v * (botr.y - topr.y) };
            newVert(i, j) = { left.x + u * (right.x - left.x), left.y + u * (right.y - left.y) };
        }
    // 2. Two triangles a cell, row by row.
    for (int j = 0; j < m_vDiv; ++j)
        for (int i = 0; i < m_hDiv; ++i) {
            drawTriangle(bd, { vert(i, j), vert(i, j + 1), vert(i + 1, j) },
                { newVert(i, j), newVert(i, j + 1), newVert(i + 1, j) }, cont);
            drawTriangle(bd, { vert(i + 1, j + 1), vert(i + 1, j), vert(i, j + 1) },
                { newVert(i + 1, j + 1), newVert(i + 1, j), newVert(i, j + 1) }, cont);
        }
}

// 3. The fill's matrix carries the three source points onto the three target points.
void BitmapTransformer::drawTriangle(std::shared_ptr<rt::BitmapData> const& bd, rt::Point const (&source)[3],
    rt::Point const (&target)[3], rt::Graphics& cont) const
{
    double ux = source[1].x - source[0].x, uy = source[1].y - source[0].y;
    double vx = source[2].x - source[0].x, vy = source[2].y - source[0].y;
    // Twice the signed area of the source triangle. A cell of 20 by 20 gives 0 * 0 - 20 * 20 =
    // -400 for its first triangle; the sign cancels in the divisions below. A width or height of
    // zero gives 0, and nothing is drawn.
    double det = ux * vy - vx * uy;
    if (std::abs(det) < 1e-12)
        return;
    double tux = target[1].x - target[0].x, tuy = target[1].y - target[0].y;
    double tvx = target[2].x - target[0].x, tvy = target[2].y - target[0].y;
    double a = (tux * vy - tvx * uy) / det;
    double c = (tvx * ux - tux * vx) / det;
    double b = (tuy * vy - tvy * uy) / det;
    double d = (tvy * ux - tuy * vx) / det;
    // The shift is what is left once the linear part has carried source[0], so that this corner
    // lands on target[0].
    double tx = target[0].x - (a * source[0].x + c * source[0].y);
    double ty = target[0].y - (b * source[0].x + d * source[0].y);
    cont.beginBitmapFill(
        { .bitmap = bd, .matrix = { a, b, c, d, tx, ty }, .repeat = false, .smooth = smoothOn });
    cont.moveTo(target[0].x, target[0].y);
    cont.lineTo(target[1].x, target[1].y);
    cont.lineTo(target[2].x, target[2].y);
    cont.lineTo(target[0].x, target[0].y);
    cont.endFill();
}

}
