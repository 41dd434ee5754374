/*
 * Draws a display tree into a frame buffer through Cairo, and draws trees or bitmaps into other
 * buffers on request. A frame first hashes the whole tree and stops when nothing changed;
 * otherwise it plans the kept prefix, finds the opaque rectangles that hide earlier drawings,
 * readies the buffer and walks the tree to draw it. The occluder list and the prefix's path are
 * both used up in drawing order, so the planning walk and the drawing walk must visit objects
 * alike. A Pass carries the Cairo context, the visible box and the flags that keep masks and
 * one-off drawings away from the frame's caches. Cached copies are stamped with the frame number
 * and swept once the frame is drawn.
 */
#include "platform/render/Renderer.h"

#include "platform/core/EventLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Homography.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/render/BitmapSurface.h"
#include "platform/render/BoxScaler.h"
#include "platform/render/GraphicsPainter.h"
#include "platform/render/Hasher.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <optional>
#include <variant>
#include <vector>

namespace rt {

namespace {

    Graphics const* graphicsOf(DisplayObject const& object)
    {
        if (auto* shape = dynamic_cast<Shape const*>(&object))
            return &shape->graphics();
        if (auto* sprite = dynamic_cast<Sprite const*>(&object))
            return &sprite->graphics();
        return nullptr;
    }

    struct FilledRectangle {
        Rectangle box;
        double alpha = 1;
    };

    // The rectangle a drawing fills when it is one solid fill of one axis-aligned rectangle and
    // nothing else, drawing no line.
    std::optional<FilledRectangle> filledRectangle(Graphics const& graphics)
    {
        // Takes a MoveTo and four LineTo that end where they began: (0,0), (10,0), (10,5), (0,5),
        // (0,0) gives a box of 10 by 5. Without the closing fifth corner the drawing is refused.
        std::vector<Point> corners;
        bool filled = false;
        double alpha = 1;
        for (auto const& command : graphics.commands()) {
            if (auto* fill = std::get_if<Graphics::SolidFill>(&command)) {
                // Only a fill begun before the first corner paints the outline; one begun later
                // clears the flag, and the drawing is refused below.
                filled = corners.empty() && !filled;
                alpha = fill->alpha;
            } else if (auto* move = std::get_if<Graphics::MoveTo>(&command); move && corners.empty()) {
                // A MoveTo once there are corners, or a LineTo before any, falls through to the
                // refusal below, so only a single outline can pass.
                corners.push_back(move->to);
            } else if (auto* line = std::get_if<Graphics::LineTo>(&command); line && !corners.empty()) {
                corners.push_back(line->to);
            } else if (auto* style = std::get_if<Graphics::LineStyle>(&command); style && !style->thickness) {
                continue;
            } else if (!std::holds_alternative<Graphics::EndFill>(command)) {
                return std::nullopt;
            }
        }
        if (!filled || corners.size() != 5 || corners[0].x != corners[4].x || corners[0].y != corners[4].y)
            return std::nullopt;
        // The outline may set out along a horizontal edge or a vertical one. Either way corners 0
        // and 2 end up diagonally opposite, which the box below relies on.
        bool const across = corners[0].y == corners[1].y && corners[1].x == corners[2].x
            && corners[2].y == corners[3].y && corners[3].x == corners[0].x;
        bool const down = corners[0].x == corners[1].x && corners[1].y == corners[2].y
            && corners[2].x == corners[3].x && corners[3].y == corners[0].y;
        if (!across && !down)
            return std::nullopt;
        // Minimum and absolute difference make the box the same whichever corner the outline
        // starts from and whichever way it runs.
        double const left = std::min(corners[0].x, corners[2].x);
        double const top = std::min(corners[0].y, corners[2].y);
        return FilledRectangle { Rectangle { left, top, std::abs(corners[2].x - corners[0].x),
                                     std::abs(corners[2].y - corners[0].y) },
            alpha };
    }

    // The rectangle a mask covers when it is one filled axis-aligned rectangle and nothing else
    // (every scroller's window): such a mask clips instead of compositing two groups.
    std::optional<Rectangle> plainRectangle(DisplayObject const& mask)
    {
        // Children would add to what the mask covers, so a mask with children is not taken for its
        // own rectangle.
        auto* container = dynamic_cast<DisplayObjectContainer const*>(&mask);
        Graphics const* graphics = graphicsOf(mask);
        if (!graphics || (container && container->numChildren() > 0))
            return std::nullopt;
        auto filled = filledRectangle(*graphics);
        return filled ? std::optional(filled->box) : std::nullopt;
    }

    // The whole pixels inside `visible` that a drawing under `m` paints opaque, when it is one
    // opaque rectangle (a page's background); empty otherwise.
    PixelRect opaqueInside(Graphics const& graphics, Matrix const& m, double alpha, Rectangle const& visible)
    {
        // Under a rotation or skew the transformed bounds are larger than the drawing, and pixels
        // it leaves open would be taken for covered.
        if (alpha < 1 || m.b != 0 || m.c != 0)
            return {};
        auto filled = filledRectangle(graphics);
        if (!filled || filled->alpha < 1)
            return {};
        Rectangle const box = m.transformBounds(filled->box).intersection(visible);
        // Rounds inwards, since a pixel cut by the edge is only partly covered: a box from 10.2 to
        // 20.8 counts pixels 11 to 19, nine of them.
        double const left = std::ceil(box.x);
        double const top = std::ceil(box.y);
        double const right = std::floor(box.right());
        double const bottom = std::floor(box.bottom());
        if (box.isEmpty() || right <= left || bottom <= top)
            return {};
        return { static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top) };
    }

    void setMatrix(cairo_t* cr, Matrix const& m)
    {
        cairo_matrix_t matrix;
        cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
        cairo_set_matrix(cr, &matrix);
    }

    // A matrix with no inverse flattens its content to a line or a point. Cairo also goes into a
    // lasting error state when given one, after which the context draws nothing more.
    bool isInvertible(Matrix const& m) { return std::abs(m.a * m.d - m.b * m.c) > 1e-12; }

    Rectangle widened(Rectangle const& box, double by)
    {
        return { box.x - by, box.y - by, box.width + 2 * by, box.height + 2 * by };
    }

    // Target pixels past an object's box that its drawing may still touch: antialiased edges
    // and a smoothed picture's filter.
    constexpr double s_edgeReach = 2;

    // How far strokes reach past Graphics::bounds, which keeps half a line's width beyond the
    // path: a miter tip up to its limit, a square cap's corner.
    double strokeOvershoot(Graphics const& graphics)
    {
        double overshoot = 0;
        for (auto const& command : graphics.commands()) {
            auto* style = std::get_if<Graphics::LineStyle>(&command);
            if (!style || !style->thickness)
                continue;
            double const half = std::max(*style->thickness, 1.0) / 2;
            if (style->options.joints == JointStyle::Miter)
                overshoot = std::max(overshoot, half * (std::max(style->options.miterLimit, 1.0) - 1));
            if (style->options.caps == CapsStyle::Square)
                overshoot = std::max(overshoot, half * (std::sqrt(2.0) - 1));
        }
        return overshoot;
    }

    // Whether every fill and line of a drawing is wholly transparent (a hit area).
    bool drawsNothing(Graphics const& graphics)
    {
        // Bitmap fills and bitmap lines count as drawing without a look at their pixels. An empty
        // command list gives true.
        for (auto const& command : graphics.commands()) {
            if (auto* fill = std::get_if<Graphics::SolidFill>(&command); fill && fill->alpha > 0)
                return false;
            if (auto* style = std::get_if<Graphics::LineStyle>(&command);
                style && style->thickness && style->options.alpha > 0)
                return false;
            if (std::holds_alternative<Graphics::BitmapFill>(command)
                || std::holds_alternative<Graphics::LineBitmapStyle>(command))
                return false;
        }
        return true;
    }

    // A solid drawing's commands as numbers, to find drawings alike; none when a bitmap paints
    // any of it.
    std::optional<std::vector<double>> solidFingerprint(Graphics const& graphics)
    {
        // Each command's kind goes in before its values, so that a MoveTo and a LineTo to the same
        // point give different numbers. A line style without thickness is told apart by -1.
        std::vector<double> numbers;
        numbers.reserve(graphics.commands().size() * 4);
        for (auto const& command : graphics.commands()) {
            numbers.push_back(static_cast<double>(command.index()));
            if (auto* fill = std::get_if<Graphics::SolidFill>(&command)) {
                numbers.insert(numbers.end(), { static_cast<double>(fill->color), fill->alpha });
            } else if (auto* style = std::get_if<Graphics::LineStyle>(&command)) {
                auto const& o = style->options;
                numbers.insert(numbers.end(),
                    { style->thickness.value_or(-1), static_cast<double>(o.color), o.alpha,
                        static_cast<double>(o.caps), static_cast<double>(o.joints), o.miterLimit });
            } else if (auto* move = std::get_if<Graphics::MoveTo>(&command)) {
                numbers.insert(numbers.end(), { move->to.x, move->to.y });
            } else if (auto* line = std::get_if<Graphics::LineTo>(&command)) {
                numbers.insert(numbers.end(), { line->to.x, line->to.y });
            } else if (auto* curve = std::get_if<Graphics::CurveTo>(&command)) {
                numbers.insert(
                    numbers.end(), { curve->control.x, curve->control.y, curve->anchor.x, curve->anchor.y });
            } else if (!std::holds_alternative<Graphics::EndFill>(command)) {
                return std::nullopt;
            }
        }
        return numbers;
    }

