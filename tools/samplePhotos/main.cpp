// Makes the sample photos the desktop camera and photo library offer when no folder is given
// (Data/photos/) and the small orientation fixtures of the tests (tests/fixtures/photos/):
// pictures drawn with Cairo, stored turned or mirrored as a camera would store them, with
// the EXIF orientation that turns them upright, and a PNG past the pixel buffer's limit.
//
//   zorv-sample-photos DATA_PHOTO_FOLDER FIXTURE_FOLDER

#include "platform/io/ImageCodec.h"
#include "platform/io/RasterImage.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the drawing on a Cairo surface and copies the result into tightly packed RGBA bytes. The
// surface has no alpha channel, so each pixel is given 255.
rt::RasterImage drawn(int width, int height, std::function<void(cairo_t*)> const& draw)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    // Pending drawing must reach the memory before it is read directly.
    cairo_surface_flush(surface);
    rt::RasterImage image { .width = width, .height = height, .rgba = {} };
    unsigned char const* data = cairo_image_surface_get_data(surface);
    // The stride is in bytes and may exceed width * 4, so each row is found through it rather than
    // by counting pixels.
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto const* row
            = reinterpret_cast<std::uint32_t const*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // A pixel is one native 32-bit word, 0x00RRGGBB in value. Shifting picks the channels
            // whatever the byte order of the machine, and the cast drops the higher bits.
            image.rgba.push_back(static_cast<std::uint8_t>(row[x] >> 16));
            image.rgba.push_back(static_cast<std::uint8_t>(row[x] >> 8));
            image.rgba.push_back(static_cast<std::uint8_t>(row[x]));
            image.rgba.push_back(255);
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

// Where stored pixel (x, y) shows once the orientation is applied, for a stored picture of
// the given size.
std::pair<int, int> shownAt(int orientation, int x, int y, int width, int height)
{
    // Cases 2 to 4 keep the sides, 5 to 8 exchange x and y. For a stored picture of 32 by 48 with
    // orientation 6, pixel (0, 0) shows at (47, 0), the top right corner of the upright 48 by 32
    // picture: a quarter turn clockwise. With orientation 8 it shows at (0, 31), the bottom left.
    // Any other value, 1 included, leaves the pixel in place.
    switch (orientation) {
    case 2:
        return { width - 1 - x, y };
    case 3:
        return { width - 1 - x, height - 1 - y };
    case 4:
        return { x, height - 1 - y };
    case 5:
        return { y, x };
    case 6:
        return { height - 1 - y, x };
    case 7:
        return { height - 1 - y, width - 1 - x };
    case 8:
        return { y, width - 1 - x };
    default:
        return { x, y };
    }
}

// The picture as a camera stores it for the orientation to show it upright.
rt::RasterImage stored(rt::RasterImage const& upright, int orientation)
{
    // From 5 on the picture lies on its side: an upright 600 by 800 picture is stored as 800 by
    // 600.
    bool swaps = orientation >= 5;
    rt::RasterImage result { .width = swaps ? upright.height : upright.width,
        .height = swaps ? upright.width : upright.height,
        .rgba = std::vector<std::uint8_t>(upright.rgba.size()) };
    // Walks the stored picture and fetches each pixel from the place where it will show. The
    // mapping is one to one, so each stored pixel is filled once and no inverse table is needed.
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            auto [shownX, shownY] = shownAt(orientation, x, y, result.width, result.height);
            // Each offset uses the width of its own picture. Upright 48 by 32 with orientation 6:
            // stored (0, 0) reads from (47, 0), byte 188, and writes to byte 0.
            auto from = (static_cast<std::size_t>(shownY) * upright.width + shownX) * 4;
            auto to = (static_cast<std::size_t>(y) * result.width + x) * 4;
            std::copy_n(upright.rgba.begin() + static_cast<long>(from), 4,
                result.rgba.begin() + static_cast<long>(to));
        }
    }
    return result;
}

