/*
 * Draws made-up pictures for listings and news with cairo and returns them as JPEG bytes. The
 * public methods derive a seed from the ids, pick a size and kind, and hand both to draw, which
 * runs one scene function and converts the pixels for the encoder. Scenes paint back to front, so
 * the order of the steps decides what covers what. Most measures are fractions of width and
 * height, so a scene fits each size. One SeedRandom goes by reference through a whole scene, so
 * adding or moving a random draw can change what comes after it.
 */
#include "tools/listing-service/PictureMaker.h"

#include "platform/io/ImageCodec.h"
#include "tools/listing-service/SeedRandom.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace listing {

namespace {

    constexpr int jpegQuality = 85;

    // Channels run from 0 to 1, as cairo takes them.
    struct Colour {
        double r, g, b;
    };

    // Hue is in degrees and must not be negative; 360 wraps to 0. The hue picks one of six
    // sectors, where one channel is full, one partial and one zero, and m then lifts all three.
    // Hue 210, saturation 0.5, value 0.8 gives c 0.4, x 0.2 and m 0.4, so the result is 0.4, 0.6,
    // 0.8.
    Colour fromHsv(double hue, double saturation, double value)
    {
        double c = value * saturation;
        double h = std::fmod(hue, 360.0) / 60.0;
        double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
        Colour base = h < 1 ? Colour { c, x, 0 }
            : h < 2         ? Colour { x, c, 0 }
            : h < 3         ? Colour { 0, c, x }
            : h < 4         ? Colour { 0, x, c }
            : h < 5         ? Colour { x, 0, c }
                            : Colour { c, 0, x };
        double m = value - c;
        return { base.r + m, base.g + m, base.b + m };
    }

    // A factor below 1 darkens and one above 1 lightens. The clamp keeps light colours in range:
    // 0.95 times 1.08 would be 1.026 and becomes 1.
    Colour shade(Colour colour, double factor)
    {
        return { std::clamp(colour.r * factor, 0.0, 1.0), std::clamp(colour.g * factor, 0.0, 1.0),
            std::clamp(colour.b * factor, 0.0, 1.0) };
    }

    void setColour(cairo_t* cr, Colour colour) { cairo_set_source_rgb(cr, colour.r, colour.g, colour.b); }

    void fillRectangle(cairo_t* cr, double x, double y, double w, double h, Colour colour)
    {
        setColour(cr, colour);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    }

