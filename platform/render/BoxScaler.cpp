/*
 * Shrinks pictures with the same box filter, fixed-point positions and weights that Cairo and
 * Pixman use, but with its own vectorised loops. paint() and scaledCopy() build a matrix from
 * target to source pixels, ask handles() whether it suits, and construct a scaler. The constructor
 * turns each axis into a list of weighted source pixels, and scale() then sums down the columns
 * and across the rows. The scaler's m_isValid must be checked before scale() is called.
 * cairoScaledCopy() leaves the whole job to Cairo.
 */
#include "platform/render/BoxScaler.h"

#include "platform/render/BitmapSurface.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace rt {

static_assert(std::endian::native == std::endian::little, "pixels are read as B, G, R, A bytes");

namespace {

    // Cairo samples with its box filter only below this scale; above it the filter is one pixel wide.
    constexpr double s_boxThreshold = 1.0 / 0.75;
    // Cairo clamps the filter's width (in source pixels) here; a smaller picture skips pixels.
    constexpr double s_widestFilter = 16;
    // The largest coordinate Pixman's 16.16 transform can hold.
    constexpr double s_largestCoordinate = 32767;

    // Cairo's double to 16.16 conversion: round to nearest, ties to even.
    std::int64_t toFixed(double value)
    {
        // The constant is 1.5 * 2^36. Doubles of that size are spaced 2^-16 apart, so the addition
        // itself rounds the value and leaves the 16.16 number in the low bits of the mantissa: 1.5
        // gives 98304. The extra half of 2^36 lets negative values borrow without changing the
        // exponent.
        double const shifted = value + 103079215104.0;
        std::uint64_t bits;
        std::memcpy(&bits, &shifted, sizeof bits);
        // Only the low 32 bits are kept, so a value outside the 16.16 range wraps round.
        // pixmanTransform() checks the range for this reason.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    }

    double fromFixed(std::int64_t value) { return static_cast<double>(value) / 65536.0; }

    // Pixman's transform: a 16.16 matrix applied in 64-bit sums, halves rounded up.
    struct PixmanTransform {
        // Indexed by row, then column; column 2 holds the translation.
        std::int64_t m[3][3] {};
        // Whole target pixels to add to a position before the matrix is applied.
        int offsetX = 0;
        int offsetY = 0;
        bool isValid = true;

        std::int64_t apply(int row, std::int64_t const (&v)[3]) const
        {
            std::int64_t whole = 0;
            std::int64_t fraction = 0;
            for (int j = 0; j < 3; ++j) {
                // The shift rounds down and the mask gives a fraction that is never negative, so
                // negative positions work too. With a factor of 2.0 (131072) and a position of
                // -0.5 (-32768), the whole part gives -131072 and the fraction adds 65536, which
                // makes -65536, or -1.0.
                whole += m[row][j] * (v[j] >> 16);
                fraction += m[row][j] * (v[j] & 0xFFFF);
            }
            return whole + ((fraction + 0x8000) >> 16);
        }
    };

    bool hasUnityScale(cairo_matrix_t const& m)
    {
        constexpr double epsilon = 1.0 / 256;
        // True for a matrix that neither grows nor shrinks and is straight or turned by a quarter.
        // A matrix that handles() accepts has a determinant of at least 4/3, so it fails this test
        // and goes on to the centre correction.
        double const determinant = m.xx * m.yy - m.xy * m.yx;
        if (std::abs(determinant * determinant - 1.0) >= epsilon)
            return false;
        return (std::abs(m.xy) < epsilon && std::abs(m.yx) < epsilon)
            || (std::abs(m.xx) < epsilon && std::abs(m.yy) < epsilon);
    }

    // What Cairo hands Pixman for a pattern matrix: an integer offset that keeps the transform's
    // translation small, and a 16.16 matrix corrected to agree with Cairo's at the centre of the
    // composited extents.
    PixmanTransform pixmanTransform(cairo_matrix_t const& toSource, BoxScaler::Box const& composite)
    {
        PixmanTransform t;
        cairo_matrix_t m = toSource;
        cairo_matrix_translate(&m, 0, 0);
        if (m.x0 != 0.0 || m.y0 != 0.0) {
            // 1. The integer translation whose remainder has the smallest largest component.
            double tx = m.x0;
            double ty = m.y0;
            double norm = std::max(std::abs(tx), std::abs(ty));
            // Each pass solves for the shift whose leftover translation is as large as the shift
            // itself, with one sign choice per axis. For a scale of 2 and a translation of -100 on
            // both axes, the best is 33.3, from i = j = 1. Rounded down to 33 it gives an offset
            // of -33 and a translation of 2 * 33 - 100 = -34. Target position 50 still maps to 2 *
            // (50 - 33) - 34 = 0.
            for (int i = -1; i < 2; i += 2) {
                for (int j = -1; j < 2; j += 2) {
                    double den = (m.xx + i) * (m.yy + j) - m.xy * m.yx;
                    // The equations have no single solution here, for example at a scale of 1 with
                    // i = -1.
                    if (std::abs(den) < 2.220446049250313e-16)
                        continue;
                    double x = m.y0 * m.xy - m.x0 * (m.yy + j);
                    double y = m.x0 * m.yx - m.y0 * (m.xx + i);
                    den = 1 / den;
                    x *= den;
                    y *= den;
                    double const candidate = std::max(std::abs(x), std::abs(y));
                    if (norm > candidate) {
                        norm = candidate;
                        tx = x;
                        ty = y;
                    }
                }
            }
            // The shift must be whole, because it is taken out of the pixel positions as an
            // integer.
            tx = std::floor(tx);
            ty = std::floor(ty);
            t.offsetX = static_cast<int>(-tx);
            t.offsetY = static_cast<int>(-ty);
            cairo_matrix_translate(&m, tx, ty);
        }
        // 2. The 16.16 matrix.
        t.m[0][0] = toFixed(m.xx);
        t.m[0][1] = toFixed(m.xy);
        t.m[0][2] = toFixed(m.x0);
        t.m[1][0] = toFixed(m.yx);
        t.m[1][1] = toFixed(m.yy);
        t.m[1][2] = toFixed(m.y0);
        t.m[2][2] = 1 << 16;
        if (hasUnityScale(m))
            return t;
        // Larger values would have wrapped in toFixed(), so the transform is marked unusable and
        // the callers give up on it.
        for (double value : { m.xx, m.xy, m.x0, m.yx, m.yy, m.y0 }) {
            if (std::abs(value) > s_largestCoordinate)
                t.isValid = false;
        }
        cairo_matrix_t inverse = m;
        if (!t.isValid || cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS)
            return t;
        // 3. Rounding the matrix moved the point that the extents' centre maps to: move it back.
        double const xc = composite.x + composite.width / 2.;
        double const yc = composite.y + composite.height / 2.;
        // Each coefficient can be off by 1/131072, which 1000 pixels from the origin adds up to
        // about 0.008 source pixels. Each pass maps the centre with the rounded matrix, takes it
        // back with the exact inverse, and turns the miss into a source distance to subtract from
        // the translation. It stops once the correction rounds to zero, or after five passes.
        for (int iteration = 0; iteration < 5; ++iteration) {
            std::int64_t const centre[3] = { toFixed(xc), toFixed(yc), 1 << 16 };
            double x = fromFixed(t.apply(0, centre));
            double y = fromFixed(t.apply(1, centre));
            cairo_matrix_transform_point(&inverse, &x, &y);
            x -= xc;
            y -= yc;
            cairo_matrix_transform_distance(&m, &x, &y);
            std::int64_t const dx = toFixed(x);
            std::int64_t const dy = toFixed(y);
            t.m[0][2] -= dx;
            t.m[1][2] -= dy;
            if (dx == 0 && dy == 0)
                break;
        }
        return t;
    }

    using Floats4 = float __attribute__((vector_size(16)));
    using Ints4 = std::int32_t __attribute__((vector_size(16)));
    using Shorts8 = std::uint16_t __attribute__((vector_size(16)));
    using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

    // Four pixels' bytes as four lanes each (interleaved with zeros twice), then floats.
    void widen(Bytes16 chunk, Floats4 (&pixels)[4])
    {
        // Indices from 16 up pick from the zero vector. A byte followed by a zero byte is the same
        // value as a little-endian 16-bit number, and the second round widens that to 32 bits in
        // the same way.
        Bytes16 const noBytes = {};
        Shorts8 const noShorts = {};
        auto const low = reinterpret_cast<Shorts8>(__builtin_shuffle(
            chunk, noBytes, Bytes16 { 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23 }));
        auto const high = reinterpret_cast<Shorts8>(__builtin_shuffle(
            chunk, noBytes, Bytes16 { 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31 }));
        Shorts8 const first = { 0, 8, 1, 9, 2, 10, 3, 11 };
        Shorts8 const second = { 4, 12, 5, 13, 6, 14, 7, 15 };
        pixels[0] = __builtin_convertvector(
            reinterpret_cast<Ints4>(__builtin_shuffle(low, noShorts, first)), Floats4);
        pixels[1] = __builtin_convertvector(
            reinterpret_cast<Ints4>(__builtin_shuffle(low, noShorts, second)), Floats4);
        pixels[2] = __builtin_convertvector(
            reinterpret_cast<Ints4>(__builtin_shuffle(high, noShorts, first)), Floats4);
        pixels[3] = __builtin_convertvector(
            reinterpret_cast<Ints4>(__builtin_shuffle(high, noShorts, second)), Floats4);
    }

    // sums[k] = the sum over the rows of weight * byte k, four pixels at a time.
    void sumRows(float* sums, std::vector<std::uint8_t const*> const& rows, std::vector<float> const& weights,
        int count)
    {
        // The remainder loop gives the same sums for the last bytes that do not fill a block of
        // 16. With no rows, all sums are zero.
        int k = 0;
        for (; k + 16 <= count; k += 16) {
            Floats4 total[4] = {};
            for (std::size_t r = 0; r < rows.size(); ++r) {
                Bytes16 chunk;
                // A row starts at any source column, so the address may not be aligned for a
                // vector; memcpy makes the load valid.
                std::memcpy(&chunk, rows[r] + k, sizeof chunk);
                Floats4 pixels[4];
                widen(chunk, pixels);
                for (int p = 0; p < 4; ++p)
                    total[p] += pixels[p] * weights[r];
            }
            std::memcpy(sums + k, total, sizeof total);
        }
        for (; k < count; ++k) {
            sums[k] = 0;
            for (std::size_t r = 0; r < rows.size(); ++r)
                sums[k] += weights[r] * rows[r][k];
        }
    }

    // B, G, R, A sums in units of 2^-32 to a pixel, each rounded and at most 255.
    std::uint32_t packed(Floats4 sum)
    {
        // Both passes multiply by weights in which 65536 stands for one, hence the factor of
        // 2^-32. The conversion to integers truncates, so a half is added first: a byte of 200
        // under full weights becomes 200.5 and then 200.
        constexpr float unit = 1.0f / 4294967296.0f;
        Floats4 const rounded = sum * unit + 0.5f;
        Floats4 const largest = { 255, 255, 255, 255 };
        Ints4 const channels = __builtin_convertvector(rounded < largest ? rounded : largest, Ints4);
        return static_cast<std::uint32_t>(channels[0]) | static_cast<std::uint32_t>(channels[1]) << 8
            | static_cast<std::uint32_t>(channels[2]) << 16 | static_cast<std::uint32_t>(channels[3]) << 24;
    }

    // A copy of an opaque picture is opaque too: without alpha, Cairo lays it as a plain copy.
    cairo_format_t copyFormat(bool opaque) { return opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32; }

    // Cairo's rule for a row of the pattern matrix that its bilinear filter serves as well: a
    // scale above three quarters, or exactly a half along an axis at a whole-pixel offset.
    bool goesBilinear(double x, double y, double t)
    {
        // The constant is 1.5 * 2^44, where doubles are 1/256 apart, so this gives Cairo's 24.8
        // fixed point. The low eight bits are the fraction: 10.5 becomes 2688, whose low byte is
        // 128, so it is no whole-pixel offset.
        auto toCairoFixed = [](double value) {
            double const shifted = value + 26388279066624.0;
            std::uint64_t bits;
            std::memcpy(&bits, &shifted, sizeof bits);
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
        };
        // The square of the scale on this axis. A scale of 1.2 gives 1.44, below the limit of
        // about 1.78, so bilinear serves; 2 gives 4 and depends on the offset; 3 gives 9 and needs
        // the box filter.
        double const h = x * x + y * y;
        if (h < 1.0 / (0.75 * 0.75))
            return true;
        return h > 3.99 && h < 4.01 && toCairoFixed(x * y) == 0 && (toCairoFixed(t) & 0xFF) == 0;
    }

    // The filter's width in source pixels on one axis, as Cairo chooses it for its "good" filter.
    double filterScale(double scale)
    {
        // Written as a negation so that a NaN is replaced as well. Of the results, 1.2 becomes 1,
        // 3 stays 3 and 40 becomes 16.
        if (!(scale < 0x7FFF))
            scale = 0x7FFF;
        if (scale > s_widestFilter)
            scale = s_widestFilter;
        if (scale < s_boxThreshold)
            scale = 1.0;
        return scale;
    }

    // A box of width r over square pixels: a trapezoid of width r + 1.
    double boxKernel(double x, double r)
    {
        // For r = 3 the weight is 1 up to a distance of 1 from the centre, 0.5 at 1.5 and 0 from 2
        // on.
        return std::max(0.0, std::min(std::min(r, 1.0), std::min((r + 1) / 2 - x, (r + 1) / 2 + x)));
    }

    // The count of pixel centres that a trapezoid of width r + 1 can cover: 4 for r = 3, and also
    // 4 for r = 2.5.
    int boxTaps(double r) { return r < 1.0 ? 2 : static_cast<int>(std::ceil(r + 1)); }

    // Picks the fewest phases, as a power of two, that keep one phase step below 1/128 of the
    // filter's width. A width of 1 gives 8 bits (256 phases), 3 gives 6 bits and 16 gives 4 bits.
    int phaseBits(double r)
    {
        int bits = 0;
        while (r * (1 << bits) <= 128.0)
            ++bits;
        return bits;
    }

    // The 16.16 weights of each phase, normalised to one with the rounding error on the centre tap.
    std::vector<std::int32_t> filterWeights(double r, int taps, int bits)
    {
        int const phases = 1 << bits;
        double const step = 1.0 / phases;
        std::vector<std::int32_t> weights(static_cast<std::size_t>(phases * taps));
        for (int phase = 0; phase < phases; ++phase) {
            std::int32_t* p = weights.data() + static_cast<std::ptrdiff_t>(phase) * taps;
            // Weights are taken at the middle of the phase, matching how sampleAxis() centres its
            // samples. `left` is the distance from the sample to the first tap's centre. For r = 3
            // with 4 taps and 64 phases, phase 0 has left = -1.508, and the four taps get 0.492,
            // 1, 1 and 0.508 before they are normalised.
            double const frac = (phase + .5) * step;
            double const left = std::ceil(frac - taps / 2.0 - 0.5) - frac + 0.5;
            double total = 0;
            for (int j = 0; j < taps; ++j) {
                double const v = boxKernel(left + j, r);
                total += v;
                p[j] = static_cast<std::int32_t>(v * 65536.0);
            }
            total = 1 / total;
            std::int32_t sum = 0;
            for (int j = 0; j < taps; ++j) {
                p[j] = static_cast<std::int32_t>(p[j] * total);
                sum += p[j];
            }
            // Truncation leaves the sum slightly off: the example above gives 10752 + 21845 +
            // 21845 + 11093 = 65535, so the third tap gains 1. Without this, an area of one colour
            // would come out a little darker.
            p[taps / 2] += 65536 - sum;
        }
        return weights;
    }

    // Cairo's bounding box of a rectangle under an axis-aligned matrix.
    void mapBounds(cairo_matrix_t const& m, double& x1, double& y1, double& x2, double& y2)
    {
        // A negative factor swaps the two edges, so they are sorted again after scaling.
        if (m.xx != 1.) {
            double const a = x1 * m.xx;
            double const b = x2 * m.xx;
            x1 = std::min(a, b);
            x2 = std::max(a, b);
        }
        if (m.x0 != 0.) {
            x1 += m.x0;
            x2 += m.x0;
        }
        if (m.yy != 1.) {
            double const a = y1 * m.yy;
            double const b = y2 * m.yy;
            y1 = std::min(a, b);
            y2 = std::max(a, b);
        }
        if (m.y0 != 0.) {
            y1 += m.y0;
            y2 += m.y0;
        }
    }

    // How far from a sample's centre Cairo expects the "good" filter to read.
    double samplePad(double scale)
    {
        // Just under half the scale on each side, held between scales 1 and 16: a scale of 3 gives
        // 1.485.
        if (scale <= 1.0)
            return 0.495;
        if (scale >= 16.0)
            return 7.92;
        return scale * 0.495;
    }

    // Cairo reads a padded picture as a transparent-edged one when the pixels it expects to
    // sample lie inside it.
    bool samplesInside(cairo_matrix_t const& toSource, BoxScaler::Box const& box, int width, int height)
    {
        // The corners are the centres of the first and last pixels. For 300 source pixels shrunk
        // to 100, the centres map to 1.5 and 298.5, and with the pad of 1.485 the reads run from
        // 0.015 to 299.985, which lies inside the picture.
        double x1 = box.x + 0.5;
        double y1 = box.y + 0.5;
        double x2 = x1 + (box.width - 1);
        double y2 = y1 + (box.height - 1);
        mapBounds(toSource, x1, y1, x2, y2);
        double const padX = samplePad(toSource.xx);
        double const padY = samplePad(toSource.yy);
        return std::floor(x1 - padX) >= 0 && std::floor(y1 - padY) >= 0 && std::floor(x2 + padX) + 1 <= width
            && std::floor(y2 + padY) + 1 <= height;
    }

    // Gives the part of the target that the clip leaves open, in pixels of the target surface. The
    // identity matrix makes Cairo report the extents in device space, and adding the device offset
    // turns them into surface pixels. This is only a bounding box; the exact clip shape is applied
    // when paint() lays down the result.
    BoxScaler::Box clipArea(cairo_t* cr, cairo_surface_t* target, double offsetX, double offsetY)
    {
        cairo_save(cr);
        cairo_identity_matrix(cr);
        double x1, y1, x2, y2;
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        cairo_restore(cr);
        BoxScaler::Box clip { static_cast<int>(std::lround(x1 + offsetX)),
            static_cast<int>(std::lround(y1 + offsetY)), static_cast<int>(std::lround(x2 - x1)),
            static_cast<int>(std::lround(y2 - y1)) };
        BoxScaler::Box const surface { 0, 0, cairo_image_surface_get_width(target),
            cairo_image_surface_get_height(target) };
        return clip.intersection(surface);
    }

}

// Boxes that are apart or only touch give the default Box, so a negative width or height never
// comes out.
BoxScaler::Box BoxScaler::Box::intersection(Box const& other) const
{
    int const left = std::max(x, other.x);
    int const top = std::max(y, other.y);
    int const right = std::min(x + width, other.x + other.width);
    int const bottom = std::min(y + height, other.y + other.height);
    if (right <= left || bottom <= top)
        return {};
    return { left, top, right - left, bottom - top };
}

// Accepts shrinking along the axes without mirroring, where at least one axis is past the box
// threshold and bilinear would not serve both. Scales of 3 and 3, or 1.1 and 2.5, pass. Scales of
// 1.2 and 1.2 do not, nor do 2 and 2 at whole-pixel offsets.
bool BoxScaler::handles(cairo_matrix_t const& toSource)
{
    if (toSource.xy != 0 || toSource.yx != 0)
        return false;
    bool const shrinks = toSource.xx >= 1 && toSource.yy >= 1;
    bool const boxed = toSource.xx >= s_boxThreshold || toSource.yy >= s_boxThreshold;
    bool const bilinear = goesBilinear(toSource.xx, toSource.xy, toSource.x0)
        && goesBilinear(toSource.yx, toSource.yy, toSource.y0);
    bool const representable = toSource.xx <= s_largestCoordinate && toSource.yy <= s_largestCoordinate;
    return shrinks && boxed && !bilinear && representable;
}

// Finds the target pixels that the picture can touch, by mapping its bounds, widened by half a
// source pixel, back to the target and rounding outwards. A 300 pixel side at scale 3 runs from
// -0.17 to 100.17, so it covers 102 pixels starting at -1. A matrix without an inverse gives an
// empty box.
BoxScaler::Box BoxScaler::reach(cairo_matrix_t const& toSource, int sourceWidth, int sourceHeight)
{
    double x1 = -0.5;
    double y1 = -0.5;
    double x2 = sourceWidth + 0.5;
    double y2 = sourceHeight + 0.5;
    cairo_matrix_t toTarget = toSource;
    if (cairo_matrix_invert(&toTarget) != CAIRO_STATUS_SUCCESS)
        return {};
    mapBounds(toTarget, x1, y1, x2, y2);
    int const left = static_cast<int>(std::floor(x1));
    int const top = static_cast<int>(std::floor(y1));
    return { left, top, static_cast<int>(std::ceil(x2)) - left, static_cast<int>(std::ceil(y2)) - top };
}

BoxScaler::BoxScaler(
    cairo_matrix_t const& toSource, Extend extend, int sourceWidth, int sourceHeight, Box box)
    : m_box(box)
    , m_sourceWidth(sourceWidth)
{
    if (box.isEmpty())
        return;
    // Matches Cairo, which drops the padding when no sample is expected to leave the picture.
    if (extend == Extend::Pad && samplesInside(toSource, box, sourceWidth, sourceHeight))
        extend = Extend::None;
    PixmanTransform const t = pixmanTransform(toSource, box);
    m_isValid = t.isValid;
    // Along a row the transform adds m[0][0] a pixel, from the centre of the first one.
    std::int64_t const originX = t.m[0][2] + ((t.m[0][0] * 0x8000 + 0x8000) >> 16);
    // Half a step is added so that positions are taken at pixel centres, not at pixel corners.
    std::int64_t const originY = t.m[1][2] + ((t.m[1][1] * 0x8000 + 0x8000) >> 16);
    // The whole-pixel offset that was taken out of the matrix goes back in through the start
    // position.
    m_columns = sampleAxis(filterScale(std::hypot(toSource.xx, toSource.xy)), t.m[0][0], originX,
        box.x + t.offsetX, box.width, sourceWidth, extend);
    m_rows = sampleAxis(filterScale(std::hypot(toSource.yx, toSource.yy)), t.m[1][1], originY,
        box.y + t.offsetY, box.height, sourceHeight, extend);
}

// Lists, for each target pixel on one axis, the source pixels it reads and their weights. The taps
// of pixel i lie from firstTap[i] up to but not including firstTap[i + 1], and the closing entry
// gives the last pixel its end.
BoxScaler::Axis BoxScaler::sampleAxis(
    double r, std::int64_t step, std::int64_t origin, int start, int count, int sourceSize, Extend extend)
{
    int const taps = boxTaps(r);
    int const bits = phaseBits(r);
    std::vector<std::int32_t> const weights = filterWeights(r, taps, bits);
    int const shift = 16 - bits;
    // Half the distance between the first and last tap, in 16.16: for 4 taps it is 1.5, or 98304.
    std::int64_t const reachBack = ((static_cast<std::int64_t>(taps) << 16) - 65536) >> 1;
    Axis axis;
    axis.firstTap.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        axis.firstTap.push_back(static_cast<int>(axis.taps.size()));
        // Pixman moves the sample to the middle of its phase and reads `taps` pixels around it.
        std::int64_t const v = step * (start + i) + origin;
        // At scale 3 with 64 phases, the first pixel of a row starting at 0 has v = 98304 (1.5).
        // Moved to the middle of its phase it is 98816, which gives phase 32 and first = 511 >> 16
        // = 0, so it reads source pixels 0 to 3.
        std::int64_t const centred = ((v >> shift) << shift) + ((1 << shift) >> 1);
        int const phase = static_cast<int>((centred & 0xFFFF) >> shift);
        std::int64_t const first = (centred - 1 - reachBack) >> 16;
        for (int j = 0; j < taps; ++j) {
            std::int32_t const weight = weights[static_cast<std::size_t>(phase * taps + j)];
            std::int64_t index = first + j;
            if (weight == 0)
                continue;
            // With Pad, outside taps repeat the edge pixel and the weights still sum to one.
            // Otherwise they are dropped, the sum falls short, and the picture's edge fades to
            // transparent.
            if (extend == Extend::Pad)
                index = std::clamp<std::int64_t>(index, 0, sourceSize - 1);
            else if (index < 0 || index >= sourceSize)
                continue;
            axis.taps.push_back({ static_cast<int>(index), static_cast<float>(weight) });
        }
    }
    axis.firstTap.push_back(static_cast<int>(axis.taps.size()));
    return axis;
}

