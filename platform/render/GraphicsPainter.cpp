/*
 * Turns a list of drawing commands into Cairo fills and strokes. The commands are not painted as
 * they arrive: segments collect in one fill path and in a list of strokes, both fed from the same
 * pen position. Closing a fill paints it and then the strokes gathered meanwhile, so outlines lie
 * over the area they border. The end of the list closes an open fill in the same way.
 */
#include "platform/render/GraphicsPainter.h"

#include "platform/render/BitmapSurface.h"

#include <cmath>
#include <optional>
#include <variant>
#include <vector>

namespace rt {

namespace {

    // One step of a path. It starts where the segment before it ended, so only the end is stored;
    // `control` matters to curves alone.
    struct Segment {
        enum class Kind { Move, Line, Curve } kind;
        Point control;
        Point to;
    };

    using Paint = std::variant<Graphics::SolidFill, BitmapPaint>;

    // A line style together with the path drawn in it. With isBitmap set, the bitmap replaces the
    // colour in `options`, while caps, joints and alpha still apply.
    struct Stroke {
        double thickness = 0;
        LineStyleOptions options;
        bool isBitmap = false;
        BitmapPaint bitmap;
        std::vector<Segment> path;
    };

    void setColor(cairo_t* cr, std::uint32_t rgb, double alpha)
    {
        cairo_set_source_rgba(
            cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
    }

    // A Cairo pattern matrix leads from user space to the picture, the opposite way to
    // paint.matrix, hence the inversion.
    void setBitmapSource(cairo_t* cr, BitmapPaint const& paint)
    {
        BitmapSurface source(*paint.bitmap, BitmapSurface::Use::Read);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source.surface());
        Matrix const& m = paint.matrix;
        cairo_matrix_t matrix;
        cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
        if (cairo_matrix_invert(&matrix) != CAIRO_STATUS_SUCCESS)
            cairo_matrix_init_scale(&matrix, 0, 0);
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_pattern_set_extend(pattern, paint.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pattern, paint.smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        cairo_set_source(cr, pattern);
        // Drops only this function's reference; the context holds its own since cairo_set_source.
        cairo_pattern_destroy(pattern);
    }

    // Fills close each subpath; strokes leave them open, so no line is added back to the start and
    // the ends get their caps.
    void tracePath(cairo_t* cr, std::vector<Segment> const& path, bool closeSubPaths)
    {
        cairo_new_path(cr);
        Point current;
        bool isOpen = false;
        for (auto const& segment : path) {
            switch (segment.kind) {
            case Segment::Kind::Move:
                if (isOpen && closeSubPaths)
                    cairo_close_path(cr);
                cairo_move_to(cr, segment.to.x, segment.to.y);
                isOpen = true;
                break;
            case Segment::Kind::Line:
                cairo_line_to(cr, segment.to.x, segment.to.y);
                break;
            // From (0,0) to (6,0) with control (3,6), the cubic's control points come out at (2,4)
            // and (4,4).
            case Segment::Kind::Curve: {
                // A quadratic curve as the cubic that draws the same.
                Point c1 { current.x + 2.0 / 3 * (segment.control.x - current.x),
                    current.y + 2.0 / 3 * (segment.control.y - current.y) };
                Point c2 { segment.to.x + 2.0 / 3 * (segment.control.x - segment.to.x),
                    segment.to.y + 2.0 / 3 * (segment.control.y - segment.to.y) };
                cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, segment.to.x, segment.to.y);
                break;
            }
            }
            // Cairo is given absolute points, but the next curve needs this one's end to work out
            // its first control point.
            current = segment.to;
        }
        if (isOpen && closeSubPaths)
            cairo_close_path(cr);
    }

    // Holds the pen, the open fill and the pending strokes for one run through the commands. While
    // m_line is set, m_strokes is never empty: setting a style and flushing both add a fresh
    // stroke, which lets drawing use back() unchecked.
    class Replay {
    public:
        Replay(cairo_t* cr, GraphicsPainter::Options options)
            : m_cr(cr)
            , m_options(options)
        {
        }

        void run(Graphics const& graphics)
        {
            for (auto const& command : graphics.commands())
                std::visit([this](auto const& c) { handle(c); }, command);
            closeFill();
            // closeFill() flushes only when a fill was open, so strokes drawn outside a fill are
            // painted here.
            flushStrokes();
        }

    private:
        void handle(Graphics::SolidFill const& fill) { openFill(fill); }
        void handle(Graphics::BitmapFill const& fill) { openFill(fill.paint); }
        void handle(Graphics::EndFill const&) { closeFill(); }
        void handle(Graphics::LineStyle const& style)
        {
            // Strokes already collected stay pending in m_strokes; without a thickness, later
            // segments just add no line.
            m_line.reset();
            if (style.thickness) {
                m_line = Stroke { .thickness = *style.thickness,
                    .options = style.options,
                    .isBitmap = false,
                    .bitmap = {},
                    .path = {} };
                startStroke();
            }
        }
        void handle(Graphics::LineBitmapStyle const& style)
        {
            // The bitmap borrows thickness and options from the current line style, so it has no
            // effect without one.
            if (!m_line)
                return;
            m_line->isBitmap = true;
            m_line->bitmap = style.paint;
            startStroke();
        }
        void handle(Graphics::MoveTo const& move)
        {
            m_pen = move.to;
            // A move inside an open fill starts another contour of the same fill, so that contours
            // can cut holes in each other.
            if (m_fill)
                m_fillPath.push_back({ Segment::Kind::Move, {}, m_pen });
            if (m_line)
                m_strokes.back().path.push_back({ Segment::Kind::Move, {}, m_pen });
        }
        void handle(Graphics::LineTo const& line) { extend({ Segment::Kind::Line, {}, line.to }); }
        void handle(Graphics::CurveTo const& curve)
        {
            extend({ Segment::Kind::Curve, curve.control, curve.anchor });
        }

