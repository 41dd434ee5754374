/*
 * Decodes a JPEG into a caller's 32-bit pixel buffer, in as many calls as the caller likes. start
 * reads the header, checks the limits and picks the scale; each readRows then continues at
 * libjpeg's own row counter. Both reach libjpeg through a guarded function that turns its error
 * jump into false. A failure or the last row goes through end, which drops the decoder state and
 * keeps the outcome for later calls.
 */
#include "platform/io/JpegRowReader.h"

#include "platform/io/JpegErrors.h"

#include <algorithm>
#include <bit>

namespace rt {

// Must stay at one address, since info points into errors. info starts zeroed, so the destructor
// also works when jpeg_create_decompress never ran, as with empty bytes.
struct JpegRowReader::State {
    JpegErrors errors;
    jpeg_decompress_struct info {};

    State() { info.err = errors.route(); }
    ~State() { jpeg_destroy_decompress(&info); }
    State(State const&) = delete;
    State& operator=(State const&) = delete;
};

namespace {

    // NOTE: the guarded functions call into libjpeg under their own landing: a failure jumps
    // back to their setjmp, so neither holds an object with a destructor.

    J_COLOR_SPACE colorSpace(JpegRowReader::Layout layout)
    {
        if (layout == JpegRowReader::Layout::Rgba)
            return JCS_EXT_RGBA;
        // Bytes B, G, R, A make 0xAARRGGBB in a little-endian word; A, R, G, B in a big-endian one.
        return std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    }

    // The largest of 1/8, 1/4 and 1/2 that still covers `cover`; 1 when none does or none is asked.
    unsigned scaleDenominator(jpeg_decompress_struct const& info, PictureSize cover)
    {
        if (cover.width <= 0 || cover.height <= 0)
            return 1;
        // The division rounds up, as libjpeg does for scaled output. For 1000 x 800 and a cover of
        // 240 x 180, 1/8 gives 125 x 100 and is too small; 1/4 gives 250 x 200 and is taken.
        for (unsigned denominator : { 8u, 4u, 2u }) {
            if ((info.image_width + denominator - 1) / denominator >= unsigned(cover.width)
                && (info.image_height + denominator - 1) / denominator >= unsigned(cover.height))
                return denominator;
        }
        return 1;
    }

    bool startGuarded(jpeg_decompress_struct* info, JpegErrors* errors, std::span<std::uint8_t const> bytes,
        DecodeLimits limits, PictureSize cover, J_COLOR_SPACE space)
    {
        if (setjmp(errors->jump))
            return false;
        jpeg_create_decompress(info);
        // Has to follow jpeg_create_decompress, which clears this field.
        info->progress = errors->limitScans(limits.maxJpegScans);
        jpeg_mem_src(info, bytes.data(), bytes.size());
        jpeg_read_header(info, TRUE);
        if (!limits.admits(info->image_width, info->image_height))
            return false;
        info->scale_num = 1;
        info->scale_denom = scaleDenominator(*info, cover);
        info->out_color_space = space;
        jpeg_start_decompress(info);
        return info->output_width > 0 && info->output_height > 0;
    }

    bool readGuarded(jpeg_decompress_struct* info, JpegErrors* errors, std::uint8_t* pixels, int rows)
    {
        if (setjmp(errors->jump))
            return false;
        std::size_t const stride = std::size_t(info->output_width) * 4;
        // Clamped to the picture: at row 96 of 100 with 16 rows asked, last is 100 and a band of 4
        // remains.
        JDIMENSION const last = std::min<JDIMENSION>(info->output_height, info->output_scanline + rows);
        // libjpeg may give fewer rows than asked, so the loop follows output_scanline and builds
        // the band anew each time.
        while (info->output_scanline < last) {
            JSAMPROW band[16];
            JDIMENSION const count = std::min<JDIMENSION>(16, last - info->output_scanline);
            for (JDIMENSION i = 0; i < count; ++i)
                band[i] = pixels + (info->output_scanline + i) * stride;
            if (jpeg_read_scanlines(info, band, count) == 0)
                return false;
        }
        // libjpeg accepts this call only after the last row. It reads on to the end marker and may
        // still find the file cut short, which readRows checks afterwards.
        if (info->output_scanline == info->output_height)
            jpeg_finish_decompress(info);
        return true;
    }

}

JpegRowReader::JpegRowReader(
    std::span<std::uint8_t const> bytes, DecodeLimits limits, PictureSize cover, Layout layout)
    : m_bytes(bytes)
    , m_limits(limits)
    , m_cover(cover)
    , m_layout(layout)
{
}

JpegRowReader::~JpegRowReader() = default;

std::optional<PictureSize> JpegRowReader::start()
{
    // A second start returns nullopt and leaves a running decode as it is.
    if (m_state || m_progress != Progress::Reading)
        return std::nullopt;
    m_state = std::make_unique<State>();
    if (m_bytes.empty()
        || !startGuarded(
            &m_state->info, &m_state->errors, m_bytes, m_limits, m_cover, colorSpace(m_layout))) {
        end(Progress::Failed);
        return std::nullopt;
    }
    return PictureSize { static_cast<int>(m_state->info.output_width),
        static_cast<int>(m_state->info.output_height) };
}

JpegRowReader::Progress JpegRowReader::readRows(std::uint8_t* pixels, int rows)
{
    // Before start this gives Failed without recording it, so start can still follow.
    if (!m_state)
        return m_progress == Progress::Done ? Progress::Done : Progress::Failed;
    if (!readGuarded(&m_state->info, &m_state->errors, pixels, std::max(rows, 1)))
        return end(Progress::Failed);
    m_rowsRead = static_cast<int>(m_state->info.output_scanline);
    // A file that ends early reads on as grey: it has failed as soon as that shows.
    if (m_state->errors.isTruncated)
        return end(Progress::Failed);
    if (m_state->info.output_scanline == m_state->info.output_height)
        return end(Progress::Done);
    return Progress::Reading;
}

JpegRowReader::Progress JpegRowReader::end(Progress progress)
{
    m_state.reset();
    m_progress = progress;
    return progress;
}

}