void BoxScaler::scale(
    std::uint32_t const* source, int sourceStride, bool opaque, std::uint32_t* out, int outStride) const
{
    if (m_box.isEmpty())
        return;
    // Only source columns that some target pixel reads are summed. With no taps at all the span is
    // 0 and the output pixels are transparent black.
    int firstColumn = m_sourceWidth;
    int lastColumn = -1;
    for (Tap const& tap : m_columns.taps) {
        firstColumn = std::min(firstColumn, tap.index);
        lastColumn = std::max(lastColumn, tap.index);
    }
    int const span = std::max(0, lastColumn - firstColumn + 1) * 4;
    // The channel sums of one target row over the source columns it reads. Floats hold them
    // exactly: a byte times a 16.16 weight, summed to at most 255 * 65536, stays below 2^24.
    std::vector<float> column(static_cast<std::size_t>(span));
    std::vector<std::uint8_t const*> rows;
    std::vector<float> weights;
    for (int row = 0; row < m_box.height; ++row) {
        // 1. Down the columns: the weighted sum of the source rows this target row reads.
        rows.clear();
        weights.clear();
        float rowWeight = 0;
        for (int t = m_rows.firstTap[row]; t < m_rows.firstTap[row + 1]; ++t) {
            Tap const tap = m_rows.taps[static_cast<std::size_t>(t)];
            rows.push_back(reinterpret_cast<std::uint8_t const*>(
                source + static_cast<std::ptrdiff_t>(tap.index) * sourceStride + firstColumn));
            weights.push_back(tap.weight);
            rowWeight += tap.weight;
        }
        sumRows(column.data(), rows, weights, span);
        // The alpha bytes of an opaque picture are not relied on: their sums are replaced by what
        // bytes of 255 would give. Using the row weight keeps the fade at the top and bottom
        // edges.
        if (opaque) {
            for (int k = 3; k < span; k += 4)
                column[static_cast<std::size_t>(k)] = 255 * rowWeight;
        }
        // 2. Across: the weighted sum of those columns for each target pixel, all four channels at once.
        std::uint32_t* target = out + static_cast<std::ptrdiff_t>(row) * outStride;
        for (int x = 0; x < m_box.width; ++x) {
            Floats4 sum = {};
            for (int t = m_columns.firstTap[x]; t < m_columns.firstTap[x + 1]; ++t) {
                Tap const tap = m_columns.taps[static_cast<std::size_t>(t)];
                Floats4 channels;
                std::memcpy(&channels,
                    column.data() + static_cast<std::ptrdiff_t>(tap.index - firstColumn) * 4,
                    sizeof channels);
                // Products of two weights outgrow a float's 24 bits, so this second sum is
                // rounded, unlike the first.
                sum += channels * tap.weight;
            }
            target[x] = packed(sum);
        }
    }
}