// An APP1 segment with a little-endian TIFF block whose one directory holds the orientation.
Bytes withOrientation(Bytes jpeg, int orientation)
{
    Bytes segment = { 0xff, 0xe1, 0, 0, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12,
        0x01, 3, 0, 1, 0, 0, 0, static_cast<std::uint8_t>(orientation), 0, 0, 0, 0, 0, 0, 0 };
    // The length field counts its own two bytes but not the two marker bytes before it, and JPEG
    // stores it high byte first, unlike the little-endian values inside. The 36 bytes here give
    // 34.
    auto length = segment.size() - 2;
    segment[2] = static_cast<std::uint8_t>(length >> 8);
    segment[3] = static_cast<std::uint8_t>(length);
    // The first two bytes of a JPEG are its start marker, which must stay in front. The segment
    // goes directly behind it, where EXIF readers look.
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

// Takes the upright picture and does the turning itself, so the pixels and the tag agree by using
// the same orientation. The result is false when encoding fails or the stream reports an error; a
// file that could not be opened is caught by the same check at the end.
bool write(std::filesystem::path const& file, rt::RasterImage const& upright, int orientation, int quality)
{
    auto jpeg = rt::ImageCodec::encodeJpeg(stored(upright, orientation), quality);
    if (!jpeg)
        return false;
    Bytes bytes = withOrientation(std::move(*jpeg), orientation);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::printf("%s: %zu bytes, orientation %d\n", file.c_str(), bytes.size(), orientation);
    return static_cast<bool>(out);
}

// Splits 0xRRGGBB into Cairo's 0 to 1 range. The shift binds tighter than the mask, so no inner
// brackets are needed.
void rgb(cairo_t* cr, std::uint32_t color)
{
    cairo_set_source_rgb(
        cr, (color >> 16 & 0xff) / 255.0, (color >> 8 & 0xff) / 255.0, (color & 0xff) / 255.0);
}

// Four quadrants of distinct colours: any turn or mirror shows at once.
rt::RasterImage quadrants()
{
    return drawn(48, 32, [](cairo_t* cr) {
        std::uint32_t const colors[] = { 0xE02020, 0x20C040, 0x2040E0, 0xF0D020 };
        // The remainder picks the column and the quotient the row: i = 2 starts at (0, 16), the
        // lower left. As 48 by 32 is not square, exchanged sides also show in the size.
        for (int i = 0; i < 4; ++i) {
            rgb(cr, colors[i]);
            cairo_rectangle(cr, (i % 2) * 24, (i / 2) * 16, 24, 16);
            cairo_fill(cr);
        }
    });
}

// A house under a sky, its caption in the top-left corner.
rt::RasterImage house(
    int width, int height, std::uint32_t wall, std::uint32_t roof, std::string const& caption)
{
    // Painted from back to front: sky, sun, ground, wall, roof, door, windows, caption. Places are
    // fractions of the width and height, so one drawing serves landscape and portrait.
    return drawn(width, height, [&](cairo_t* cr) {
        cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, height);
        cairo_pattern_add_color_stop_rgb(sky, 0, 0.35, 0.6, 0.9);
        cairo_pattern_add_color_stop_rgb(sky, 1, 0.8, 0.9, 1);
        cairo_set_source(cr, sky);
        cairo_paint(cr);
        // Drops only this reference; the context holds its own until another source is set.
        cairo_pattern_destroy(sky);
        rgb(cr, 0xF5C542);
        cairo_arc(cr, width * 0.82, height * 0.18, height * 0.08, 0, 2 * M_PI);
        cairo_fill(cr);
        rgb(cr, 0x5C8A3A);
        cairo_rectangle(cr, 0, height * 0.72, width, height * 0.28);
        cairo_fill(cr);
        // The wall ends at 0.78 of the height while the ground begins at 0.72, so the house stands
        // in the grass and not on its edge.
        double left = width * 0.22, right = width * 0.78, top = height * 0.42, bottom = height * 0.78;
        rgb(cr, wall);
        cairo_rectangle(cr, left, top, right - left, bottom - top);
        cairo_fill(cr);
        rgb(cr, roof);
        cairo_move_to(cr, left - width * 0.05, top);
        cairo_line_to(cr, width * 0.5, height * 0.2);
        cairo_line_to(cr, right + width * 0.05, top);
        cairo_close_path(cr);
        cairo_fill(cr);
        rgb(cr, 0x6B4226);
        // Measured up from the foot of the wall and centred: 0.46 plus half of 0.08 is 0.5 of the
        // width.
        cairo_rectangle(cr, width * 0.46, bottom - height * 0.2, width * 0.08, height * 0.2);
        cairo_fill(cr);
        rgb(cr, 0xCFE8F7);
        // The left edges of two windows that mirror each other about the middle: 0.28 to 0.38 and
        // 0.62 to 0.72.
        for (double x : { 0.28, 0.62 }) {
            cairo_rectangle(cr, width * x, top + height * 0.07, width * 0.1, height * 0.1);
            cairo_fill(cr);
        }
        rgb(cr, 0x1A1A1A);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, height * 0.05);
        // The point is the left end of the text's baseline, not its top, so it lies lower than the
        // font is high.
        cairo_move_to(cr, width * 0.04, height * 0.08);
        cairo_show_text(cr, caption.c_str());
    });
}

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_PHOTO_FOLDER FIXTURE_FOLDER\n", argv[0]);
        return 2;
    }
    std::filesystem::path photos = argv[1];
    std::filesystem::path fixtures = argv[2];
    std::filesystem::create_directories(photos);
    std::filesystem::create_directories(fixtures);
    // Gathered with &=, which still calls write() after an earlier failure: the remaining files
    // are made and the exit code reports the failure.
    bool written = true;
    written &= write(photos / "sample-1-upright.jpg",
        house(800, 600, 0xE8D8C0, 0xA0402A, "Sample 1: orientation 1"), 1, 80);
    // Sizes are those of the upright picture; this portrait is stored as 800 by 600.
    written &= write(photos / "sample-2-portrait.jpg",
        house(600, 800, 0xD8E0E8, 0x445566, "Sample 2: orientation 6"), 6, 80);
    written &= write(photos / "sample-3-upside-down.jpg",
        house(800, 600, 0xF0E0A0, 0x7A5230, "Sample 3: orientation 3"), 3, 80);
    written &= write(photos / "sample-4-portrait.jpg",
        house(600, 800, 0xE0C8D8, 0x553344, "Sample 4: orientation 8"), 8, 80);
    // One picture serves all eight fixtures, so every one of them should look the same once its
    // orientation is applied.
    auto upright = quadrants();
    for (int orientation = 1; orientation <= 8; ++orientation)
        written &= write(
            fixtures / ("orientation-" + std::to_string(orientation) + ".jpg"), upright, orientation, 95);
    // One pixel more than a pixel buffer may hold: the import must refuse it unread.
    rt::RasterImage overCap {
        .width = 4097, .height = 4096, .rgba = std::vector<std::uint8_t>(4097u * 4096u * 4u, 0)
    };
    if (auto png = rt::ImageCodec::encodePng(overCap)) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its size is printed.
        std::ofstream(fixtures / "over-cap.png", std::ios::binary)
            .write(reinterpret_cast<char const*>(png->data()), static_cast<std::streamsize>(png->size()));
        std::printf("%s: %zu bytes\n", (fixtures / "over-cap.png").c_str(), png->size());
    } else {
        written = false;
    }
    return written ? 0 : 1;
}
