/*
 * Records drawing calls as a list of commands and, on demand, flattens that list into polygons and
 * line segments that answer bounds and hit tests. The shape helpers break down into moveTo, lineTo
 * and curveTo, and each recorded command goes through record, which ends in changed. That drops
 * the cached geometry, and the next bounds or hitTest rebuilds it from the whole list. Code that
 * alters m_commands must call changed, or queries go on answering from the old shape.
 */
#include "platform/display/Graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

namespace {

    // Straight pieces per curve in the flattened geometry; the recorded command keeps the exact
    // curve.
    constexpr int curveSegments = 16;

    Point quadraticAt(Point from, Point control, Point anchor, double t)
    {
        double u = 1 - t;
        return { u * u * from.x + 2 * u * t * control.x + t * t * anchor.x,
            u * u * from.y + 2 * u * t * control.y + t * t * anchor.y };
    }

    // The points where a quadratic curve turns on either axis, which bounds must include.
    std::vector<Point> curveExtremes(Point from, Point control, Point anchor)
    {
        std::vector<Point> extremes;
        auto addExtreme = [&](double p0, double p1, double p2) {
            // The derivative is zero at t = (p0 - p1) / (p0 - 2 p1 + p2). For 0, 10, 0 that is -10
            // / -20 = 0.5, where the curve reaches 5. A zero denominator means the axis runs
            // linearly in t, so its extremes are the end points, which the caller adds anyway.
            double denominator = p0 - 2 * p1 + p2;
            if (denominator == 0)
                return;
            double t = (p0 - p1) / denominator;
            if (t > 0 && t < 1)
                extremes.push_back(quadraticAt(from, control, anchor, t));
        };
        addExtreme(from.x, control.x, anchor.x);
        addExtreme(from.y, control.y, anchor.y);
        return extremes;
    }

    double distanceToSegment(Point p, Point a, Point b)
    {
        Point ab = b - a;
        double lengthSquared = ab.x * ab.x + ab.y * ab.y;
        // Clamping keeps the nearest point on the segment instead of on its endless line. A
        // segment of no length would divide by zero, so it counts as the point a.
        double t = lengthSquared == 0
            ? 0
            : std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared, 0.0, 1.0);
        return Point::distance(p, { a.x + ab.x * t, a.y + ab.y * t });
    }

    // Even-odd test over every ring of one fill; each ring is closed implicitly.
    bool insideOutline(std::vector<std::vector<Point>> const& rings, Point p)
    {
        bool inside = false;
        for (auto const& ring : rings) {
            size_t count = ring.size();
            // Starting j at the last point supplies the closing edge. For an empty ring count - 1
            // wraps round, but the loop body never runs.
            for (size_t i = 0, j = count - 1; i < count; j = i++) {
                Point a = ring[i], b = ring[j];
                // The test is half-open in y, so a ray through a shared vertex is not counted
                // twice where the outline passes straight on. Horizontal edges fail it, which also
                // keeps b.y - a.y from being zero in the division.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
        }
        return inside;
    }

    // Point-based bounds accumulator; unlike Rectangle::unite it keeps zero-size extents.
    class Extent {
    public:
        void add(Point p, double margin = 0)
        {
            m_left = std::min(m_left, p.x - margin);
            m_top = std::min(m_top, p.y - margin);
            m_right = std::max(m_right, p.x + margin);
            m_bottom = std::max(m_bottom, p.y + margin);
        }
        Rectangle rectangle() const
        {
            // With nothing added the edges are still at opposite infinities, and an empty drawing
            // gets a default rectangle.
            if (m_left > m_right)
                return {};
            return Rectangle::fromEdges(m_left, m_top, m_right, m_bottom);
        }

    private:
        double m_left { INFINITY };
        double m_top { INFINITY };
        double m_right { -INFINITY };
        double m_bottom { -INFINITY };
    };

}

void Graphics::record(Command command)
{
    m_commands.push_back(std::move(command));
    changed();
}

void Graphics::changed()
{
    ++m_revision;
    // Dropped before the handler runs, so a handler that asks for bounds() gets those of the new
    // drawing.
    m_geometry.reset();
    if (m_changed)
        m_changed();
}

void Graphics::copyFrom(Graphics const& other)
{
    if (&other == this)
        return;
    // Only the commands are taken over: the revision keeps counting up from this object's own
    // value, and the handler stays with its owner.
    m_commands = other.m_commands;
    changed();
}