// Returns true when the picture has been dealt with, even if nothing of it was visible. Every
// false return comes before any drawing on `cr`, so the caller can still draw the picture another
// way.
bool BoxScaler::paint(cairo_t* cr, BitmapData const& picture, double alpha)
{
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE
        || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER)
        return false;
    double scaleX, scaleY;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    if (scaleX != 1 || scaleY != 1)
        return false;
    // The pattern matrix as Cairo composes it: target pixels to user space to the picture.
    double offsetX, offsetY;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    cairo_matrix_t toSource;
    cairo_get_matrix(cr, &toSource);
    if (cairo_matrix_invert(&toSource) != CAIRO_STATUS_SUCCESS)
        return false;
    if (offsetX != 0 || offsetY != 0) {
        cairo_matrix_t fromTarget;
        cairo_matrix_init_translate(&fromTarget, offsetX, offsetY);
        cairo_matrix_invert(&fromTarget);
        // The first factor applies first: a surface pixel has the device offset removed, and then
        // goes through user space to the picture.
        cairo_matrix_multiply(&toSource, &fromTarget, &toSource);
    }
    if (!handles(toSource))
        return false;
    Box const box = clipArea(cr, target, offsetX, offsetY)
                        .intersection(reach(toSource, picture.width(), picture.height()));
    if (box.isEmpty())
        return true;
    BoxScaler const scaler(toSource, Extend::None, picture.width(), picture.height(), box);
    if (!scaler.m_isValid)
        return false;
    // This surface has alpha even for an opaque picture, because the edge pixels can be partly
    // transparent.
    cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height);
    if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(pixels);
        return false;
    }
    // Cairo requires a flush before its pixels are touched directly, and mark_dirty afterwards so
    // that it sees the new ones. Strides are in bytes, so they are divided by 4 to count pixels.
    cairo_surface_flush(pixels);
    scaler.scale(picture.data(), picture.stride() / 4, !picture.isTransparent(),
        reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(pixels)),
        cairo_image_surface_get_stride(pixels) / 4);
    cairo_surface_mark_dirty(pixels);
    // Laid at whole pixels, the compositing (alpha, clip, operator) stays Cairo's.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // The box is in surface pixels, and taking off the device offset gives the device coordinates
    // that the identity matrix expects.
    cairo_set_source_surface(cr, pixels, box.x - offsetX, box.y - offsetY);
    if (alpha >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_surface_destroy(pixels);
    return true;
}