        void extend(Segment const& segment)
        {
            if (m_fill) {
                if (m_fillPath.empty())
                    m_fillPath.push_back({ Segment::Kind::Move, {}, m_pen });
                m_fillPath.push_back(segment);
            }
            if (m_line) {
                auto& path = m_strokes.back().path;
                // A fresh stroke has no start yet; it takes the pen position from before this
                // segment, which is why m_pen changes last.
                if (path.empty())
                    path.push_back({ Segment::Kind::Move, {}, m_pen });
                path.push_back(segment);
            }
            m_pen = segment.to;
        }

        // A new line style starts a new stroke that continues from the pen.
        void startStroke()
        {
            Stroke stroke = *m_line;
            stroke.path.clear();
            m_strokes.push_back(std::move(stroke));
        }

        void openFill(Paint paint)
        {
            closeFill();
            // Needed when no fill was open: lines drawn earlier must be painted now to end up
            // beneath the new fill.
            flushStrokes();
            m_fill = std::move(paint);
            m_fillPath.clear();
            m_fillPath.push_back({ Segment::Kind::Move, {}, m_pen });
        }

        void closeFill()
        {
            if (m_fill) {
                paintFill();
                m_fill.reset();
                m_fillPath.clear();
                // Comes after paintFill() so that the strokes cover the fill's edge.
                flushStrokes();
            }
        }

        void paintFill()
        {
            tracePath(m_cr, m_fillPath, true);
            // Areas enclosed twice stay empty, so a square inside a square leaves a hole whichever
            // way each is drawn.
            cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
            if (auto* solid = std::get_if<Graphics::SolidFill>(&*m_fill)) {
                setColor(m_cr, solid->color, m_options.isMask ? 1.0 : solid->alpha * m_options.alpha);
                cairo_fill(m_cr);
                return;
            }
            auto const& bitmap = std::get<BitmapPaint>(*m_fill);
            // A fill without a bitmap paints nothing, but its path must not linger in the context.
            if (!bitmap.bitmap) {
                cairo_new_path(m_cr);
                return;
            }
            // cairo_fill takes no separate alpha, so the path becomes a clip and the bitmap is
            // painted through it. The save and restore keep that clip from cutting later drawing.
            cairo_save(m_cr);
            cairo_clip(m_cr);
            setBitmapSource(m_cr, bitmap);
            cairo_paint_with_alpha(m_cr, m_options.isMask ? 1.0 : m_options.alpha);
            cairo_restore(m_cr);
        }

        void flushStrokes()
        {
            for (auto& stroke : m_strokes)
                paintStroke(stroke);
            m_strokes.clear();
            // The style outlives the flush, so the next segment needs an empty stroke to go into.
            if (m_line)
                startStroke();
        }

        void paintStroke(Stroke const& stroke)
        {
            // A path of fewer than two segments is at most a lone move, as left by a style that
            // was replaced before anything was drawn.
            if (stroke.path.size() < 2)
                return;
            if (stroke.isBitmap && !stroke.bitmap.bitmap)
                return;
            tracePath(m_cr, stroke.path, false);
            double width = std::isfinite(stroke.thickness) ? stroke.thickness : 0;
            // Zero, negative and non-finite thicknesses become a line one device pixel wide: under
            // a scale of 4, the device distance 1 gives a width of 0.25.
            if (width <= 0) {
                double dx = 1, dy = 0;
                cairo_device_to_user_distance(m_cr, &dx, &dy);
                width = std::hypot(dx, dy);
            }
            cairo_set_line_width(m_cr, width);
            // Both tables are indexed by the enum's value, so their order must match the
            // enumerators of the line options.
            static constexpr cairo_line_cap_t s_caps[]
                = { CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE };
            static constexpr cairo_line_join_t s_joins[]
                = { CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL };
            cairo_set_line_cap(m_cr, s_caps[static_cast<int>(stroke.options.caps)]);
            cairo_set_line_join(m_cr, s_joins[static_cast<int>(stroke.options.joints)]);
            cairo_set_miter_limit(m_cr, stroke.options.miterLimit);
            double alpha = m_options.isMask ? 1.0 : stroke.options.alpha * m_options.alpha;
            if (!stroke.isBitmap) {
                setColor(m_cr, stroke.options.color, alpha);
                cairo_stroke(m_cr);
                return;
            }
            setBitmapSource(m_cr, stroke.bitmap);
            if (alpha >= 1) {
                cairo_stroke(m_cr);
                return;
            }
            // cairo_stroke has no alpha argument either. The stroke is drawn at full strength into
            // a group, which takes over the bitmap source set above, and the result is then
            // blended once with the alpha.
            cairo_push_group(m_cr);
            cairo_stroke(m_cr);
            cairo_pop_group_to_source(m_cr);
            cairo_paint_with_alpha(m_cr, alpha);
        }

        cairo_t* m_cr;
        GraphicsPainter::Options m_options;
        Point m_pen;
        std::optional<Paint> m_fill;
        std::vector<Segment> m_fillPath;
        // The current style, kept as a template with an empty path; the segments go to its copy at
        // the back of m_strokes.
        std::optional<Stroke> m_line;
        std::vector<Stroke> m_strokes;
    };

}

void GraphicsPainter::paint(cairo_t* cr, Graphics const& graphics, Options options)
{
    if (graphics.isEmpty())
        return;
    // Keeps the source, fill rule and line settings changed by the replay from reaching the
    // caller's later drawing.
    cairo_save(cr);
    Replay(cr, options).run(graphics);
    cairo_restore(cr);
}

}
