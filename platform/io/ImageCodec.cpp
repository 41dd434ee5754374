/*
 * Turns JPEG and PNG bytes into RGBA pictures and back, through libjpeg and libpng. Decoding
 * starts from the leading bytes: sniff picks the format, and decode hands over to decodeJpeg or
 * decodePng. JPEG rows come from a JpegRowReader, while PNG work and JPEG encoding call the
 * library directly, each under its own setjmp landing that ends in nullopt. No state is kept
 * between calls. The encoders take a picture only when its buffer length matches its size.
 */
#include "platform/io/ImageCodec.h"

#include "platform/io/JpegErrors.h"
#include "platform/io/JpegRowReader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include <png.h>

namespace rt {

namespace {

    // NOTE: the decoders report errors by longjmp; everything they fill lives behind a pointer
    // set before setjmp, so no local changes value between the jump and its landing.

    bool isValidImage(RasterImage const& image)
    {
        // The width is widened before the multiplication, so the byte count is not computed in
        // int. The encoders step through rgba by width * 4 and rely on this exact length: a 3 x 2
        // picture must hold 24 bytes.
        return image.width > 0 && image.height > 0
            && image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4;
    }

    // libpng's read position in the input. offset stays at or below bytes.size(), which keeps the
    // subtraction in pngRead from wrapping.
    struct PngReader {
        std::span<std::uint8_t const> bytes;
        std::size_t offset = 0;
    };

    void pngRead(png_structp png, png_bytep target, png_size_t length)
    {
        auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
        // libpng needs exactly length bytes; there is no partial read. With 100 bytes, offset 90
        // and a request for 20, only 10 are left, so png_error jumps to the landing in decodePng
        // and the copy does not run.
        if (reader->bytes.size() - reader->offset < length)
            png_error(png, "truncated");
        std::memcpy(target, reader->bytes.data() + reader->offset, length);
        reader->offset += length;
    }

    // libpng requires that its error handler does not return. The message is dropped, since
    // callers learn of a failure only through nullopt.
    void pngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

    // Given in place of null, with which libpng would print its warnings to stderr.
    void pngWarning(png_structp, png_const_charp) { }

    void pngWrite(png_structp png, png_bytep data, png_size_t length)
    {
        auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
        out->insert(out->end(), data, data + length);
    }

    // The data is already in the vector, so nothing needs flushing. The function must still be
    // given: with null, libpng falls back to its stdio flush, which would treat the vector as a
    // FILE.
    void pngFlush(png_structp) { }

}

ImageFormat ImageCodec::sniff(std::span<std::uint8_t const> bytes)
{
    static constexpr std::uint8_t pngSignature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    // Each size test comes before the bytes are looked at, so empty or very short input ends as
    // Unknown.
    if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return ImageFormat::Jpeg;
    if (bytes.size() >= sizeof pngSignature
        && std::equal(std::begin(pngSignature), std::end(pngSignature), bytes.begin()))
        return ImageFormat::Png;
    return ImageFormat::Unknown;
}

std::optional<PictureSize> ImageCodec::size(std::span<std::uint8_t const> bytes)
{
    switch (sniff(bytes)) {
    case ImageFormat::Png: {
        // The first chunk after the signature is IHDR: length, type, width, height.
        if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
            return std::nullopt;
        // Big-endian: the bytes 00 00 02 80 give 640. Each shifted byte is made unsigned first,
        // because a shift by 24 in int would overflow from 0x80 up.
        auto read32 = [&bytes](std::size_t at) {
            return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16
                | std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
        };
        std::uint32_t width = read32(16), height = read32(20);
        // Both sides must fit an int after the cast. This is not DecodeLimits, so a size reported
        // here may still be refused by decode.
        if (width == 0 || height == 0 || width > 1u << 30 || height > 1u << 30)
            return std::nullopt;
        return PictureSize { static_cast<int>(width), static_cast<int>(height) };
    }
    case ImageFormat::Jpeg: {
        auto errors = std::make_unique<JpegErrors>();
        auto info = std::make_unique<jpeg_decompress_struct>();
        info->err = errors->route();
        // The struct starts zeroed, so destroying it is valid even when the jump comes before
        // libjpeg has set up its memory manager.
        if (setjmp(errors->jump)) {
            jpeg_destroy_decompress(info.get());
            return std::nullopt;
        }
        jpeg_create_decompress(info.get());
        jpeg_mem_src(info.get(), bytes.data(), bytes.size());
        jpeg_read_header(info.get(), TRUE);
        PictureSize found { static_cast<int>(info->image_width), static_cast<int>(info->image_height) };
        jpeg_destroy_decompress(info.get());
        return found;
    }
    case ImageFormat::Unknown:
        break;
    }
    return std::nullopt;
}

std::optional<RasterImage> ImageCodec::decode(
    std::span<std::uint8_t const> bytes, DecodeLimits limits, PictureSize cover)
{
    switch (sniff(bytes)) {
    case ImageFormat::Jpeg:
        return decodeJpeg(bytes, limits, cover);
    case ImageFormat::Png:
        // cover is not passed on: a PNG decodes at full size.
        return decodePng(bytes, limits);
    case ImageFormat::Unknown:
        break;
    }
    return std::nullopt;
}

namespace {