    void verticalGradient(cairo_t* cr, double x, double y, double w, double h, Colour top, Colour bottom)
    {
        // The gradient line runs from the top edge to the bottom edge of the rectangle, so both
        // end colours are reached exactly there.
        auto* pattern = cairo_pattern_create_linear(0, y, 0, y + h);
        cairo_pattern_add_color_stop_rgb(pattern, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(pattern, 1, bottom.r, bottom.g, bottom.b);
        cairo_set_source(cr, pattern);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
        // The context holds its own reference to the pattern, so this gives up only ours.
        cairo_pattern_destroy(pattern);
    }

    // Only builds the path; the caller fills or strokes it. The radius should be no more than half
    // the shorter side, or the corner arcs run into each other.
    void roundedRectangle(cairo_t* cr, double x, double y, double w, double h, double radius)
    {
        // Without a new sub-path, cairo would draw a line from the current point to the first arc.
        // The straight sides need no calls, since each arc is joined to the end of the one before.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
        cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
        cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
        cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    }

    // The x is the middle of the trunk and ground its foot. The crown reaches from 0.35 to 1.05 of
    // size above the ground, so it hides the top of the trunk, which ends at 0.5.
    void tree(cairo_t* cr, double x, double ground, double size, SeedRandom& random)
    {
        fillRectangle(cr, x - size * 0.06, ground - size * 0.5, size * 0.12, size * 0.5, { 0.4, 0.26, 0.13 });
        setColour(cr, fromHsv(random.real(90, 140), 0.6, random.real(0.35, 0.6)));
        cairo_arc(cr, x, ground - size * 0.7, size * 0.35, 0, 2 * M_PI);
        cairo_fill(cr);
    }

    void drawFacade(cairo_t* cr, SeedRandom& random, double w, double h)
    {
        bool isDusk = random.chance(0.25);
        Colour skyTop
            = isDusk ? fromHsv(random.real(260, 290), 0.5, 0.45) : fromHsv(random.real(195, 215), 0.55, 0.9);
        Colour skyBottom
            = isDusk ? fromHsv(random.real(15, 35), 0.6, 0.95) : fromHsv(random.real(190, 200), 0.2, 1.0);
        double ground = h * random.real(0.84, 0.9);
        verticalGradient(cr, 0, 0, w, ground, skyTop, skyBottom);
        fillRectangle(cr, 0, ground, w, h - ground, { 0.45, 0.45, 0.47 });
        fillRectangle(cr, 0, ground, w, h * 0.015, { 0.7, 0.7, 0.68 });

        // Neighbours on both sides.
        for (double side : { 0.0, 1.0 }) {
            double nw = w * random.real(0.12, 0.2);
            double nh = h * random.real(0.3, 0.6);
            fillRectangle(cr, side * (w - nw), ground - nh, nw, nh,
                fromHsv(random.real(0, 360), 0.15, random.real(0.5, 0.75)));
        }

        static constexpr Colour palette[]
            = { { 0.91, 0.84, 0.72 }, { 0.78, 0.45, 0.33 }, { 0.72, 0.72, 0.74 }, { 0.95, 0.92, 0.84 },
                  { 0.62, 0.32, 0.24 }, { 0.85, 0.78, 0.62 }, { 0.55, 0.6, 0.66 } };
        Colour wall = random.pick<Colour>(palette);
        double left = w * random.real(0.2, 0.28);
        double right = w - w * random.real(0.2, 0.28);
        int floors = static_cast<int>(random.between(2, 8));
        // The house takes 70 to 100 percent of the height between the ground and 0.08 of the
        // picture. At height 600 with the ground at 516, the roof line lies between 48 and about
        // 188.
        double top = ground - (ground - h * 0.08) * random.real(0.7, 1.0);
        fillRectangle(cr, left, top, right - left, ground - top, wall);
        fillRectangle(
            cr, left - w * 0.01, top - h * 0.02, right - left + w * 0.02, h * 0.025, shade(wall, 0.7));

        int columns = static_cast<int>(random.between(2, 5));
        // The extra 0.6 leaves room for the door. With 4 floors the lowest windows end 3.8 floor
        // heights below the roof line, the door starts at 3.85 and the ground is at 4.6.
        double floorHeight = (ground - top) / (floors + 0.6);
        Colour frame = random.chance(0.5) ? Colour { 0.95, 0.95, 0.95 } : shade(wall, 0.5);
        Colour glass = isDusk ? Colour { 0.98, 0.85, 0.45 } : fromHsv(random.real(195, 215), 0.35, 0.85);
        bool hasBalconies = random.chance(0.5);
        for (int f = 0; f < floors; ++f) {
            double y = top + floorHeight * (f + 0.25);
            for (int c = 0; c < columns; ++c) {
                double cellWidth = (right - left) / columns;
                double x = left + cellWidth * (c + 0.2);
                double ww = cellWidth * 0.6;
                double wh = floorHeight * 0.55;
                // The frame is a rectangle two pixels larger on each side; the glass painted over
                // it leaves only the border visible.
                fillRectangle(cr, x - 2, y - 2, ww + 4, wh + 4, frame);
                // At dusk about 40 percent of the windows are dark. By day the chance is not drawn
                // at all.
                fillRectangle(cr, x, y, ww, wh, isDusk && random.chance(0.4) ? shade(glass, 0.4) : glass);
                setColour(cr, frame);
                cairo_set_line_width(cr, 2);
                cairo_move_to(cr, x + ww / 2, y);
                cairo_line_to(cr, x + ww / 2, y + wh);
                cairo_stroke(cr);
            }
            // Rows are counted from the top, so the balconies hang under the second, fourth and
            // further even rows.
            if (hasBalconies && f % 2 == 1) {
                setColour(cr, shade(wall, 0.45));
                cairo_set_line_width(cr, 2);
                double railing = y + floorHeight * 0.62;
                cairo_move_to(cr, left, railing);
                cairo_line_to(cr, right, railing);
                cairo_stroke(cr);
                for (double x = left; x <= right; x += w * 0.015) {
                    cairo_move_to(cr, x, railing);
                    cairo_line_to(cr, x, railing + floorHeight * 0.2);
                }
                cairo_stroke(cr);
            }
        }
        // Painted after the windows and balconies, because the lowest railing can reach below the
        // top of the door, which then covers it.
        double doorWidth = (right - left) * 0.16;
        double doorX = left + (right - left - doorWidth) * random.real(0.3, 0.7);
        fillRectangle(
            cr, doorX, ground - floorHeight * 0.75, doorWidth, floorHeight * 0.75, { 0.35, 0.22, 0.12 });
        for (int i = 0, count = static_cast<int>(random.between(0, 2)); i < count; ++i)
            tree(cr, random.chance(0.5) ? left * 0.6 : right + (w - right) * 0.4, ground,
                h * random.real(0.2, 0.3), random);
    }

    void drawRoom(cairo_t* cr, SeedRandom& random, double w, double h)
    {
        Colour wall = fromHsv(random.real(0, 360), random.real(0.05, 0.3), random.real(0.8, 0.97));
        // The rectangle of the back wall; walls and floor run from its corners to those of the
        // picture. At 800 by 600 it spans x 176 to 624 and y 96 to 396.
        double bx = w * 0.22, by = h * 0.16, bw = w * 0.56, bh = h * 0.5;
        // Fills the whole picture, but only the ceiling stays visible once the side walls, back
        // wall and floor are painted.
        fillRectangle(cr, 0, 0, w, h, shade(wall, 1.08));
        // Side walls, ceiling and floor in perspective.
        setColour(cr, shade(wall, 0.85));
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, bx, by);
        cairo_line_to(cr, bx, by + bh);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        cairo_move_to(cr, w, 0);
        cairo_line_to(cr, bx + bw, by);
        cairo_line_to(cr, bx + bw, by + bh);
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        cairo_fill(cr);
        fillRectangle(cr, bx, by, bw, bh, wall);
        Colour floor = random.chance(0.6) ? fromHsv(random.real(20, 40), 0.5, random.real(0.45, 0.75))
                                          : fromHsv(0, 0, random.real(0.7, 0.9));
        setColour(cr, floor);
        cairo_move_to(cr, bx, by + bh);
        cairo_line_to(cr, bx + bw, by + bh);
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        cairo_fill(cr);
        setColour(cr, shade(floor, 0.8));
        cairo_set_line_width(cr, 1.5);
        // Even steps along the back edge are joined to even steps along the front edge, so the
        // lines spread towards the viewer.
        for (int i = 0; i <= 10; ++i) {
            cairo_move_to(cr, bx + bw * i / 10.0, by + bh);
            cairo_line_to(cr, w * i / 10.0, h);
        }
        cairo_stroke(cr);

        // A window with sky, a framed picture and a lamp.
        double wx = bx + bw * random.real(0.08, 0.5), wy = by + bh * 0.15, ww = bw * 0.3, wh = bh * 0.45;
        verticalGradient(cr, wx, wy, ww, wh, fromHsv(205, 0.5, 0.95), fromHsv(195, 0.15, 1.0));
        setColour(cr, { 0.95, 0.95, 0.95 });
        cairo_set_line_width(cr, 4);
        cairo_rectangle(cr, wx, wy, ww, wh);
        cairo_move_to(cr, wx + ww / 2, wy);
        cairo_line_to(cr, wx + ww / 2, wy + wh);
        cairo_stroke(cr);
        double px = wx > bx + bw * 0.45 ? bx + bw * 0.08 : bx + bw * 0.7;
        fillRectangle(cr, px, by + bh * 0.2, bw * 0.18, bh * 0.25, { 0.3, 0.25, 0.2 });
        fillRectangle(cr, px + 5, by + bh * 0.2 + 5, bw * 0.18 - 10, bh * 0.25 - 10,
            fromHsv(random.real(0, 360), 0.5, 0.8));

        // A sofa or a bed, and a rug.
        Colour furniture = fromHsv(random.real(0, 360), random.real(0.3, 0.7), random.real(0.4, 0.8));
        bool isBed = random.chance(0.4);
        double fx = w * random.real(0.18, 0.35), fy = by + bh * (isBed ? 0.72 : 0.62), fw = w * 0.4;
        setColour(cr, furniture);
        roundedRectangle(cr, fx, fy, fw, h * (isBed ? 0.2 : 0.18), 10);
        cairo_fill(cr);
        setColour(cr, isBed ? Colour { 0.97, 0.97, 0.95 } : shade(furniture, 0.8));
        // Starts above the body and overlaps its top, so it reads as the back of a sofa or the
        // pillow of a bed.
        roundedRectangle(cr, fx + fw * 0.05, fy - h * 0.06, fw * 0.9, h * 0.1, 8);
        cairo_fill(cr);
        // The unit circle is built under a scale and becomes an ellipse; at 800 by 600 its centre
        // is 400, 540 and its radii 240 and 36. Restoring before the fill is fine because cairo
        // keeps path points already transformed, and the path is not part of the saved state.
        cairo_save(cr);
        cairo_translate(cr, w * 0.5, h * 0.9);
        cairo_scale(cr, w * 0.3, h * 0.06);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, fromHsv(random.real(0, 360), 0.6, 0.6));
        cairo_fill(cr);
        double lx = w * random.real(0.75, 0.85);
        setColour(cr, { 0.2, 0.2, 0.2 });
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, lx, h * 0.85);
        cairo_line_to(cr, lx, h * 0.45);
        cairo_stroke(cr);
        setColour(cr, { 0.98, 0.9, 0.6 });
        cairo_move_to(cr, lx - w * 0.04, h * 0.45);
        cairo_line_to(cr, lx + w * 0.04, h * 0.45);
        cairo_line_to(cr, lx + w * 0.02, h * 0.38);
        cairo_line_to(cr, lx - w * 0.02, h * 0.38);
        cairo_close_path(cr);
        cairo_fill(cr);
    }

    void drawPlan(cairo_t* cr, SeedRandom& random, double w, double h)
    {
        fillRectangle(cr, 0, 0, w, h, { 0.96, 0.95, 0.9 });
        cairo_set_source_rgba(cr, 0.3, 0.45, 0.7, 0.15);
        cairo_set_line_width(cr, 1);
        for (double x = 0; x < w; x += 20) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, h);
        }
        for (double y = 0; y < h; y += 20) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
        }
        // The grid is one stroke, so the translucent lines do not get darker where they cross.
        cairo_stroke(cr);

        double x0 = w * 0.1, y0 = h * 0.1, x1 = w * 0.9, y1 = h * 0.9;
        double splitX = x0 + (x1 - x0) * random.real(0.35, 0.65);
        double splitY = y0 + (y1 - y0) * random.real(0.35, 0.65);
        // Lies between splitX and the right wall, so the lower dividing wall is always right of
        // the upper one. With width 800 and both draws at 0.5, splitX is 400 and splitX2 is 560.
        double splitX2 = splitX + (x1 - splitX) * random.real(0.4, 0.6);
        struct Room {
            double x, y, w, h;
        };
        // Two rooms above splitY and two below; each pair fills the width between the outer walls
        // without gap or overlap.
        Room rooms[] = { { x0, y0, splitX - x0, splitY - y0 }, { splitX, y0, x1 - splitX, splitY - y0 },
            { x0, splitY, splitX2 - x0, y1 - splitY }, { splitX2, splitY, x1 - splitX2, y1 - splitY } };
        for (auto const& room : rooms)
            fillRectangle(cr, room.x, room.y, room.w, room.h, fromHsv(random.real(0, 360), 0.15, 0.97));

        setColour(cr, { 0.15, 0.15, 0.18 });
        cairo_set_line_width(cr, 8);
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 5);
        // The door measure follows the shorter side, which gives 42 pixels at 800 by 600.
        double gap = std::min(w, h) * 0.07;
        // The inner walls leave three openings: between the upper rooms, between the left rooms
        // and between the lower rooms. The one in the horizontal wall lies left of splitX, and so
        // also left of splitX2, which is why it leads to the lower left room. Together they
        // connect all four rooms.
        cairo_move_to(cr, splitX, y0);
        cairo_line_to(cr, splitX, splitY - gap * 1.5);
        cairo_move_to(cr, splitX, splitY);
        cairo_line_to(cr, splitX, splitY);
        cairo_move_to(cr, x0, splitY);
        cairo_line_to(cr, splitX - gap * 1.5, splitY);
        cairo_move_to(cr, splitX - gap * 0.3, splitY);
        cairo_line_to(cr, x1, splitY);
        cairo_move_to(cr, splitX2, splitY);
        cairo_line_to(cr, splitX2, y1 - gap * 1.5);
        cairo_stroke(cr);

        // Door swings and windows.
        cairo_set_line_width(cr, 1.5);
        // Each quarter circle is centred on the wall end beside an opening. Angles grow clockwise
        // on screen, so this one turns from down to left and the next from right to down.
        cairo_arc(cr, splitX, splitY - gap * 1.5, gap, M_PI / 2, M_PI);
        cairo_stroke(cr);
        cairo_arc(cr, splitX - gap * 1.5, splitY, gap, 0, M_PI / 2);
        cairo_stroke(cr);
        setColour(cr, { 0.35, 0.6, 0.85 });
        cairo_set_line_width(cr, 3);
        // Windows are drawn over the finished top wall. At 800 by 600 they start at x 176, 368 and
        // 560 and are about 59 pixels long.
        for (int i = 0; i < 3; ++i) {
            double wx = x0 + (x1 - x0) * (0.15 + 0.3 * i);
            cairo_move_to(cr, wx, y0);
            cairo_line_to(cr, wx + gap * 1.4, y0);
        }
        cairo_stroke(cr);
        // Furniture outlines.
        setColour(cr, { 0.5, 0.5, 0.55 });
        cairo_set_line_width(cr, 2);
        for (auto const& room : rooms) {
            if (random.chance(0.7)) {
                roundedRectangle(
                    cr, room.x + room.w * 0.2, room.y + room.h * 0.25, room.w * 0.45, room.h * 0.35, 4);
                cairo_stroke(cr);
            }
        }
    }

    void drawNews(cairo_t* cr, SeedRandom& random, double w, double h)
    {
        verticalGradient(cr, 0, 0, w, h, fromHsv(random.real(180, 230), 0.5, 0.85),
            fromHsv(random.real(20, 50), 0.3, 1.0));
        if (random.chance(0.5)) {
            // A chart of prices.
            fillRectangle(cr, w * 0.08, h * 0.1, w * 0.84, h * 0.8, { 1, 1, 1 });
            double base = h * 0.82;
            double value = random.real(0.2, 0.4);
            for (int i = 0; i < 7; ++i) {
                // Each bar moves on from the last by a step that leans upwards, so prices tend to
                // rise. The clamp keeps the tallest bar, 0.65 above a base at 0.82, inside the
                // white panel that starts at 0.1.
                value = std::clamp(value + random.real(-0.05, 0.12), 0.1, 0.65);
                fillRectangle(cr, w * (0.13 + i * 0.11), base - h * value, w * 0.07, h * value,
                    fromHsv(random.real(190, 220), 0.6, 0.75));
            }
            setColour(cr, { 0.85, 0.2, 0.2 });
            cairo_set_line_width(cr, 4);
            // The trend line has fixed ends and does not follow the bar values.
            cairo_move_to(cr, w * 0.14, base - h * 0.15);
            cairo_line_to(cr, w * 0.86, base - h * 0.6);
            cairo_stroke(cr);
            return;
        }
        double ground = h * 0.85;
        for (int i = 0; i < 9; ++i) {
            double bw = w * random.real(0.07, 0.14);
            // Buildings may start left of the picture or run past its right edge; cairo cuts off
            // what lies outside.
            double bx = w * random.real(-0.05, 0.95);
            double bh = h * random.real(0.25, 0.7);
            Colour colour = fromHsv(random.real(0, 360), random.real(0.1, 0.35), random.real(0.35, 0.75));
            fillRectangle(cr, bx, ground - bh, bw, bh, colour);
            // The margins keep the 5 by 7 windows inside the walls. A building 45 pixels wide gets
            // columns at 5, 17 and 29. Windows are painted with their building, so a later
            // building covers them too.
            for (double y = ground - bh + 8; y < ground - 8; y += 14) {
                for (double x = bx + 5; x < bx + bw - 8; x += 12)
                    fillRectangle(cr, x, y, 5, 7, shade(colour, 1.5));
            }
        }
        fillRectangle(cr, 0, ground, w, h - ground, { 0.3, 0.3, 0.32 });
        // A crane.
        double cx = w * random.real(0.2, 0.8);
        setColour(cr, { 0.95, 0.7, 0.1 });
        cairo_set_line_width(cr, 5);
        // The mast and the long arm are one line, with the short arm on the other side. For a mast
        // far to the right, the long arm is cut off by the picture edge.
        cairo_move_to(cr, cx, ground);
        cairo_line_to(cr, cx, h * 0.12);
        cairo_line_to(cr, cx + w * 0.3, h * 0.12);
        cairo_move_to(cr, cx - w * 0.08, h * 0.12);
        cairo_line_to(cr, cx, h * 0.12);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, cx + w * 0.25, h * 0.12);
        cairo_line_to(cr, cx + w * 0.25, h * 0.4);
        cairo_stroke(cr);
    }

    struct Size {
        int width, height;
    };

}

