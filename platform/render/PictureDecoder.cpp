#include "platform/render/PictureDecoder.h"

namespace rt {

Subscription PictureDecoder::decode(
    EventLoop& loop, std::vector<std::uint8_t> bytes, Decoded onDecoded, DecodeLimits limits)
{
    return loop.post([bytes = std::move(bytes), onDecoded = std::move(onDecoded), limits] {
        onDecoded(BitmapCodec::decode(bytes, limits));
    });
}

}