void Graphics::beginFill(uint32_t color, double alpha)
{
    record(SolidFill { color & 0xFFFFFF, std::clamp(alpha, 0.0, 1.0) });
}

void Graphics::beginBitmapFill(BitmapPaint paint) { record(BitmapFill { std::move(paint) }); }

void Graphics::endFill() { record(EndFill {}); }

void Graphics::lineStyle(double thickness, LineStyleOptions options)
{
    // NaN stands for no line at all. A thickness of 0 is different: it is recorded and still
    // strokes, with a width of 1 in the geometry.
    if (std::isnan(thickness)) {
        clearLineStyle();
        return;
    }
    options.color &= 0xFFFFFF;
    options.alpha = std::clamp(options.alpha, 0.0, 1.0);
    record(LineStyle { std::clamp(thickness, 0.0, 255.0), options });
}

void Graphics::clearLineStyle() { record(LineStyle { std::nullopt, {} }); }

void Graphics::lineBitmapStyle(BitmapPaint paint) { record(LineBitmapStyle { std::move(paint) }); }

void Graphics::moveTo(double x, double y) { record(MoveTo { { x, y } }); }

void Graphics::lineTo(double x, double y) { record(LineTo { { x, y } }); }

void Graphics::curveTo(double controlX, double controlY, double anchorX, double anchorY)
{
    record(CurveTo { { controlX, controlY }, { anchorX, anchorY } });
}

void Graphics::drawRect(double x, double y, double width, double height)
{
    moveTo(x, y);
    lineTo(x + width, y);
    lineTo(x + width, y + height);
    lineTo(x, y + height);
    lineTo(x, y);
}

void Graphics::drawRoundRect(
    double x, double y, double width, double height, double ellipseWidth, std::optional<double> ellipseHeight)
{
    // Radii are half the ellipse size, limited to half the side so that opposite corners cannot
    // overlap. A 100 by 20 box with an ellipse of 40 gets rx = 20 and ry = 10.
    double rx = std::min(std::abs(ellipseWidth) / 2, std::abs(width) / 2);
    double ry = std::min(std::abs(ellipseHeight.value_or(ellipseWidth)) / 2, std::abs(height) / 2);
    if (rx == 0 || ry == 0) {
        drawRect(x, y, width, height);
        return;
    }
    // A quarter ellipse as two quadratic curves of 45 degrees, as drawEllipse draws them.
    auto corner = [&](double cx, double cy, double startAngle) {
        for (int half = 0; half < 2; ++half) {
            // The control point lies at the middle angle, pushed out by 1 / cos(22.5 degrees),
            // about 1.082, where the tangents of both ends meet.
            double middle = startAngle + std::numbers::pi / 8 * (2 * half + 1);
            double end = startAngle + std::numbers::pi / 4 * (half + 1);
            curveTo(cx + std::cos(middle) * rx / std::cos(std::numbers::pi / 8),
                cy + std::sin(middle) * ry / std::cos(std::numbers::pi / 8), cx + std::cos(end) * rx,
                cy + std::sin(end) * ry);
        }
    };
    double right = x + width, bottom = y + height;
    moveTo(right, bottom - ry);
    corner(right - rx, bottom - ry, 0);
    lineTo(x + rx, bottom);
    corner(x + rx, bottom - ry, std::numbers::pi / 2);
    lineTo(x, y + ry);
    corner(x + rx, y + ry, std::numbers::pi);
    lineTo(right - rx, y);
    corner(right - rx, y + ry, std::numbers::pi * 1.5);
    lineTo(right, bottom - ry);
}

void Graphics::drawCircle(double x, double y, double radius)
{
    drawEllipse(x - radius, y - radius, radius * 2, radius * 2);
}

void Graphics::drawEllipse(double x, double y, double width, double height)
{
    double rx = width / 2, ry = height / 2;
    double cx = x + rx, cy = y + ry;
    // Eight quadratic arcs of 45 degrees; each control point lies on the tangents' crossing.
    double controlScale = 1 / std::cos(std::numbers::pi / 8);
    moveTo(cx + rx, cy);
    for (int i = 0; i < 8; ++i) {
        double middle = std::numbers::pi / 8 * (2 * i + 1);
        double end = std::numbers::pi / 4 * (i + 1);
        curveTo(cx + std::cos(middle) * rx * controlScale, cy + std::sin(middle) * ry * controlScale,
            cx + std::cos(end) * rx, cy + std::sin(end) * ry);
    }
}