    PixelRect pixelsAround(Rectangle const& box)
    {
        // Rounds outwards, the opposite of opaqueInside: a box from 10.2 to 20.8 takes in pixels
        // 10 to 20, eleven of them.
        int const left = static_cast<int>(std::floor(box.x));
        int const top = static_cast<int>(std::floor(box.y));
        return { left, top, static_cast<int>(std::ceil(box.right())) - left,
            static_cast<int>(std::ceil(box.bottom())) - top };
    }

    // Widened to 64 bits before multiplying, as the product of two int sides could overflow an
    // int.
    std::int64_t area(PixelRect const& box) { return static_cast<std::int64_t>(box.width) * box.height; }

    // What lies in `box` around `hole` (inside it), as up to four bands: above, below, left, right.
    std::vector<PixelRect> around(PixelRect const& box, PixelRect const& hole)
    {
        // The bands do not overlap, so a translucent drawing painted once in each is not laid
        // twice anywhere. For a box of 100 by 100 with a hole of 40 by 50 at (20,30) they are 100
        // by 30 above, 100 by 20 below, 20 by 50 on the left and 40 by 50 on the right.
        int const right = box.x + box.width;
        int const bottom = box.y + box.height;
        int const holeRight = hole.x + hole.width;
        int const holeBottom = hole.y + hole.height;
        std::vector<PixelRect> bands {
            { box.x, box.y, box.width, hole.y - box.y },
            { box.x, holeBottom, box.width, bottom - holeBottom },
            { box.x, hole.y, hole.x - box.x, hole.height },
            { holeRight, hole.y, right - holeRight, hole.height },
        };
        std::erase_if(bands, [](PixelRect const& band) { return band.width <= 0 || band.height <= 0; });
        return bands;
    }

    // Whether content with these local bounds can touch the visible part of the target.
    bool reaches(Rectangle const& visible, Rectangle const& local, Matrix const& m, double localReach = 0)
    {
        // Two margins apply in two spaces: localReach widens the box in the object's own units,
        // before the matrix, and s_edgeReach widens it in target pixels, after it.
        if (local.isEmpty())
            return false;
        return widened(m.transformBounds(widened(local, localReach)), s_edgeReach).intersects(visible);
    }

    // Clips to the device-space box of `bounds` under `m`, so that a group stays small.
    void clipToBounds(cairo_t* cr, Rectangle const& bounds, Matrix const& m)
    {
        // Leaves the context at the identity matrix, so whoever draws next sets its own. The added
        // pixels allow for rounding both ends: a box from 10.6 to 15.6 is clipped from 9 to 17.
        Rectangle box = m.transformBounds(bounds);
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, std::floor(box.x) - 1, std::floor(box.y) - 1, std::ceil(box.width) + 3,
            std::ceil(box.height) + 3);
        cairo_clip(cr);
    }

    void paintBitmap(cairo_t* cr, BitmapData const& bitmap, bool smoothing, double alpha)
    {
        // When BoxScaler does not take the job, Cairo's own filter below does it. Without
        // smoothing the nearest filter keeps the source's hard pixel edges.
        if (smoothing && BoxScaler::paint(cr, bitmap, alpha))
            return;
        BitmapSurface source(bitmap);
        cairo_set_source_surface(cr, source.surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
        // No clip: Cairo bounds the paint by the pattern's extent, and a clip with fractional
        // edges would take Pixman's slow masked path.
        if (alpha >= 1)
            cairo_paint(cr);
        else
            cairo_paint_with_alpha(cr, alpha);
    }

    // Such a transform is a plain alpha factor, which drawInto applies while drawing; anything
    // more needs a layer of its own in drawTransformed.
    bool isAlphaOnly(ColorTransform const& t)
    {
        return t.redMultiplier == 1 && t.greenMultiplier == 1 && t.blueMultiplier == 1 && t.redOffset == 0
            && t.greenOffset == 0 && t.blueOffset == 0 && t.alphaOffset == 0;
    }

    // Works on straight colours, so a premultiplied pixel has to be converted before and after.
    // Results are rounded and held to 0 to 255: a channel of 200 with multiplier 1.5 and offset 10
    // comes to 310 and ends as 255.
    std::uint32_t transformed(std::uint32_t argb, ColorTransform const& t)
    {
        auto channel = [](std::uint32_t value, double multiplier, double offset) {
            return static_cast<std::uint32_t>(std::clamp(std::lround(value * multiplier + offset), 0L, 255L));
        };
        return (channel(argb >> 24, t.alphaMultiplier, t.alphaOffset) << 24)
            | (channel((argb >> 16) & 0xFF, t.redMultiplier, t.redOffset) << 16)
            | (channel((argb >> 8) & 0xFF, t.greenMultiplier, t.greenOffset) << 8)
            | channel(argb & 0xFF, t.blueMultiplier, t.blueOffset);
    }

    // The mask's placement in its owner's space (the mask may sit under other parents).
    Matrix maskInOwner(DisplayObject const& owner)
    {
        // A mask with a parent goes up through its own parents and back down through the owner's.
        // A mask without one is taken to lie beside the owner, in the space of the owner's parent,
        // so only the owner's own matrix is undone.
        DisplayObject const& mask = *owner.mask();
        return mask.parent() ? mask.concatenatedMatrix().then(owner.concatenatedMatrix().inverted())
                             : mask.matrix().then(owner.matrix().inverted());
    }

    // Hashes a subtree; with `records`, also lists each node's own and subtree hashes in
    // drawing order.
    std::uint64_t hashTree(DisplayObject const& object, std::vector<KeptPrefix::NodeHash>* records)
    {
        Hasher own;
        // The address is hashed too, so putting another object with equal properties in this place
        // counts as a change. Drawings, pictures and texts enter by their revision numbers, not by
        // their content.
        own.add(&object);
        Matrix const& m = object.matrix();
        for (double value : { m.a, m.b, m.c, m.d, m.tx, m.ty, object.alpha() })
            own.add(value);
        own.add(static_cast<std::uint64_t>(object.isVisible())
            | (static_cast<std::uint64_t>(object.blendMode()) << 1));
        own.add(object.mask().get());
        own.add(object.rotationX());
        own.add(object.rotationY());
        if (auto const& projection = object.depthProjection()) {
            own.add(projection->fieldOfView);
            own.add(projection->projectionCenter.x);
            own.add(projection->projectionCenter.y);
        }
        if (Graphics const* graphics = graphicsOf(object))
            own.add(graphics->revision());
        if (auto* bitmap = dynamic_cast<Bitmap const*>(&object)) {
            own.add(bitmap->bitmapData().get());
            own.add(bitmap->bitmapData() ? bitmap->bitmapData()->revision() : 0);
            own.add(static_cast<std::uint64_t>(bitmap->smoothing()));
        }
        if (auto* field = dynamic_cast<TextField const*>(&object))
            own.add(field->revision());
        // The mask may sit elsewhere in the tree, where a moved parent changes its placement while
        // neither its own properties nor the owner's change. Hence its placement in the owner is
        // hashed as well. It is hashed without records, as it is not a drawn node at this point of
        // the order.
        if (object.mask()) {
            own.add(hashTree(*object.mask(), nullptr));
            Matrix const placed = maskInOwner(object);
            for (double value : { placed.a, placed.b, placed.c, placed.d, placed.tx, placed.ty })
                own.add(value);
        }
        auto* container = dynamic_cast<DisplayObjectContainer const*>(&object);
        if (container)
            own.add(static_cast<std::uint64_t>(container->numChildren()));
        std::size_t const index = records ? records->size() : 0;
        // Pushed before the children, which keeps the list in drawing order. The place is
        // remembered as an index because adding the children may move the vector's storage.
        if (records)
            records->push_back({ .object = &object, .own = own.value, .subtree = 0, .size = 1 });
        Hasher subtree;
        subtree.add(own.value);
        if (container) {
            for (auto const& child : container->children())
                subtree.add(hashTree(*child, records));
        }
        // Known only once the children are in: a container at index 5 with three childless
        // children leaves the list 9 long, so its size is 4 and its next sibling's record comes at
        // index 5 + 4 = 9.
        if (records) {
            (*records)[index].subtree = subtree.value;
            (*records)[index].size = records->size() - index;
        }
        return subtree.value;
    }

    // Whether a container draws straight onto the frame: no group (a mask other than a
    // rectangle, erasing), no turn in space.
    bool drawsPlainly(DisplayObject const& object)
    {
        // Only the mask's shape is looked at, not a rotation between mask and owner. Such a mask
        // is still drawn through a group, and prefixEnds keeps nothing that is drawn in a group.
        if (!object.isVisible() || object.isMask() || object.alpha() <= 0
            || object.blendMode() == BlendMode::Erase || object.isTurnedInSpace())
            return false;
        return !object.mask() || (plainRectangle(*object.mask()) && !object.mask()->isTurnedInSpace());
    }

}

