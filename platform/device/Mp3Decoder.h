#pragma once

#include "platform/core/Result.h"
#include "platform/device/DecodedSound.h"

#include <span>

namespace rt {

// Decodes a whole MP3 file (libmpg123) into 44 100 Hz stereo samples, up to 15 minutes.
class Mp3Decoder {
public:
    static Result<DecodedSound> decode(std::span<std::uint8_t const> bytes);
};

}