    // The whole picture in one go into the rows `target` gives for the output size; false
    // where the reader fails or `target` gives none.
    bool decodeJpegRows(std::span<std::uint8_t const> bytes, DecodeLimits limits, PictureSize cover,
        JpegRowReader::Layout layout, std::function<std::uint8_t*(int width, int height)> const& target)
    {
        JpegRowReader reader(bytes, limits, cover, layout);
        auto const size = reader.start();
        // target runs only once the header has passed the limits, so the caller allocates nothing
        // for a refused picture. A null stops here, and the reader's destructor frees libjpeg's
        // state.
        std::uint8_t* const rows = size ? target(size->width, size->height) : nullptr;
        // Asking for the full height takes one call to the last row, so anything but Done is a
        // failure.
        return rows && reader.readRows(rows, size->height) == JpegRowReader::Progress::Done;
    }

}

std::optional<RasterImage> ImageCodec::decodeJpeg(
    std::span<std::uint8_t const> bytes, DecodeLimits limits, PictureSize cover)
{
    auto image = std::make_unique<RasterImage>();
    bool const decoded
        = decodeJpegRows(bytes, limits, cover, JpegRowReader::Layout::Rgba, [&image](int width, int height) {
              image->width = width;
              image->height = height;
              image->rgba.resize(static_cast<std::size_t>(width) * height * 4);
              return image->rgba.data();
          });
    if (!decoded || !isValidImage(*image))
        return std::nullopt;
    return std::move(*image);
}

bool ImageCodec::decodeJpegPixels(std::span<std::uint8_t const> bytes,
    std::function<std::uint32_t*(int width, int height)> const& pixels, DecodeLimits limits,
    PictureSize cover)
{
    // Pixel32 orders the bytes so that each four read back as one native word. When false comes
    // back after `pixels` gave room, some rows may already have been written there.
    return decodeJpegRows(bytes, limits, cover, JpegRowReader::Layout::Pixel32,
        [&pixels](int width, int height) { return reinterpret_cast<std::uint8_t*>(pixels(width, height)); });
}

std::optional<RasterImage> ImageCodec::decodePng(std::span<std::uint8_t const> bytes, DecodeLimits limits)
{
    auto image = std::make_unique<RasterImage>();
    auto reader = std::make_unique<PngReader>(PngReader { .bytes = bytes });
    auto rows = std::make_unique<std::vector<png_bytep>>();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngWarning);
    if (!png)
        return std::nullopt;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    png_set_read_fn(png, reader.get(), pngRead);
    // Ancillary chunks may not unpack into more than this (guards compressed text bombs).
    png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    // Checked before any pixel memory is reserved. With the default of 40,000,000 pixels, 10000 x
    // 5000 is refused, and whatever passes needs at most 160 MB.
    if (!limits.admits(width, height))
        png_error(png, "too large");
    int colorType = png_get_color_type(png, info);
    // The transforms bring the different PNG kinds to 8-bit RGBA: palettes become RGB, grey below
    // 8 bits widens, and a tRNS chunk becomes alpha. A 16-bit grey pixel goes from 2 bytes to 1,
    // then to 3 as RGB and to 4 with the 0xff alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // libpng writes this many bytes through each row pointer, so a longer row would run past the
    // buffer. The value includes the transforms only after png_read_update_info.
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4)
        png_error(png, "unexpected row layout");
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // The row pointers go into rgba, so they are taken after its resize, and it must not be
    // resized again until the image is read.
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        (*rows)[y] = image->rgba.data() + static_cast<std::size_t>(y) * width * 4;
    png_read_image(png, rows->data());
    // Reads on to the end chunk, so a file cut off just after its last row still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return std::move(*image);
}

std::optional<std::vector<std::uint8_t>> ImageCodec::encodeJpeg(RasterImage const& image, int quality)
{
    if (!isValidImage(image))
        return std::nullopt;
    auto errors = std::make_unique<JpegErrors>();
    auto info = std::make_unique<jpeg_compress_struct>();
    // A null start makes jpeg_mem_dest allocate the output with malloc, hence std::free and not
    // delete.
    auto buffer = std::make_unique<unsigned char*>(nullptr);
    auto size = std::make_unique<unsigned long>(0);
    info->err = errors->route();
    if (setjmp(errors->jump)) {
        jpeg_destroy_compress(info.get());
        std::free(*buffer);
        return std::nullopt;
    }
    jpeg_create_compress(info.get());
    jpeg_mem_dest(info.get(), buffer.get(), size.get());
    info->image_width = static_cast<JDIMENSION>(image.width);
    info->image_height = static_cast<JDIMENSION>(image.height);
    info->input_components = 4;
    info->in_color_space = JCS_EXT_RGBA;
    // Needs in_color_space already set. It also resets the quantization tables, so the quality has
    // to come after it.
    jpeg_set_defaults(info.get());
    jpeg_set_quality(info.get(), std::clamp(quality, 0, 100), TRUE);
    jpeg_start_compress(info.get(), TRUE);
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and gives the offset
    // of the next row.
    while (info->next_scanline < info->image_height) {
        auto* row = const_cast<JSAMPROW>(
            image.rgba.data() + static_cast<std::size_t>(info->next_scanline) * image.width * 4);
        jpeg_write_scanlines(info.get(), &row, 1);
    }
    jpeg_finish_compress(info.get());
    // The address and length of the complete output are in *buffer and *size only after
    // jpeg_finish_compress.
    std::vector<std::uint8_t> bytes(*buffer, *buffer + *size);
    jpeg_destroy_compress(info.get());
    std::free(*buffer);
    return bytes;
}

std::optional<std::vector<std::uint8_t>> ImageCodec::encodePng(RasterImage const& image)
{
    if (!isValidImage(image))
        return std::nullopt;
    auto bytes = std::make_unique<std::vector<std::uint8_t>>();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngWarning);
    if (!png)
        return std::nullopt;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return std::nullopt;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::nullopt;
    }
    png_set_write_fn(png, bytes.get(), pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
        PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.rgba.data() + static_cast<std::size_t>(y) * image.width * 4);
    // Writes the end chunk, without which decodePng would reject the result.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::move(*bytes);
}

}