// Returns a new surface that the caller must destroy, or null when the size is not positive, the
// scale does not suit this filter or the surface cannot be made.
cairo_surface_t* BoxScaler::scaledCopy(BitmapData const& picture, int width, int height)
{
    cairo_matrix_t toSource;
    // The quotient is the factor that cairoScaledCopy() passes to cairo_scale, and its reciprocal
    // leads back to the source: 300 pixels to 100 gives 3.
    cairo_matrix_init_scale(&toSource, 1 / (static_cast<double>(width) / picture.width()),
        1 / (static_cast<double>(height) / picture.height()));
    if (width <= 0 || height <= 0 || !handles(toSource))
        return nullptr;
    // Padding keeps the borders of the copy from fading, since the copy covers the whole picture.
    BoxScaler const scaler(toSource, Extend::Pad, picture.width(), picture.height(), { 0, 0, width, height });
    if (!scaler.m_isValid)
        return nullptr;
    bool const opaque = picture.isOpaque();
    cairo_surface_t* copy = cairo_image_surface_create(copyFormat(opaque), width, height);
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    cairo_surface_flush(copy);
    scaler.scale(picture.data(), picture.stride() / 4, opaque,
        reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(copy)),
        cairo_image_surface_get_stride(copy) / 4);
    cairo_surface_mark_dirty(copy);
    return copy;
}

// Makes the copy with Cairo's own filters at any scale, enlarging included. The caller owns the
// surface that comes back.
cairo_surface_t* BoxScaler::cairoScaledCopy(BitmapData const& picture, int width, int height, bool smoothing)
{
    cairo_surface_t* copy = cairo_image_surface_create(copyFormat(picture.isOpaque()), width, height);
    cairo_t* cr = cairo_create(copy);
    cairo_scale(
        cr, static_cast<double>(width) / picture.width(), static_cast<double>(height) / picture.height());
    // Built from a const picture, so it has no draw target and leaves the picture unmarked when it
    // ends. It outlives `cr`, which still refers to it until cairo_destroy.
    BitmapSurface source(picture);
    cairo_set_source_surface(cr, source.surface(), 0, 0);
    // Filter and extend belong to the pattern that cairo_set_source_surface has just created, so
    // they must be set after that call.
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    return copy;
}

}
