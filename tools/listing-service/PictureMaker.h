#pragma once

#include <cstdint>
#include <vector>

namespace listing {

enum class PictureKind { Facade, Room, Plan, News };

// Draws the service's sample pictures with Cairo and encodes them as JPEG. The same seed
// always gives the same picture.
class PictureMaker {
public:
    // Photo slot 1 to 9 of a listing: the facade first, then rooms and now and then a plan.
    static std::vector<std::uint8_t> listingPhoto(std::int64_t listing, int slot);
    static std::vector<std::uint8_t> newsPicture(std::int64_t news);
    // The small picture a news body carries inline.
    static std::vector<std::uint8_t> inlinePicture(std::int64_t news);
    static std::vector<std::uint8_t> draw(PictureKind, std::uint64_t seed, int width, int height);
};

}
