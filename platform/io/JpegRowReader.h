#pragma once

#include "platform/io/ImageCodec.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace rt {

// A JPEG decoded a few rows at a time, so that one picture can spread over several turns.
// The bytes must outlive the reader. libjpeg's state lives from `start` until the last row,
// a failure or the reader's end, whichever comes first.
class JpegRowReader {
public:
    enum class Layout {
        Rgba, // bytes R, G, B, A
        Pixel32, // 32-bit words 0xAARRGGBB in the machine's byte order (what bitmaps hold)
    };
    enum class Progress { Reading, Done, Failed };

    // With `cover` set the picture decodes at 1/2, 1/4 or 1/8 of its size when that still
    // covers it on both sides (see ImageCodec::decode); the limits apply to the full size.
    JpegRowReader(std::span<std::uint8_t const> bytes, DecodeLimits limits, PictureSize cover, Layout layout);
    ~JpegRowReader();
    JpegRowReader(JpegRowReader const&) = delete;
    JpegRowReader& operator=(JpegRowReader const&) = delete;

    // Reads the header and readies the decoder: the output size, or nullopt for bytes that
    // are no JPEG it can read or a picture past the limits (the reader has then failed).
    std::optional<PictureSize> start();
    // Decodes up to `rows` more rows into `pixels`, the whole output (4 bytes a pixel, rows
    // one after the other). Failed for corrupt or truncated data; after Done or Failed it
    // reads nothing more.
    Progress readRows(std::uint8_t* pixels, int rows);
    int rowsRead() const { return m_rowsRead; }

private:
    struct State;

    Progress end(Progress);

    std::span<std::uint8_t const> m_bytes;
    DecodeLimits m_limits;
    PictureSize m_cover;
    Layout m_layout;
    std::unique_ptr<State> m_state;
    Progress m_progress = Progress::Reading;
    int m_rowsRead = 0;
};

}