void Graphics::clear()
{
    m_commands.clear();
    changed();
}

Rectangle Graphics::bounds() const { return geometry().bounds; }

bool Graphics::hitTest(Point local) const
{
    Geometry const& shape = geometry();
    Rectangle const& box = shape.bounds;
    // A cheap rejection before the walk over every edge; points exactly on the box edge go on to
    // the full test.
    if (local.x < box.left() || local.x > box.right() || local.y < box.top() || local.y > box.bottom())
        return false;
    for (Outline const& fill : shape.fills) {
        if (insideOutline(fill.rings, local))
            return true;
    }
    for (Stroke const& stroke : shape.strokes) {
        if (distanceToSegment(local, stroke.from, stroke.to) <= stroke.halfWidth)
            return true;
    }
    return false;
}

Graphics::Geometry const& Graphics::geometry() const
{
    // Built on first use and kept until the next change, so the returned reference must not be
    // held across a drawing call.
    if (!m_geometry)
        m_geometry = buildGeometry(m_commands);
    return *m_geometry;
}

Graphics::Geometry Graphics::buildGeometry(std::vector<Command> const& commands)
{
    Geometry result;
    Extent extent;
    Outline openFill;
    bool fillOpen = false;
    std::optional<double> halfWidth;
    Point pen;

    auto closeFill = [&] {
        if (!fillOpen)
            return;
        // Fewer than three points enclose no area. Such rings are common: beginFill starts one at
        // the pen, and a moveTo right after it leaves that ring with a single point.
        std::erase_if(openFill.rings, [](auto const& ring) { return ring.size() < 3; });
        if (!openFill.rings.empty())
            result.fills.push_back(std::move(openFill));
        // The outline may have just been moved from, so it is reset before the next fill uses it.
        openFill = {};
        fillOpen = false;
    };
    auto startRing = [&] {
        if (fillOpen)
            openFill.rings.push_back({ pen });
    };
    // One straight piece of the path, stroked and/or filled.
    auto extendTo = [&](Point to) {
        if (halfWidth) {
            result.strokes.push_back({ pen, to, *halfWidth });
            extent.add(pen, *halfWidth);
            extent.add(to, *halfWidth);
        }
        if (fillOpen) {
            // Relies on a ring being there, which holds because startRing runs whenever a fill
            // opens.
            openFill.rings.back().push_back(to);
            extent.add(pen);
            extent.add(to);
        }
        pen = to;
    };

    for (Command const& command : commands) {
        if (std::holds_alternative<SolidFill>(command) || std::holds_alternative<BitmapFill>(command)) {
            closeFill();
            // Must be set before startRing, which does nothing while no fill is open.
            fillOpen = true;
            startRing();
        } else if (std::holds_alternative<EndFill>(command)) {
            closeFill();
        } else if (auto* style = std::get_if<LineStyle>(&command)) {
            // Strokes are at least 1 wide here, so a thickness of 0 gives a half width of 0.5 and
            // can still be hit.
            halfWidth = style->thickness ? std::optional(std::max(*style->thickness, 1.0) / 2) : std::nullopt;
        } else if (auto* move = std::get_if<MoveTo>(&command)) {
            pen = move->to;
            startRing();
        } else if (auto* line = std::get_if<LineTo>(&command)) {
            extendTo(line->to);
        } else if (auto* curve = std::get_if<CurveTo>(&command)) {
            // Saved because extendTo moves the pen with each piece, while every sample needs the
            // curve's own start.
            Point from = pen;
            for (Point extreme : curveExtremes(from, curve->control, curve->anchor)) {
                // The sampled points can miss the true turning point: one at t = 1/3 falls between
                // samples 5/16 and 6/16. Adding it to the extent keeps the bounds from cutting the
                // curve.
                if (halfWidth || fillOpen)
                    extent.add(extreme, halfWidth.value_or(0));
            }
            for (int i = 1; i <= curveSegments; ++i)
                extendTo(quadraticAt(from, curve->control, curve->anchor, double(i) / curveSegments));
        }
    }
    // A fill without an endFill still counts for bounds and hits.
    closeFill();
    result.bounds = extent.rectangle();
    return result;
}

}