std::vector<std::uint8_t> PictureMaker::draw(PictureKind kind, std::uint64_t seed, int width, int height)
{
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), &cairo_surface_destroy);
    // Declared after the surface, so it is destroyed first.
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()), &cairo_destroy);
    SeedRandom random(seed);
    auto* cr = context.get();
    switch (kind) {
    case PictureKind::Facade:
        drawFacade(cr, random, width, height);
        break;
    case PictureKind::Room:
        drawRoom(cr, random, width, height);
        break;
    case PictureKind::Plan:
        drawPlan(cr, random, width, height);
        break;
    case PictureKind::News:
        drawNews(cr, random, width, height);
        break;
    }
    // Cairo may hold back drawing, so it must be flushed before the pixels are read directly.
    cairo_surface_flush(surface.get());

    rt::RasterImage image { .width = width, .height = height, .rgba = {} };
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    auto const* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        // Rows are stride bytes apart, which may be more than four times the width, while the
        // output rows are packed without padding.
        auto const* row
            = reinterpret_cast<std::uint32_t const*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        auto* out = image.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            // A pixel is one 32-bit number with red in bits 16 to 23, so shifting works in either
            // byte order. 0x00112233 becomes 11, 22, 33 in hex; the top byte is unused, hence the
            // fixed alpha of 255.
            std::uint32_t pixel = row[x];
            out[x * 4] = static_cast<std::uint8_t>(pixel >> 16);
            out[x * 4 + 1] = static_cast<std::uint8_t>(pixel >> 8);
            out[x * 4 + 2] = static_cast<std::uint8_t>(pixel);
            out[x * 4 + 3] = 255;
        }
    }
    // A failed encoding gives an empty vector. MediaLibrary::find treats empty bytes as no file.
    return rt::ImageCodec::encodeJpeg(image, jpegQuality).value_or(std::vector<std::uint8_t> {});
}

