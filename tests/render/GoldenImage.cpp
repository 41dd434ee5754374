/*
 * Judges a rendered bitmap against a stored PNG by counting pixels that are visibly off, not by
 * comparing bytes. The comparison first rules out update mode, an unreadable golden and a size
 * mismatch, so the pixel loop can index both images with the same coordinates. Each pixel is
 * reduced to its worst channel difference, and the count of bad pixels decides the result.
 */
#include <gtest/gtest.h>

#include "tests/render/GoldenImage.h"

#include "platform/render/Renderer.h"

#include <cairo.h>

#include <cstdlib>
#include <fstream>

namespace {

// Two limits work together: a channel difference of 40 still passes and 41 marks the pixel as
// differing, then up to 1% of pixels may differ. A 100x50 image passes with 50 such pixels and
// fails with 51.
constexpr int s_channelTolerance = 40;
constexpr double s_allowedShare = 0.01;

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Takes the largest difference over the four bytes, alpha included, not their sum: 0xFF102030
// against 0xFF103A30 gives 26.
std::uint32_t channelDistance(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        worst = std::max<std::uint32_t>(worst, static_cast<std::uint32_t>(std::abs(difference)));
    }
    return worst;
}

}

testing::AssertionResult matchesGolden(const rt::BitmapData& actual, const std::string& name)
{
    std::string path = std::string(ZORV_FIXTURES) + "/golden/" + name + ".png";
    const char* update = std::getenv("ZORV_UPDATE_GOLDEN");
    // Checked before the golden is read, so a fixture that does not exist yet can be created.
    // Values other than exactly "1" compare as usual.
    if (update && std::string(update) == "1") {
        writeFile(path, rt::Renderer::encodePng(actual));
        return testing::AssertionSuccess() << "rewrote " << path;
    }
    cairo_surface_t* expected = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed load through the surface's status, not a null pointer, and the error
    // surface may be destroyed like a normal one.
    if (cairo_surface_status(expected) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(expected);
        writeFile(name + ".actual.png", rt::Renderer::encodePng(actual));
        return testing::AssertionFailure() << "no golden image " << path;
    }
    int width = cairo_image_surface_get_width(expected);
    int height = cairo_image_surface_get_height(expected);
    if (width != actual.width() || height != actual.height()) {
        cairo_surface_destroy(expected);
        return testing::AssertionFailure() << name << ": size " << actual.width() << "x" << actual.height()
                                           << ", golden " << width << "x" << height;
    }
    bool hasAlpha = cairo_image_surface_get_format(expected) == CAIRO_FORMAT_ARGB32;
    const unsigned char* data = cairo_image_surface_get_data(expected);
    int stride = cairo_image_surface_get_stride(expected);
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and may include padding, so the row is found on the byte pointer
        // before the cast.
        const auto* row
            = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // ARGB32 holds premultiplied colour, which is undone before comparing. Without alpha
            // the top byte is undefined, so it is forced opaque: 0x00336699 becomes 0xFF336699.
            std::uint32_t want = hasAlpha ? rt::unpremultiply(row[x]) : (row[x] | 0xFF000000);
            if (channelDistance(want, actual.pixel32(x, y)) > s_channelTolerance)
                ++differing;
        }
    }
    cairo_surface_destroy(expected);
    if (differing > s_allowedShare * width * height) {
        writeFile(name + ".actual.png", rt::Renderer::encodePng(actual));
        return testing::AssertionFailure() << name << ": " << differing << " of " << width * height
                                           << " pixels differ; wrote " << name << ".actual.png";
    }
    return testing::AssertionSuccess();
}