Renderer::Renderer() = default;

Renderer::~Renderer()
{
    // The map holds bare Cairo surfaces that nothing else frees. Wherever an entry is replaced or
    // erased, its surface has to be destroyed by hand as well.
    for (auto& [key, scaled] : m_scaledBitmaps)
        cairo_surface_destroy(scaled.surface);
}

bool Renderer::keepsScaled(BitmapData const& bitmap, Matrix const& m) const
{
    // A copy is laid upright, one pixel on one, so rotated, skewed and mirrored pictures cannot
    // use it.
    if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0)
        return false;
    auto const width = std::lround(bitmap.width() * m.a);
    auto const height = std::lround(bitmap.height() * m.d);
    // Large pictures (a zoomed photo) draw directly: scaling all of one would cost more than the
    // part a frame shows, and a pinch changes its scale every frame.
    std::int64_t frameArea = m_frame ? static_cast<std::int64_t>(m_frame->width()) * m_frame->height() : 0;
    // For a frame of 800 by 600, which is 480,000 pixels, a copy may have up to 120,000, so 400 by
    // 300 just fits. Before there is a frame the limit is 0 and no copy is kept.
    return width > 0 && height > 0 && static_cast<std::int64_t>(width) * height <= frameArea / 4;
}

Renderer::ScaledKey Renderer::scaledKey(BitmapData const& bitmap, Matrix const& m, bool smoothing)
{
    // The key holds the rounded size rather than the scale, so tiny differences share a copy: a
    // picture 100 wide drawn at 0.499 or 0.501 is 50 wide both times.
    return { &bitmap, static_cast<int>(std::lround(bitmap.width() * m.a)),
        static_cast<int>(std::lround(bitmap.height() * m.d)), smoothing };
}

bool Renderer::isCopyOf(ScaledBitmap const& scaled, std::shared_ptr<BitmapData> const& bitmap)
{
    // The key holds only an address, which a later bitmap may get once the first is freed. The
    // weak pointer tells the two apart, and the revision catches pixels changed since the copy was
    // made.
    return scaled.source.lock() == bitmap && scaled.revision == bitmap->revision() && scaled.surface;
}

bool Renderer::hasScaledCopy(std::shared_ptr<BitmapData> const& bitmap, Matrix const& m, bool smoothing) const
{
    auto found = m_scaledBitmaps.find(scaledKey(*bitmap, m, smoothing));
    return found != m_scaledBitmaps.end() && isCopyOf(found->second, bitmap);
}

cairo_surface_t* Renderer::scaledSurface(
    std::shared_ptr<BitmapData> const& bitmap, Matrix const& m, bool smoothing)
{
    // Finds or makes the copy of the picture at its drawn size. The surface returned stays the
    // map's own, so callers must not destroy it. Null means the frame's budget is used up and the
    // caller must draw the picture some other way.
    ScaledKey const key = scaledKey(*bitmap, m, smoothing);
    int const width = std::get<1>(key);
    int const height = std::get<2>(key);
    auto found = m_scaledBitmaps.find(key);
    bool const current = found != m_scaledBitmaps.end() && isCopyOf(found->second, bitmap);
    if (!current && !mayScaleNow(*bitmap, smoothing))
        return nullptr;
    ScaledBitmap& scaled = found != m_scaledBitmaps.end() ? found->second : m_scaledBitmaps[key];
    if (!current) {
        // The key is the same but the picture has changed or been replaced, so the old copy is
        // freed before its pointer is overwritten.
        if (scaled.surface)
            cairo_surface_destroy(scaled.surface);
        scaled.surface = smoothing ? BoxScaler::scaledCopy(*bitmap, width, height) : nullptr;
        if (!scaled.surface)
            scaled.surface = BoxScaler::cairoScaledCopy(*bitmap, width, height, smoothing);
        scaled.source = bitmap;
        scaled.revision = bitmap->revision();
    }
    // Stamped even when the copy was already there, as a copy is kept or swept by when it was last
    // used.
    scaled.lastFrame = m_frameNumber;
    return scaled.surface;
}

void Renderer::readyAhead(std::shared_ptr<BitmapData> const& bitmap, Matrix const& m, bool smoothing)
{
    auto [found, isNew] = m_nearbyBitmaps.try_emplace(bitmap.get());
    NearbyBitmap& nearby = found->second;
    // An address seen before may now belong to another bitmap. Its wait then starts again at this
    // frame.
    if (isNew || nearby.bitmap.lock() != bitmap)
        nearby = { bitmap, m_frameNumber, 0 };
    nearby.lastFrame = m_frameNumber;
    // A new picture came with the tick that made it (a new row, a decoded photo): its copy
    // waits for a later frame.
    if (!hasScaledCopy(bitmap, m, smoothing)
        && (m_frameNumber - nearby.firstFrame < s_framesBeforeReadying || !readiesAhead())) {
        // Also makes the next renderFrame draw even if the tree has not changed; otherwise a
        // picture waiting in a still scene would not be readied.
        m_scalingPending = true;
        return;
    }
    scaledSurface(bitmap, m, smoothing);
}

bool Renderer::readiesAhead()
{
    // The turn is asked for once a frame at most and the answer kept until renderFrame resets it,
    // so all pictures readied in one frame share one turn. With no loop to ask, readying ahead is
    // always allowed.
    if (!m_readiesAhead)
        m_readiesAhead = !m_pictureTurns || m_pictureTurns->takePictureTurn();
    return *m_readiesAhead;
}