std::vector<std::uint8_t> PictureMaker::listingPhoto(std::int64_t listing, int slot)
{
    static constexpr Size sizes[]
        = { { 800, 600 }, { 640, 480 }, { 1024, 768 }, { 600, 800 }, { 960, 540 }, { 720, 540 } };
    // For slots 0 to 130, each listing and slot pair gets its own seed; listing 7, slot 2 gives
    // 919.
    auto seed = static_cast<std::uint64_t>(listing) * 131 + static_cast<std::uint64_t>(slot);
    SeedRandom random(seed);
    auto size = random.pick<Size>(sizes);
    // Slot 1 is tested first, so it is a facade even where the sum divides by 4, as for listing 3.
    // For listing 7, slot 5 sums to 12 and is a plan, while slot 2 sums to 9 and is a room.
    auto kind = slot == 1           ? PictureKind::Facade
        : (listing + slot) % 4 == 0 ? PictureKind::Plan
                                    : PictureKind::Room;
    // The scene gets a seed drawn after the size, so the generator in draw does not start from the
    // same seed as this one.
    return draw(kind, random.next(), size.width, size.height);
}

std::vector<std::uint8_t> PictureMaker::newsPicture(std::int64_t news)
{
    static constexpr Size sizes[] = { { 640, 360 }, { 560, 420 }, { 480, 320 } };
    // The factor differs from the one in inlinePicture, so the two pictures of one news item start
    // from different seeds: 23757 and 314187 for item 3.
    SeedRandom random(static_cast<std::uint64_t>(news) * 7919);
    auto size = random.pick<Size>(sizes);
    return draw(PictureKind::News, random.next(), size.width, size.height);
}

std::vector<std::uint8_t> PictureMaker::inlinePicture(std::int64_t news)
{
    SeedRandom random(static_cast<std::uint64_t>(news) * 104729);
    // Reuses the listing scenes at a small fixed size; the News scene is left to newsPicture.
    auto kind = random.chance(0.5) ? PictureKind::Facade : PictureKind::Room;
    return draw(kind, random.next(), 320, 200);
}

}
