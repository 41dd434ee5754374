/*
 * Compares rendered bitmaps with stored PNG images and explains a mismatch in the test's output.
 * matchesGolden loads the stored image, hands both bitmaps to imagesMatch, and writes the actual
 * one to the working directory when the comparison fails or there is nothing to compare with. In
 * update mode it overwrites the stored image and compares nothing.
 */
#include "tests/support/GoldenImage.h"

#include "platform/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

void writeFile(std::string const& path, std::vector<std::uint8_t> const& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Gives the largest difference among the four 8-bit channels of two pixels, not their sum:
// 0xFF102030 and 0xFF122033 differ by 0, 2, 0 and 3, so the result is 3.
int channelDistance(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Both bytes become signed before the subtraction; unsigned values would wrap whenever the
        // second is larger.
        int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        worst = std::max(worst, std::abs(difference));
    }
    return worst;
}

bool isLooserThanDefault(GoldenTolerance const& tolerance)
{
    // Taken from the struct's own defaults, so a change of those moves this limit along.
    const GoldenTolerance near;
    return tolerance.channel > near.channel || tolerance.pixelShare > near.pixelShare;
}

std::string goldenPath(std::string const& name)
{
    return std::string(ZORV_FIXTURES) + "/golden/" + name + ".png";
}

}

testing::AssertionResult imagesMatch(
    rt::BitmapData const& expected, rt::BitmapData const& actual, GoldenTolerance const& tolerance)
{
    // Checked before any pixel, so a loose tolerance without a reason fails even for identical
    // images.
    if (isLooserThanDefault(tolerance) && tolerance.reason.empty())
        return testing::AssertionFailure() << "a tolerance looser than the default needs its reason";
    // Unequal sizes must stop here, because the loop below uses one index for both buffers.
    if (expected.width() != actual.width() || expected.height() != actual.height())
        return testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height()
                                           << ", expected " << expected.width() << "x" << expected.height();
    int const width = expected.width();
    int const height = expected.height();
    // One flag per pixel, row by row, kept for the block search after the count.
    std::vector<bool> differs(static_cast<std::size_t>(width) * height);
    int differing = 0;
    int worst = 0;
    for (std::size_t at = 0; at < differs.size(); ++at) {
        int distance = channelDistance(expected.data()[at], actual.data()[at]);
        worst = std::max(worst, distance);
        // A distance equal to the tolerance still passes: with the default of 2, a pixel counts
        // from 3 on.
        differs[at] = distance > tolerance.channel;
        differing += differs[at] ? 1 : 0;
    }
    int pixels = width * height;
    // For 540 by 960 there are 518400 pixels and the default share allows 518.4, so 518 differing
    // pixels pass and 519 fail.
    if (differing > tolerance.pixelShare * pixels)
        return testing::AssertionFailure() << differing << " of " << pixels << " pixels differ by more than "
                                           << tolerance.channel << " (at most " << worst << ")";
    // Edge noise is scattered; a 2 by 2 block that differs is a changed detail, such as a dot.
    auto differsAt
        = [&differs, width](int x, int y) { return differs[static_cast<std::size_t>(y) * width + x]; };
    // Blocks overlap, so one is found at odd and even positions alike. Both loops stop one short
    // of the edge to keep the right and lower neighbours inside; an image one pixel wide or high
    // has no block.
    for (int y = 0; y + 1 < height; ++y) {
        for (int x = 0; x + 1 < width; ++x) {
            if (differsAt(x, y) && differsAt(x + 1, y) && differsAt(x, y + 1) && differsAt(x + 1, y + 1))
                return testing::AssertionFailure() << "the 2 by 2 pixels at " << x << "," << y
                                                   << " differ by more than " << tolerance.channel;
        }
    }
    return testing::AssertionSuccess();
}

std::shared_ptr<rt::BitmapData> loadGolden(std::string const& name)
{
    // Cairo returns a surface object even when the file cannot be read, with the error in its
    // status. The status therefore decides, and the surface is destroyed on every path.
    cairo_surface_t* surface = cairo_image_surface_create_from_png(goldenPath(name).c_str());
    std::shared_ptr<rt::BitmapData> image;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        int width = cairo_image_surface_get_width(surface);
        int height = cairo_image_surface_get_height(surface);
        auto created = rt::BitmapData::create(width, height, { .transparent = true, .fillColor = 0 });
        if (created) {
            image = created.value();
            // Only ARGB32 carries alpha. In other 32-bit pixels such as RGB24 the top byte is
            // undefined, so it is set to opaque when copied.
            bool hasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
            unsigned char const* data = cairo_image_surface_get_data(surface);
            int stride = cairo_image_surface_get_stride(surface);
            for (int y = 0; y < height; ++y) {
                // Rows are found by the stride, which counts bytes and may exceed four times the
                // width; the target rows are packed and step by width.
                auto const* row
                    = reinterpret_cast<std::uint32_t const*>(data + static_cast<std::ptrdiff_t>(y) * stride);
                std::uint32_t* target = image->data() + static_cast<std::ptrdiff_t>(y) * width;
                for (int x = 0; x < width; ++x)
                    target[x] = hasAlpha ? row[x] : (row[x] | 0xFF000000);
            }
            image->touch();
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

testing::AssertionResult matchesGolden(
    rt::BitmapData const& actual, std::string const& name, GoldenTolerance const& tolerance)
{
    char const* update = std::getenv("ZORV_UPDATE_GOLDEN");
    // Only the exact value "1" turns updating on; any other value compares as usual.
    if (update && std::string(update) == "1") {
        writeFile(goldenPath(name), rt::Renderer::encodePng(actual));
        return testing::AssertionSuccess() << "rewrote " << goldenPath(name);
    }
    auto expected = loadGolden(name);
    if (!expected) {
        // A missing golden image is a failure, and the written buffer can serve as the candidate
        // for a new one.
        writeFile(name + ".actual.png", rt::Renderer::encodePng(actual));
        return testing::AssertionFailure()
            << "no golden image " << goldenPath(name) << "; wrote " << name << ".actual.png";
    }
    auto matched = imagesMatch(*expected, actual, tolerance);
    if (!matched) {
        writeFile(name + ".actual.png", rt::Renderer::encodePng(actual));
        // Passes on the reason found by imagesMatch, with the image's name in front and the
        // written file behind.
        return testing::AssertionFailure()
            << name << ": " << matched.message() << "; wrote " << name << ".actual.png";
    }
    return testing::AssertionSuccess();
}