bool Renderer::drawScaledBitmap(
    cairo_t* cr, std::shared_ptr<BitmapData> const& bitmap, Matrix const& m, bool smoothing, double alpha)
{
    if (!keepsScaled(*bitmap, m))
        return false;
    cairo_surface_t* scaled = scaledSurface(bitmap, m, smoothing);
    cairo_save(cr);
    if (!scaled) {
        // Past the frame's budget: this frame shows it bilinear, a later one scales it.
        setMatrix(cr, m);
        BitmapSurface source(*bitmap);
        cairo_set_source_surface(cr, source.surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
        cairo_paint_with_alpha(cr, std::min(alpha, 1.0));
        cairo_restore(cr);
        return true;
    }
    // The copy already has its final size. Laid at a whole pixel, as 10 for a tx of 10.4, its
    // pixels are taken over one to one with no second filtering.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, scaled, std::round(m.tx), std::round(m.ty));
    if (alpha >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    return true;
}

bool Renderer::mayScaleNow(BitmapData const& bitmap, bool smoothing)
{
    // Unsmoothed pictures are not counted, and a budget of 0 or less sets no limit.
    if (!smoothing || m_scalingBudget <= 0)
        return true;
    // The cost is counted in source pixels, as scaling has to read them all. With a budget of
    // 1,000,000 a first picture of 600,000 is scaled, and a second of 500,000 waits for a later
    // frame.
    std::int64_t const pixels = static_cast<std::int64_t>(bitmap.width()) * bitmap.height();
    // The first picture of a frame is always scaled, however large, so every one gets its turn.
    if (m_scaledThisFrame > 0 && m_scaledThisFrame + pixels > m_scalingBudget) {
        m_scalingPending = true;
        return false;
    }
    m_scaledThisFrame += pixels;
    return true;
}

void Renderer::dropUnusedScaledBitmaps()
{
    for (auto it = m_scaledBitmaps.begin(); it != m_scaledBitmaps.end();) {
        if (isInUse(it->second)) {
            ++it;
            continue;
        }
        cairo_surface_destroy(it->second.surface);
        it = m_scaledBitmaps.erase(it);
    }
}

// Returns true when a new frame was drawn, and false when the last one still holds or no buffer
// could be made. The steps depend on their order: hashes, prefix, occluders, buffer, drawing, then
// the sweeping of the caches.
bool Renderer::renderFrame(
    DisplayObject const& root, int pixelWidth, int pixelHeight, Matrix const& view, std::uint32_t background)
{
    m_prefix.hashes().clear();
    // The prefix needs the occluder walk, which runs only when shapes are cached: that walk counts
    // the occluders that lie in the prefix.
    bool const keepsPrefix = m_cachesShapes && m_keepsPrefix;
    std::uint64_t const tree = hashTree(root, keepsPrefix ? &m_prefix.hashes() : nullptr);
    Hasher frameKey;
    for (double value : { view.a, view.b, view.c, view.d, view.tx, view.ty })
        frameKey.add(value);
    // Width fills the upper half and height the lower, so 800 by 600 and 600 by 800 give different
    // keys.
    frameKey.add(static_cast<std::uint64_t>(pixelWidth) << 32 | static_cast<std::uint32_t>(pixelHeight));
    frameKey.add(static_cast<std::uint64_t>(background));
    Hasher hash;
    hash.add(tree);
    hash.add(frameKey.value);
    if (m_lastSignature == hash.value && m_frame && !m_scalingPending && !m_laidRasters)
        return false;
    Rectangle const visible(0, 0, pixelWidth, pixelHeight);
    if (keepsPrefix)
        m_prefix.plan(frameKey.value, drawsPlainly);
    else
        m_prefix.drop();
    // Comes after the prefix's plan, as the walk looks for the object where the suffix starts.
    planOccluders(root, view, visible);
    // Read only now, because planOccluders may still turn a reuse into a whole drawing.
    bool const reuses = m_prefix.use() == KeptPrefix::Use::Reuse;
    // A frame someone still holds stays as it was: the next one goes into a new buffer.
    if (!m_frame || m_frame.use_count() > 1 || m_frame->width() != pixelWidth
        || m_frame->height() != pixelHeight) {
        auto created
            = BitmapData::create(pixelWidth, pixelHeight, { .transparent = false, .fillColor = background });
        if (!created) {
            m_prefix.drop();
            return false;
        }
        m_frame = std::move(created.value());
        if (reuses)
            m_prefix.layKept(*m_frame);
    } else if (reuses) {
        m_prefix.layKept(*m_frame);
    } else if (m_cachesShapes) {
        // Instead of filling the whole buffer first, prepareFrame lays the background line by line
        // just before something draws there, and can leave out what an opaque drawing will cover.
        // A drawing that goes straight to the frame must therefore call prepareFrame first.
        m_background.start(*m_frame, background | 0xFF000000);
        m_laysBackground = true;
    } else {
        m_frame->fillRect(m_frame->rect(), background | 0xFF000000);
    }
    BitmapSurface surface(*m_frame, BitmapSurface::Use::Draw);
    cairo_t* cr = cairo_create(surface.surface());
    m_frameSurface = surface.surface();
    ++m_frameNumber;
    m_scaledThisFrame = 0;
    m_readiesAhead.reset();
    m_scalingPending = false;
    m_laidRasters = false;
    m_drawnContent = 0;
    m_drawnPixels = 0;
    // Drawings skipped with the prefix do not note their places in this frame. Without the kept
    // places they would count as not seen before, and the next frame could not tell that they
    // moved.
    if (reuses)
        m_shapePlaces = m_prefix.shapePlaces();
    Pass pass {
        .cr = cr, .smoothing = false, .isMask = false, .usesScaledBitmaps = true, .visible = visible
    };
    drawNode(pass, root, root.matrix().then(view), 1, false);
    // passOccluder moves this on as the walk goes. A shorter count would mean that something was
    // left out for an opaque rectangle that was then not drawn.
    assert(m_nextOccluder == m_occluders.size() && "every occluder found was drawn");
    cairo_destroy(cr);
    if (m_laysBackground)
        m_background.finish();
    m_laysBackground = false;
    m_frameSurface = nullptr;
    dropUnusedScaledBitmaps();
    dropUnusedShapes();
    std::erase_if(m_nearbyBitmaps, [this](auto const& entry) { return !isInUse(entry.second); });
    // Stored only after drawing, so a frame whose buffer could not be made is tried again.
    m_lastSignature = hash.value;
    return true;
}

void Renderer::planOccluders(DisplayObject const& root, Matrix const& view, Rectangle const& visible)
{
    m_occluders.clear();
    m_nextOccluder = 0;
    // Starts with the same matrix and alpha as the drawing walk, so that both see every object in
    // the same place.
    if (m_cachesShapes)
        findOccluders(root, root.matrix().then(view), 1, visible);
    if (m_prefix.use() == KeptPrefix::Use::Draw)
        return;
    // Not set when the walk did not come to the suffix's first object, for instance because it
    // lies under a mask that needs a group. The frame is then drawn whole.
    auto const inPrefix = m_prefix.occludersInPrefix();
    if (!inPrefix) {
        m_prefix.declineThisFrame();
        return;
    }
    if (m_prefix.use() != KeptPrefix::Use::Reuse)
        return;
    // The prefix is not drawn: the occluders in it hide nothing of what follows. What occluders
    // after it left out of it when it was kept must lie under occluders still to come.
    m_nextOccluder = *inPrefix;
    std::vector<PixelRect> covers;
    for (std::size_t i = *inPrefix; i < m_occluders.size(); ++i)
        covers.push_back(m_occluders[i].inside);
    // The prefix's own occluders stay passed over even then, so they hide nothing in this frame.
    // That costs some drawing but changes no pixel.
    if (!m_prefix.holesLieUnder(covers))
        m_prefix.forgetKept();
}

// Adds up what drawing has cost so far in the frame, which prefixEnds weighs against copying a
// whole frame. Drawings that overlap count their shared pixels again, so the sum can exceed the
// frame's area.
void Renderer::countDrawn(Pass const& pass, Rectangle const& box, PixelRect const& hidden)
{
    ++m_drawnContent;
    m_drawnPixels += area(touchedPixels(pass, box)) - area(hidden);
}

void Renderer::noteHidden(PixelRect const& hidden)
{
    if (hidden.width <= 0 || !m_prefix.isKeeping())
        return;
    // Left out under an occluder of the prefix, it is covered in the kept pixels too.
    std::size_t const inPrefix = m_prefix.occludersInPrefix().value_or(0);
    // Starts at the next occluder to come, as those already passed were drawn earlier and cannot
    // be what hides this part.
    for (std::size_t i = m_nextOccluder; i < inPrefix; ++i) {
        if (m_occluders[i].inside.contains(hidden))
            return;
    }
    m_prefix.addHole(hidden);
}

// Runs when the walk comes to the first object after the prefix and before that object draws, so
// the frame holds just the prefix. With fewer drawings than s_smallestKeptPrefix, a frame of 400
// by 300, which is 120,000 pixels, needs at least 180,000 drawn pixels to be kept.
void Renderer::prefixEnds(Pass const& pass)
{
    if (m_prefix.use() != KeptPrefix::Use::Keep)
        return;
    // Never kept: a prefix drawn in a group, with stand-ins (pictures left to scale, drawings
    // laid at whole pixels), or too little to be worth a copy.
    if (cairo_get_group_target(pass.cr) != m_frameSurface || m_scalingPending || m_laidRasters
        || (m_drawnContent < s_smallestKeptPrefix && m_drawnPixels < area(m_frame->rect()) * 3 / 2))
        return;
    // Makes Cairo finish what it still holds back, so that the copy of the buffer has everything
    // drawn so far.
    cairo_surface_flush(m_frameSurface);
    m_prefix.keep(*m_frame, m_laysBackground ? &m_background : nullptr, m_shapePlaces);
    // What the prefix used so far this frame stays while its pixels stand in for it.
    for (auto& [key, scaled] : m_scaledBitmaps) {
        // Read after the pixels are kept, as the generation is 0 while nothing is.
        if (scaled.lastFrame == m_frameNumber)
            scaled.keptBy = m_prefix.generation();
    }
    for (auto& [key, nearby] : m_nearbyBitmaps) {
        if (nearby.lastFrame == m_frameNumber)
            nearby.keptBy = m_prefix.generation();
    }
}

// Draws an object with its mask and erasing, going through groups only when it must. With isRoot
// set, the object's own visibility, alpha, mask and blend mode are passed over; this serves
// captures, masks and turned objects, whose caller deals with these. In a mask pass hidden and
// transparent objects count too, since only their coverage matters.
void Renderer::drawNode(
    Pass& pass, DisplayObject const& object, Matrix const& matrix, double alpha, bool isRoot)
{
    if (!isRoot) {
        if ((!object.isVisible() && !pass.isMask) || (object.isMask() && !pass.isMask))
            return;
        alpha *= object.alpha();
        if (alpha <= 0 && !pass.isMask)
            return;
    }
    // Stops before Cairo is given a matrix it cannot invert, and leaves out the children as well,
    // whose matrices would be singular too.
    if (!isInvertible(matrix))
        return;
    bool erases = !isRoot && object.blendMode() == BlendMode::Erase;
    auto const& mask = isRoot || pass.isMask ? nullptr : object.mask();
    if (!erases && !mask) {
        drawContent(pass, object, matrix, alpha);
        return;
    }
    cairo_t* cr = pass.cr;
    // Both ways below draw only inside the object's box.
    if (!reaches(pass.visible, object.localBounds(), matrix))
        return;
    // The plain clip narrows the pass that is shared with the siblings, so the box is put back
    // once this object is drawn.
    Rectangle const visible = pass.visible;
    if (!erases && clipToPlainMask(pass, object, matrix)) {
        drawContent(pass, object, matrix, alpha);
        cairo_restore(cr);
        pass.visible = visible;
        return;
    }
    // Must come before the group is pushed: inside a group prepareFrame does nothing, yet the
    // finished group is laid on the frame and needs the background under it.
    prepareFrame(pass, matrix.transformBounds(object.localBounds()));
    cairo_save(cr);
    clipToBounds(cr, object.localBounds(), matrix);
    // Nothing outside the mask shows: the groups need no more room than it covers (a long
    // scrolled list would otherwise take a group of its whole visible length).
    if (mask)
        clipToBounds(cr, mask->localBounds(), maskMatrixOf(object, matrix));
    cairo_push_group(cr);
    drawContent(pass, object, matrix, alpha);
    cairo_pattern_t* coverage = nullptr;
    if (mask) {
        // A popped group's pattern takes the transform current at its push: push in device
        // space, where the coverage is used (drawing the content left a child's transform).
        cairo_identity_matrix(cr);
        cairo_push_group(cr);
        drawMask(pass, object, matrix);
        coverage = cairo_pop_group(cr);
    }
    // The mask's group was pushed inside the content's and so is popped first; what is popped here
    // is the content, ready to be painted through the coverage.
    cairo_pop_group_to_source(cr);
    cairo_identity_matrix(cr);
    // DEST_OUT takes away from the target as much as the content's alpha and uses none of its
    // colour; with a mask as well, only where the mask covers.
    cairo_set_operator(cr, erases ? CAIRO_OPERATOR_DEST_OUT : CAIRO_OPERATOR_OVER);
    if (coverage) {
        cairo_mask(cr, coverage);
        cairo_pattern_destroy(coverage);
    } else {
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

// On true the context holds one more saved state with the clip in it, and pass.visible is narrowed
// to match; the caller has to undo both. On false neither has been touched, and the caller goes on
// with groups.
bool Renderer::clipToPlainMask(Pass& pass, DisplayObject const& owner, Matrix const& ownerMatrix)
{
    DisplayObject const& mask = *owner.mask();
    auto rectangle = plainRectangle(mask);
    Matrix maskMatrix = maskMatrixOf(owner, ownerMatrix);
    // A rotated rectangle is no longer aligned with the pixels, so its bounding box would let
    // through content outside the mask.
    if (!rectangle || mask.isTurnedInSpace() || maskMatrix.b != 0 || maskMatrix.c != 0)
        return false;
    cairo_save(pass.cr);
    Rectangle box = maskMatrix.transformBounds(*rectangle);
    cairo_identity_matrix(pass.cr);
    cairo_rectangle(pass.cr, box.x, box.y, box.width, box.height);
    cairo_clip(pass.cr);
    pass.visible = pass.visible.intersection(box);
    return true;
}

// The mask sits where its own parents put it; this maps it into the owner's drawing.
Matrix Renderer::maskMatrixOf(DisplayObject const& owner, Matrix const& ownerMatrix)
{
    return maskInOwner(owner).then(ownerMatrix);
}

void Renderer::drawMask(Pass& pass, DisplayObject const& owner, Matrix const& ownerMatrix)
{
    DisplayObject const& mask = *owner.mask();
    Matrix maskMatrix = maskMatrixOf(owner, ownerMatrix);
    // The mask pass stays clear of the scaled copies, shape rasters, occluders and kept prefix,
    // which belong to what is drawn on the frame itself.
    Pass maskPass { .cr = pass.cr,
        .smoothing = pass.smoothing,
        .isMask = true,
        .usesScaledBitmaps = false,
        .visible = pass.visible };
    drawNode(maskPass, mask, maskMatrix, 1, true);
}

// Lays a moving solid drawing from a ready raster, shared by all drawings with the same commands
// and scale. False means that nothing was drawn and the caller must paint it. A raster fits one
// scale at full opacity, so rotated, mirrored and translucent drawings are turned away at once.
bool Renderer::drawCachedShape(Pass& pass, DisplayObject const& object, Graphics const& graphics,
    Matrix const& m, double alpha, double reach)
{
    if (!m_cachesShapes || !pass.usesScaledBitmaps || pass.isMask || alpha < 1 || m.b != 0 || m.c != 0
        || m.a <= 0 || m.d <= 0 || !m_frame)
        return false;
    // Only a moving drawing (a list scrolling) goes to whole pixels; one standing still draws
    // exactly where it stands.
    Point const place { m.tx, m.ty };
    // Noted even when the drawing is then painted the usual way, as the next frame compares
    // against it. A drawing at y 100 in the last frame and 92.5 in this one has moved and is laid
    // at 93.
    m_shapePlaces.emplace(&object, place);
    auto before = m_lastShapePlaces.find(&object);
    if (before == m_lastShapePlaces.end() || (before->second.x == place.x && before->second.y == place.y))
        return false;
    auto fingerprint = solidFingerprint(graphics);
    if (!fingerprint)
        return false;
    // The raster is made for one scale, so the same drawing at another scale needs an entry of its
    // own.
    fingerprint->insert(fingerprint->end(), { m.a, m.d });
    Hasher hash;
    hash.add(*fingerprint);
    // Different drawings may share a hash, so the full numbers are compared as well. The first one
    // keeps the entry, and the other is painted directly.
    auto [found, isNew] = m_shapes.try_emplace(hash.value);
    CachedShape& shape = found->second;
    if (isNew)
        shape.fingerprint = std::move(*fingerprint);
    else if (shape.fingerprint != *fingerprint)
        return false;
    bool const seenBefore = !isNew;
    shape.lastFrame = m_frameNumber;
    // The first sight only notes the drawing; the raster is made at the second, so one that
    // changes every frame does not pay for a raster used once. A refused raster is remembered too,
    // and not tried again while its entry lives.
    if (!shape.raster && seenBefore && !shape.tooLarge) {
        std::int64_t const frameArea = static_cast<std::int64_t>(m_frame->width()) * m_frame->height();
        // One raster may take up to the frame's area and all of them together twice that. In a
        // frame of 120,000 pixels with 200,000 already held, only 40,000 are left for the next.
        shape.raster = ShapeRaster::rasterize(
            graphics, m.a, m.d, reach, std::min(frameArea, 2 * frameArea - m_shapePixels));
        shape.tooLarge = !shape.raster;
        m_shapePixels += shape.raster ? shape.raster->pixelCount() : 0;
    }
    return shape.raster
        && layRaster(
            pass, *shape.raster, static_cast<int>(std::lround(m.tx)), static_cast<int>(std::lround(m.ty)));
}

// Writes the raster's pixels straight into the frame's buffer, past Cairo. That works only while
// the context draws on the frame itself: in a group the pixels would land under the group instead
// of in it.
bool Renderer::layRaster(Pass& pass, ShapeRaster const& raster, int x, int y)
{
    cairo_t* cr = pass.cr;
    cairo_surface_t* target = cairo_get_target(cr);
    if (target != m_frameSurface || cairo_get_group_target(cr) != target)
        return false;
    PixelRect const box = raster.box();
    PixelRect const placed { x + box.x, y + box.y, box.width, box.height };
    Rectangle const& visible = pass.visible;
    // The clip's whole pixels, and those it covers at all: the runs go straight onto the frame
    // when no pixel they touch is cut by a soft clip edge (there, clipping the fill and the
    // stroke one by one blends otherwise than clipping their pixels once).
    PixelRect const frame { 0, 0, m_frame->width(), m_frame->height() };
    auto pixels = [&](double left, double top, double right, double bottom) {
        return frame.intersection({ static_cast<int>(left), static_cast<int>(top),
            static_cast<int>(right - left), static_cast<int>(bottom - top) });
    };
    // The two boxes differ where a soft clip edge cuts the drawing. With a clip that starts at y
    // 10.5, whole begins at row 11 and touched at row 10: a drawing that crosses row 10 is
    // refused, while one on rows 20 to 40 gives the same box twice.
    PixelRect const whole = placed.intersection(pixels(std::ceil(visible.x), std::ceil(visible.y),
        std::floor(visible.right()), std::floor(visible.bottom())));
    PixelRect const touched = placed.intersection(pixels(std::floor(visible.x), std::floor(visible.y),
        std::ceil(visible.right()), std::ceil(visible.bottom())));
    if (whole != touched)
        return false;
    if (whole.width > 0) {
        // Cairo has to finish its own drawing before the buffer is written to directly, and is
        // told below which pixels changed.
        cairo_surface_flush(target);
        m_laidRasters = true;
        if (m_laysBackground) {
            for (int line = whole.y; line < whole.y + whole.height; ++line) {
                // Rows of the raster count from its own top. Moved to frame coordinates, the
                // opaque span tells the background which pixels the raster will cover itself.
                auto const [from, to] = raster.opaqueSpan(line - placed.y);
                m_background.prepareLine(
                    line, whole.x, whole.x + whole.width, placed.x + from, placed.x + to);
            }
        }
        raster.blit(m_frame->data(), m_frame->width(), whole, x, y);
        cairo_surface_mark_dirty_rectangle(target, whole.x, whole.y, whole.width, whole.height);
    }
    // True also when the drawing lies wholly outside the visible box: nothing is left to draw, so
    // the caller need not paint it.
    return true;
}

// Lays the background under the pixels that a coming drawing may touch, when it is laid bit by
// bit. `covered` is the part the drawing fills opaquely, or empty when there is none; it only
// saves work.
void Renderer::prepareFrame(Pass const& pass, Rectangle const& box, PixelRect const& covered)
{
    if (!m_laysBackground || cairo_get_group_target(pass.cr) != m_frameSurface)
        return;
    // Goes a pixel further than the margin used to find what a drawing touches, and not past the
    // visible box, where the clip stops drawing anyway.
    Rectangle const touched = widened(box, s_edgeReach + 1).intersection(pass.visible);
    if (touched.isEmpty())
        return;
    int const left = static_cast<int>(std::floor(touched.x));
    int const top = static_cast<int>(std::floor(touched.y));
    PixelRect const pixels { left, top, static_cast<int>(std::ceil(touched.right())) - left,
        static_cast<int>(std::ceil(touched.bottom())) - top };
    // The lines are written directly into the buffer, so Cairo is flushed before and told of the
    // change after.
    cairo_surface_flush(m_frameSurface);
    for (int line = pixels.y; line < pixels.y + pixels.height; ++line) {
        // Only lines that the opaque part crosses have a span to leave out; the others are given
        // an empty one, from 0 to 0.
        bool const isCovered = line >= covered.y && line < covered.y + covered.height;
        m_background.prepareLine(line, pixels.x, pixels.x + pixels.width, isCovered ? covered.x : 0,
            isCovered ? covered.x + covered.width : 0);
    }
    cairo_surface_mark_dirty_rectangle(m_frameSurface, pixels.x, pixels.y, pixels.width, pixels.height);
}

void Renderer::drawGraphics(Pass& pass, Graphics const& graphics, Matrix const& matrix, double alpha,
    Rectangle const& box, PixelRect const& hidden)
{
    cairo_t* cr = pass.cr;
    // In a mask pass nothing counts as covered, since a mask does not draw on the frame.
    PixelRect const covered
        = pass.isMask ? PixelRect {} : opaqueInside(graphics, matrix, alpha, pass.visible);
    if (hidden.width == 0) {
        prepareFrame(pass, box, covered);
        setMatrix(cr, matrix);
        GraphicsPainter::paint(cr, graphics, { .alpha = alpha, .isMask = pass.isMask });
        return;
    }
    // Drawn around what an opaque rectangle drawn later covers: each band alone, cut at whole
    // pixels, which leaves every pixel in it as drawing the whole would.
    Rectangle const visible = pass.visible;
    for (PixelRect const& band : around(touchedPixels(pass, box), hidden)) {
        Rectangle const cut(band.x, band.y, band.width, band.height);
        // Narrowed to the band so that prepareFrame lays the background for this band alone; the
        // whole box is put back after the loop.
        pass.visible = visible.intersection(cut);
        if (pass.visible.isEmpty())
            continue;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, cut.x, cut.y, cut.width, cut.height);
        cairo_clip(cr);
        prepareFrame(pass, box, covered);
        setMatrix(cr, matrix);
        GraphicsPainter::paint(cr, graphics, { .alpha = alpha, .isMask = pass.isMask });
        cairo_restore(cr);
    }
    pass.visible = visible;
}

// Collects, in drawing order, the large rectangles that will cover what lies beneath them. Its
// early returns follow those of drawNode: an object counted here but not drawn would leave a gap
// where earlier content was cut out for it.
void Renderer::findOccluders(
    DisplayObject const& object, Matrix const& matrix, double alpha, Rectangle const& visible)
{
    if (!object.isVisible() || object.isMask() || object.blendMode() == BlendMode::Erase)
        return;
    alpha *= object.alpha();
    if (alpha <= 0 || !isInvertible(matrix))
        return;
    Rectangle clip = visible;
    if (object.mask()) {
        // Only a rectangle clips; any other mask draws its object in a group.
        auto rectangle = plainRectangle(*object.mask());
        Matrix const maskMatrix = maskMatrixOf(object, matrix);
        if (!rectangle || object.mask()->isTurnedInSpace() || maskMatrix.b != 0 || maskMatrix.c != 0)
            return;
        clip = clip.intersection(maskMatrix.transformBounds(*rectangle));
    }
    if (Graphics const* graphics = graphicsOf(object)) {
        // Less a pixel all round: one laid at the nearest whole pixel still covers it.
        PixelRect const inside = opaqueInside(*graphics, matrix, alpha, clip);
        // An inside of 100 by 50 at (0,0) becomes 98 by 48 at (1,1). An empty one gets a negative
        // width and drops out in the test below.
        PixelRect const sure { inside.x + 1, inside.y + 1, inside.width - 2, inside.height - 2 };
        if (sure.width > 0 && sure.height > 0 && area(sure) >= s_smallestOccluder)
            m_occluders.push_back({ &object, sure });
    }
    if (auto* container = dynamic_cast<DisplayObjectContainer const*>(&object)) {
        for (auto const& child : container->children()) {
            // Noted before the child itself is searched, so the count holds just the occluders
            // that draw ahead of the suffix. It also comes before the test for turned children, as
            // the suffix may start at one.
            if (child.get() == m_prefix.suffixStart())
                m_prefix.setOccludersInPrefix(m_occluders.size());
            // A turned child is drawn through a buffer of its own and ends up at a slant, so
            // neither it nor its children can serve as upright opaque boxes.
            if (!child->isTurnedInSpace())
                findOccluders(*child, child->matrix().then(matrix), alpha, clip);
        }
    }
}

// Occluders up to and including this object can no longer hide anything still to be drawn. The
// search starts at the next one due, which works because both walks keep the same order; an object
// that is no occluder changes nothing.
void Renderer::passOccluder(DisplayObject const& object)
{
    for (std::size_t i = m_nextOccluder; i < m_occluders.size(); ++i) {
        if (m_occluders[i].object == &object) {
            m_nextOccluder = i + 1;
            return;
        }
    }
}

PixelRect Renderer::touchedPixels(Pass const& pass, Rectangle const& box)
{
    return pixelsAround(widened(box, s_edgeReach)).intersection(pixelsAround(pass.visible));
}

// Finds the part of a box that a later opaque rectangle will cover, or an empty one when there is
// nothing worth cutting out. In a mask, or in a group, the occluders on the frame do not apply.
PixelRect Renderer::hiddenPart(Pass const& pass, Rectangle const& box) const
{
    if (pass.isMask || m_nextOccluder >= m_occluders.size()
        || cairo_get_group_target(pass.cr) != m_frameSurface)
        return {};
    PixelRect const touched = touchedPixels(pass, box);
    // Just one overlap is taken, the largest, and not their union, because the bands go around a
    // single hole. Content touching 10,000 pixels is cut only when at least 2,500 of them are
    // hidden.
    PixelRect largest;
    for (std::size_t i = m_nextOccluder; i < m_occluders.size(); ++i) {
        PixelRect const part = touched.intersection(m_occluders[i].inside);
        if (area(part) > area(largest))
            largest = part;
    }
    // Worth cutting out only when it is a good part of what the content covers.
    return area(largest) * 4 >= area(touched) ? largest : PixelRect {};
}

void Renderer::dropUnusedShapes()
{
    // The places of this frame become those the next one compares against, and the older ones are
    // cleared to be filled anew.
    m_lastShapePlaces.swap(m_shapePlaces);
    m_shapePlaces.clear();
    for (auto it = m_shapes.begin(); it != m_shapes.end();) {
        if (it->second.lastFrame == m_frameNumber) {
            ++it;
            continue;
        }
        // Given back to the running total, from which drawCachedShape works out how large the next
        // raster may be.
        m_shapePixels -= it->second.raster ? it->second.raster->pixelCount() : 0;
        it = m_shapes.erase(it);
    }
}

void Renderer::drawBitmapContent(
    Pass& pass, std::shared_ptr<BitmapData> const& bitmap, Matrix const& m, bool smoothing, double alpha)
{
    bool const keepsCopy = pass.usesScaledBitmaps && !pass.isMask && keepsScaled(*bitmap, m);
    Rectangle const local(0, 0, bitmap->width(), bitmap->height());
    if (!reaches(pass.visible, local, m)) {
        // Near the visible part (a row made ahead of the scrolling): its scaled copy is made
        // before it scrolls in.
        Rectangle const nearby = widened(pass.visible, std::max(pass.visible.width, pass.visible.height) / 2);
        // Near means within half the longer side of the visible box: with 400 by 800 visible,
        // pictures up to 400 pixels outside it are readied.
        if (keepsCopy && reaches(nearby, local, m))
            readyAhead(bitmap, m, smoothing);
        return;
    }
    countDrawn(pass, m.transformBounds(local));
    // Comes before either way of drawing, as a copy laid on the frame needs its background as much
    // as a picture drawn directly.
    prepareFrame(pass, m.transformBounds(local));
    if (keepsCopy && drawScaledBitmap(pass.cr, bitmap, m, smoothing, alpha))
        return;
    cairo_save(pass.cr);
    setMatrix(pass.cr, m);
    paintBitmap(pass.cr, *bitmap, smoothing, pass.isMask ? 1 : alpha);
    cairo_restore(pass.cr);
}

// Draws an object's own content and then its children, and steps along the kept prefix on the way.
// With children A, B and C and the boundary at B, a reused prefix skips the object's own content
// and A, then goes on with B and C. An object off the prefix's path has no boundary and draws in
// full.
void Renderer::drawContent(Pass& pass, DisplayObject const& object, Matrix const& matrix, double alpha)
{
    // On the kept prefix's path, what comes before its boundary child is in the kept pixels.
    DisplayObject const* boundary
        = pass.usesScaledBitmaps && !pass.isMask ? m_prefix.boundaryIn(object) : nullptr;
    bool const skipsPrefix = boundary && m_prefix.use() == KeptPrefix::Use::Reuse;
    if (!skipsPrefix)
        drawOwnContent(pass, object, matrix, alpha);
    auto* container = dynamic_cast<DisplayObjectContainer const*>(&object);
    if (!container)
        return;
    for (auto const& child : container->children()) {
        if (child.get() == boundary) {
            // Cleared so that the children after this one draw. When the suffix does not start
            // here but deeper down, the boundary child finds the next boundary among its own
            // children.
            boundary = nullptr;
            if (m_prefix.passBoundary())
                prefixEnds(pass);
        } else if (boundary && skipsPrefix) {
            continue;
        }
        if (child->isTurnedInSpace())
            drawTurned(pass, *child, matrix, alpha);
        else
            drawNode(pass, *child, child->matrix().then(matrix), alpha, false);
    }
}

void Renderer::drawOwnContent(Pass& pass, DisplayObject const& object, Matrix const& matrix, double alpha)
{
    cairo_t* cr = pass.cr;
    if (Graphics const* graphics = graphicsOf(object); graphics && !graphics->isEmpty()) {
        // Must come before hiddenPart is asked: an occluder still listed as to come would hide
        // itself and not be drawn.
        passOccluder(object);
        double const reach = strokeOvershoot(*graphics);
        Rectangle const box = matrix.transformBounds(widened(graphics->bounds(), reach));
        PixelRect const hidden = hiddenPart(pass, box);
        if ((pass.isMask || !drawsNothing(*graphics))
            && reaches(pass.visible, graphics->bounds(), matrix, reach)) {
            noteHidden(hidden);
            // When all that it touches is hidden, nothing is drawn or counted, though the part
            // left out has been noted for the kept prefix.
            if (hidden != touchedPixels(pass, box)) {
                countDrawn(pass, box, hidden);
                // The raster comes first; painting the commands, cut around the hidden part, is
                // the way for everything it turns away.
                if (!drawCachedShape(pass, object, *graphics, matrix, alpha, reach))
                    drawGraphics(pass, *graphics, matrix, alpha, box, hidden);
            }
        }
    } else if (auto* bitmap = dynamic_cast<Bitmap const*>(&object); bitmap && bitmap->bitmapData()) {
        drawBitmapContent(pass, bitmap->bitmapData(), matrix, bitmap->smoothing() || pass.smoothing, alpha);
    } else if (auto* field = dynamic_cast<TextField const*>(&object)) {
        Rectangle const box = matrix.transformBounds(field->contentBounds());
        if (!reaches(pass.visible, field->contentBounds(), matrix))
            return;
        // Text is not cut into bands: it is left out when wholly hidden and otherwise drawn whole.
        if (PixelRect const hidden = hiddenPart(pass, box); hidden == touchedPixels(pass, box)) {
            noteHidden(hidden);
            return;
        }
        countDrawn(pass, box);
        prepareFrame(pass, box);
        setMatrix(cr, matrix);
        if (pass.isMask) {
            // As a mask a text field covers its whole box, not just its letters.
            cairo_rectangle(cr, field->autoSizeOffset(), 0, field->fieldWidth(), field->fieldHeight());
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_fill(cr);
        } else {
            m_textPainter.paint(cr, *field, alpha);
        }
    }
}

// An object turned in space is drawn flat into a buffer of its bounds, and the buffer is then
// mapped pixel by pixel (bilinear) through the plane's projection. Its own mask and blend
// mode are not applied.
void Renderer::drawTurned(Pass& pass, DisplayObject const& object, Matrix const& parentMatrix, double alpha)
{
    if ((!object.isVisible() || object.isMask()) && !pass.isMask)
        return;
    alpha *= object.alpha();
    if (alpha <= 0 && !pass.isMask)
        return;
    auto plane = object.planeInParent();
    Rectangle const& bounds = object.localBounds();
    if (!plane || bounds.isEmpty())
        return;
    Homography toDevice = plane->then(parentMatrix);
    // A plane seen exactly edge on has no inverse and nothing to show.
    auto fromDevice = toDevice.inverted();
    if (!fromDevice)
        return;

    // Where the four corners land; a plane reaching behind the viewer is not drawn.
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (Point corner : { bounds.topLeft(), Point { bounds.right(), bounds.y }, bounds.bottomRight(),
             Point { bounds.x, bounds.bottom() } }) {
        auto seen = toDevice.transformPoint(corner);
        if (!seen)
            return;
        left = std::min(left, seen->x);
        top = std::min(top, seen->y);
        right = std::max(right, seen->x);
        bottom = std::max(bottom, seen->y);
    }
    double clipLeft, clipTop, clipRight, clipBottom;
    cairo_save(pass.cr);
    cairo_identity_matrix(pass.cr);
    // Asked for under the identity matrix, so the limits come in device pixels. They hold the
    // buffer to the part that can show, however large the turned plane lands.
    cairo_clip_extents(pass.cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    cairo_restore(pass.cr);
    int boxLeft = static_cast<int>(std::floor(std::max(left, clipLeft)));
    int boxTop = static_cast<int>(std::floor(std::max(top, clipTop)));
    int boxRight = static_cast<int>(std::ceil(std::min(right, clipRight)));
    int boxBottom = static_cast<int>(std::ceil(std::min(bottom, clipBottom)));
    if (boxRight <= boxLeft || boxBottom <= boxTop)
        return;

    // The root of the determinant is the parents' average scale: a parent scale of 2 with an
    // object scale of 1.5 gives 3 buffer pixels to a local unit. The range of 0.25 to 4 keeps the
    // buffer from growing or shrinking without end.
    double determinant = std::abs(parentMatrix.a * parentMatrix.d - parentMatrix.b * parentMatrix.c);
    double resolution = std::clamp(
        std::sqrt(determinant) * std::max(std::abs(object.scaleX()), std::abs(object.scaleY())), 0.25, 4.0);
    auto flat = BitmapData::create(std::ceil(bounds.width * resolution) + 1,
        std::ceil(bounds.height * resolution) + 1, { .transparent = true, .fillColor = 0 });
    auto seen
        = BitmapData::create(boxRight - boxLeft, boxBottom - boxTop, { .transparent = true, .fillColor = 0 });
    if (!flat || !seen)
        return;
    {
        BitmapSurface surface(*flat.value(), BitmapSurface::Use::Draw);
        cairo_t* cr = cairo_create(surface.surface());
        Pass flatPass { .cr = cr,
            .smoothing = pass.smoothing,
            .isMask = pass.isMask,
            .usesScaledBitmaps = false,
            .visible = Rectangle(0, 0, flat.value()->width(), flat.value()->height()) };
        // Drawn as a root with alpha 1, since visibility and alpha have been dealt with above; the
        // alpha is applied once, when the finished picture is laid.
        drawNode(flatPass, object,
            Matrix(resolution, 0, 0, resolution, -bounds.x * resolution, -bounds.y * resolution), 1, true);
        cairo_destroy(cr);
    }

    BitmapData const& source = *flat.value();
    BitmapData& target = *seen.value();
    // Outside the buffer everything is transparent, so the mixing below softens the outer edges
    // instead of repeating the border pixels.
    auto sample = [&source](int x, int y) -> std::uint32_t {
        if (x < 0 || y < 0 || x >= source.width() || y >= source.height())
            return 0;
        return source.data()[static_cast<std::size_t>(y) * source.width() + x];
    };
    for (int row = 0; row < target.height(); ++row) {
        for (int column = 0; column < target.width(); ++column) {
            // Goes backwards from each target pixel's centre to the plane, which leaves no gaps
            // between pixels. Points with no place on the plane stay transparent.
            auto local = fromDevice->transformPoint({ boxLeft + column + 0.5, boxTop + row + 0.5 });
            if (!local)
                continue;
            // Taking off a half turns a position into an index counted from pixel centres: 3.5
            // buffer pixels from the edge is the centre of pixel 3, so u is 3 and that pixel is
            // taken unmixed.
            double u = (local->x - bounds.x) * resolution - 0.5;
            double v = (local->y - bounds.y) * resolution - 0.5;
            if (u < -1 || v < -1 || u > source.width() || v > source.height())
                continue;
            int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
            double fu = u - u0, fv = v - v0;
            std::uint32_t p00 = sample(u0, v0), p10 = sample(u0 + 1, v0), p01 = sample(u0, v0 + 1),
                          p11 = sample(u0 + 1, v0 + 1);
            std::uint32_t mixed = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                auto channel = [shift](std::uint32_t p) { return static_cast<double>((p >> shift) & 0xFF); };
                // Mixes across first and then down: neighbours of 100 and 200 at fu 0.25 give 125.
                // The four bytes, alpha included, are mixed alike, which suits premultiplied
                // pixels.
                double value = (channel(p00) * (1 - fu) + channel(p10) * fu) * (1 - fv)
                    + (channel(p01) * (1 - fu) + channel(p11) * fu) * fv;
                mixed |= static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 255.0))) << shift;
            }
            target.data()[static_cast<std::size_t>(row) * target.width() + column] = mixed;
        }
    }
    target.touch();

    BitmapSurface picture(target);
    // The plane was drawn into a buffer of its own, so the frame's background is needed only here,
    // under the finished picture.
    prepareFrame(pass, Rectangle(boxLeft, boxTop, target.width(), target.height()));
    cairo_save(pass.cr);
    cairo_identity_matrix(pass.cr);
    cairo_set_source_surface(pass.cr, picture.surface(), boxLeft, boxTop);
    if (alpha >= 1 || pass.isMask)
        cairo_paint(pass.cr);
    else
        cairo_paint_with_alpha(pass.cr, alpha);
    cairo_restore(pass.cr);
}

