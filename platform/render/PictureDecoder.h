#pragma once

#include "platform/core/EventLoop.h"
#include "platform/core/Subscription.h"
#include "platform/render/BitmapCodec.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rt {

// Decodes JPEG or PNG bytes on later turns of the loop, as a picture only. The callback gets
// the buffer, or null when the bytes are no picture it can hold; it never runs inside
// `decode`, and dropping the subscription before it runs means no call and nothing kept.
// A JPEG decodes a band of rows a frame, the first on the next turn and the others each in a
// later frame, taking its picture turn (EventLoop::takePictureTurn) when still free but never
// waiting for it, so that a large one spreads over frames; anything else decodes in one go on
// the next turn.
class PictureDecoder {
public:
    PictureDecoder() = delete;

    using Decoded = std::function<void(std::shared_ptr<BitmapData>)>;

    // The most output pixels of one JPEG decoded in a frame (a band is at least one row; the
    // rows are shared out evenly): a 400 by 300 list photo comes in three bands of 0.15 to
    // 0.2 ms each here. A larger picture takes at most `s_mostJpegBands` bands, so that it
    // shows within a few frames: a 1024 by 768 photo comes in four of about 0.5 ms.
    static constexpr int s_jpegPixelsPerFrame = 48'000;
    static constexpr int s_mostJpegBands = 4;

    [[nodiscard]] static Subscription decode(EventLoop&, std::vector<std::uint8_t> bytes, Decoded onDecoded,
        DecodeLimits limits = BitmapCodec::s_bitmapLimits, PictureSize cover = {});
};

}
