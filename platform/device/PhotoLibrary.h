#pragma once

#include "platform/core/Result.h"
#include "platform/core/Subscription.h"
#include "platform/device/PickedMedia.h"

#include <optional>

namespace rt {

// The device photo library: lets the user pick a photo or video, and takes a picture in.
// Answers come on a later turn; dropping the subscription means no answer at all.
class PhotoLibrary {
public:
    virtual ~PhotoLibrary() = default;
    virtual bool isBrowseSupported() const = 0;
    virtual Subscription browse(MediaKind kind, MediaCallback onDone) = 0;

    virtual bool isAddSupported() const = 0;
    // Adds an encoded picture (JPEG or PNG bytes).
    virtual Subscription addImage(
        std::vector<std::uint8_t> encodedPicture, std::function<void(Result<void>)> onDone)
        = 0;
};

}
