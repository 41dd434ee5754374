#pragma once

#include <array>
#include <cstdint>

namespace rt {

// A 4 by 5 matrix over unmultiplied red, green, blue and alpha: each output channel is the
// row's weighted sum of the four inputs plus the row's fifth entry as an offset in 0..255.
class ColorMatrixFilter {
public:
    using Matrix = std::array<double, 20>;

    ColorMatrixFilter();
    explicit ColorMatrixFilter(Matrix const& matrix)
        : m_matrix(matrix)
    {
    }

    Matrix const& matrix() const { return m_matrix; }
    void setMatrix(Matrix const& matrix) { m_matrix = matrix; }
    bool isIdentity() const;

    std::uint32_t apply(std::uint32_t argb) const;

    bool operator==(ColorMatrixFilter const&) const = default;

private:
    Matrix m_matrix;
};

}