// Runs `content` on a fresh context over the target, with clip and visible box set to match. The
// pass does not use scaled copies, which keeps one-off drawings out of the frame's caches and its
// kept prefix.
void Renderer::drawInto(
    BitmapData& target, DrawOptions const& options, std::function<void(Pass&, double)> const& content)
{
    // An opaque buffer has no alpha to erase.
    if (options.blendMode == BlendMode::Erase && !target.isTransparent())
        return;
    BitmapSurface surface(target, BitmapSurface::Use::Draw);
    cairo_t* cr = cairo_create(surface.surface());
    if (options.clipRect) {
        cairo_rectangle(
            cr, options.clipRect->x, options.clipRect->y, options.clipRect->width, options.clipRect->height);
        cairo_clip(cr);
    }
    Rectangle visible(0, 0, target.width(), target.height());
    if (options.clipRect)
        visible = visible.intersection(*options.clipRect);
    Pass pass { .cr = cr,
        .smoothing = options.smoothing,
        .isMask = false,
        .usesScaledBitmaps = false,
        .visible = visible };
    // Only the alpha multiplier is used here; drawTransformed sends every transform that does more
    // than that through a layer first.
    double alpha = options.colorTransform ? options.colorTransform->alphaMultiplier : 1;
    // The content is drawn normally into a group, and the finished group is then taken out of the
    // target: where its alpha is 0.5, half of what was there stays.
    if (options.blendMode == BlendMode::Erase) {
        cairo_push_group(cr);
        content(pass, alpha);
        cairo_pop_group_to_source(cr);
        cairo_identity_matrix(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        cairo_paint(cr);
    } else {
        content(pass, alpha);
    }
    cairo_destroy(cr);
}

void Renderer::drawTransformed(
    BitmapData& target, DrawOptions const& options, std::function<void(Pass&, double)> const& content)
{
    if (!options.colorTransform || isAlphaOnly(*options.colorTransform)) {
        drawInto(target, options, content);
        return;
    }
    // A full colour transform: draw alone, transform the pixels, then lay them on the target.
    auto layer = BitmapData::create(target.width(), target.height(), { .transparent = true, .fillColor = 0 });
    if (!layer)
        return;
    // Matrix, clip and smoothing are used up in drawing the layer, so the second draw passes on
    // only the blend mode.
    DrawOptions alone { .matrix = options.matrix,
        .colorTransform = std::nullopt,
        .blendMode = BlendMode::Normal,
        .clipRect = options.clipRect,
        .smoothing = options.smoothing };
    drawInto(*layer.value(), alone, content);
    BitmapData& pixels = *layer.value();
    std::uint32_t* data = pixels.data();
    // The buffer holds premultiplied colours while the transform works on straight ones: a red
    // stored as 128 under an alpha of 128 is a full 255 to the transform.
    for (int i = 0; i < pixels.width() * pixels.height(); ++i)
        data[i] = premultiply(transformed(unpremultiply(data[i]), *options.colorTransform));
    pixels.touch();
    // Carries no colour transform, so this call goes straight to drawInto and does not come back
    // here for another layer.
    draw(target, pixels,
        { .matrix = {},
            .colorTransform = std::nullopt,
            .blendMode = options.blendMode,
            .clipRect = std::nullopt,
            .smoothing = false });
}

void Renderer::draw(BitmapData& target, DisplayObject const& source, DrawOptions const& options)
{
    // Drawn as a root, so the object's own matrix, alpha, visibility and mask do not count;
    // options.matrix alone places it. The references caught here hold because the content runs
    // before this call returns.
    drawTransformed(target, options, [this, &source, &options](Pass& pass, double alpha) {
        drawNode(pass, source, options.matrix, alpha, true);
    });
}

void Renderer::draw(BitmapData& target, BitmapData const& source, DrawOptions const& options)
{
    if (&target == &source) {
        // Drawing a buffer onto itself reads a copy.
        auto copy = source.clone();
        draw(target, *copy, options);
        return;
    }
    drawTransformed(target, options, [&source, &options](Pass& pass, double alpha) {
        cairo_save(pass.cr);
        setMatrix(pass.cr, options.matrix);
        paintBitmap(pass.cr, source, options.smoothing, alpha);
        cairo_restore(pass.cr);
    });
}

Result<Renderer::Capture, BitmapError> Renderer::capture(DisplayObject const& object, double resolution)
{
    Rectangle bounds = object.localBounds();
    // The box is widened to whole pixels so that no edge is cut: bounds starting at 1.3 with a
    // resolution of 2 start at pixel 2.6, which becomes 2.
    double left = std::floor(bounds.x * resolution);
    double top = std::floor(bounds.y * resolution);
    double right = std::ceil(bounds.right() * resolution);
    double bottom = std::ceil(bounds.bottom() * resolution);
    auto created = BitmapData::create(right - left, bottom - top, { .transparent = true, .fillColor = 0 });
    if (!created)
        return fail(created.error());
    Matrix matrix(resolution, 0, 0, resolution, -left, -top);
    draw(*created.value(), object,
        { .matrix = matrix,
            .colorTransform = std::nullopt,
            .blendMode = BlendMode::Normal,
            .clipRect = std::nullopt,
            .smoothing = true });
    // The point is the bitmap's top left corner in the object's own units, so the caller can lay
    // the picture back where the object stood: pixel 2 at a resolution of 2 is 1.0.
    return Capture { std::move(created.value()), Point { left / resolution, top / resolution } };
}

// Cairo hands over the PNG in pieces, each of which is added to the vector behind `closure`.
static cairo_status_t appendBytes(void* closure, unsigned char const* data, unsigned int length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Gives an empty vector when the writing fails, dropping the bytes that were already collected.
std::vector<std::uint8_t> Renderer::encodePng(BitmapData const& bitmap)
{
    std::vector<std::uint8_t> bytes;
    BitmapSurface surface(bitmap);
    if (cairo_surface_write_to_png_stream(surface.surface(), appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        return {};
    return bytes;
}

std::vector<std::uint8_t> Renderer::framePng() const
{
    // Empty as well while no frame has been drawn yet.
    return m_frame ? encodePng(*m_frame) : std::vector<std::uint8_t> {};
}

std::vector<std::uint8_t> Renderer::png(DisplayObject const& object, double resolution)
{
    auto captured = capture(object, resolution);
    return captured ? encodePng(*captured.value().bitmap) : std::vector<std::uint8_t> {};
}

}
