/*
 * Runs a pixel's four channels through a matrix stored row after row, starting from an identity
 * that changes nothing.
 */
#include "platform/display/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>

namespace rt {

static constexpr ColorMatrixFilter::Matrix s_identity {
    1,
    0,
    0,
    0,
    0,
    0,
    1,
    0,
    0,
    0,
    0,
    0,
    1,
    0,
    0,
    0,
    0,
    0,
    1,
    0,
};

ColorMatrixFilter::ColorMatrixFilter()
    : m_matrix(s_identity)
{
}

bool ColorMatrixFilter::isIdentity() const { return m_matrix == s_identity; }

std::uint32_t ColorMatrixFilter::apply(std::uint32_t argb) const
{
    double in[4] = {
        static_cast<double>((argb >> 16) & 0xFF),
        static_cast<double>((argb >> 8) & 0xFF),
        static_cast<double>(argb & 0xFF),
        static_cast<double>(argb >> 24),
    };
    std::uint32_t out[4];
    for (int row = 0; row < 4; ++row) {
        // Rows are five entries long, so the alpha row begins at entry 15.
        double const* m = &m_matrix[static_cast<std::size_t>(row) * 5];
        double value = m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3] + m[4];
        // Clamping keeps each channel within its eight bits for the shifts below: a sum of 300.4
        // rounds to 300 and ends as 255, and -20 ends as 0.
        out[row] = static_cast<std::uint32_t>(std::clamp(std::lround(value), 0L, 255L));
    }
    return (out[3] << 24) | (out[0] << 16) | (out[1] << 8) | out[2];
}

}
