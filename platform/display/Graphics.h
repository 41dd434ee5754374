#pragma once

#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace rt {

class BitmapData;

enum class CapsStyle { None, Round, Square };
enum class JointStyle { Miter, Round, Bevel };

// A bitmap that paints a fill or a line; `matrix` maps bitmap pixels into the shape's space.
struct BitmapPaint {
    std::shared_ptr<BitmapData> bitmap;
    Matrix matrix {};
    bool repeat { true };
    bool smooth { false };
};

struct LineStyleOptions {
    uint32_t color { 0 };
    double alpha { 1 };
    CapsStyle caps { CapsStyle::Round };
    JointStyle joints { JointStyle::Round };
    double miterLimit { 3 };
};

// The recorded drawing of a shape or a clip, replayed in order by the renderer:
//  - SolidFill / BitmapFill close any open fill and open a new one at the pen position;
//    EndFill closes it. Every sub-path of a fill is closed back to its start, and a fill
//    paints by the even-odd rule over all its sub-paths.
//  - LineStyle sets the stroke of the segments that follow (no thickness: no stroke);
//    LineBitmapStyle paints that stroke with a bitmap instead of its colour.
//  - MoveTo starts a sub-path; LineTo and CurveTo (quadratic) extend it.
// Rectangles, rounded rectangles, circles and ellipses are recorded as these path commands.
class Graphics {
public:
    struct SolidFill {
        uint32_t color;
        double alpha;
    };
    struct BitmapFill {
        BitmapPaint paint;
    };
    struct EndFill { };
    struct LineStyle {
        std::optional<double> thickness;
        LineStyleOptions options;
    };
    struct LineBitmapStyle {
        BitmapPaint paint;
    };
    struct MoveTo {
        Point to;
    };
    struct LineTo {
        Point to;
    };
    struct CurveTo {
        Point control;
        Point anchor;
    };
    using Command
        = std::variant<SolidFill, BitmapFill, EndFill, LineStyle, LineBitmapStyle, MoveTo, LineTo, CurveTo>;

    Graphics() = default;
    // Not copyable: the change handler belongs to the owner; use copyFrom.
    Graphics(Graphics const&) = delete;
    Graphics& operator=(Graphics const&) = delete;
    // Replaces this drawing by a copy of another's.
    void copyFrom(Graphics const& other);

    void beginFill(uint32_t color, double alpha = 1);
    void beginBitmapFill(BitmapPaint paint);
    void endFill();
    void lineStyle(double thickness, LineStyleOptions options = {});
    void clearLineStyle();
    void lineBitmapStyle(BitmapPaint paint);

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void drawRect(double x, double y, double width, double height);
    // Corners are quarter ellipses of the given full width and height (height defaults to width).
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
        std::optional<double> ellipseHeight = std::nullopt);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);
    void clear();

    std::vector<Command> const& commands() const { return m_commands; }
    bool isEmpty() const { return m_commands.empty(); }

    // Bounds of fills and strokes (half the line thickness beyond the path), in the shape's space.
    Rectangle bounds() const;
    // Whether the point lies in a fill (even-odd) or on a stroke; an invisible fill counts.
    bool hitTest(Point local) const;
    // Bumped on every change.
    uint64_t revision() const { return m_revision; }
    // Called after every change; the owning display object uses it to refresh its bounds.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    struct Outline {
        std::vector<std::vector<Point>> rings;
    };
    struct Stroke {
        Point from;
        Point to;
        double halfWidth;
    };
    struct Geometry {
        std::vector<Outline> fills;
        std::vector<Stroke> strokes;
        Rectangle bounds;
    };

    void record(Command command);
    void changed();
    Geometry const& geometry() const;
    static Geometry buildGeometry(std::vector<Command> const& commands);

    std::vector<Command> m_commands;
    uint64_t m_revision { 0 };
    mutable std::optional<Geometry> m_geometry;
    std::function<void()> m_changed;
};

}
