#pragma once

#include "platform/core/EventLoop.h"
#include "platform/core/Subscription.h"
#include "platform/render/BitmapCodec.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rt {

// Decodes JPEG or PNG bytes on a later turn of the loop, as a picture only. The callback gets
// the buffer, or null when the bytes are no picture it can hold; dropping the subscription
// before that turn means no call.
class PictureDecoder {
public:
    PictureDecoder() = delete;

    using Decoded = std::function<void(std::shared_ptr<BitmapData>)>;

    [[nodiscard]] static Subscription decode(EventLoop&, std::vector<std::uint8_t> bytes, Decoded onDecoded,
        DecodeLimits limits = BitmapCodec::s_bitmapLimits, PictureSize cover = {});
};

}
