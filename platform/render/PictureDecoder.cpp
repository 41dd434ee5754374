#include "platform/render/PictureDecoder.h"

namespace rt {

Subscription PictureDecoder::decode(EventLoop& loop, std::vector<std::uint8_t> bytes, Decoded onDecoded,
    DecodeLimits limits, PictureSize cover)
{
    return loop.post([bytes = std::move(bytes), onDecoded = std::move(onDecoded), limits, cover] {
        onDecoded(BitmapCodec::decode(bytes, limits, cover));
    });
}

}
