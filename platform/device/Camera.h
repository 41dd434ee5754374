#pragma once

#include "platform/core/Subscription.h"
#include "platform/device/PickedMedia.h"

namespace rt {

// The device camera: takes a still photo or records a video. The answer comes on a later turn;
// dropping the subscription means no answer at all.
class Camera {
public:
    virtual ~Camera() = default;
    virtual bool isSupported() const = 0;
    virtual Subscription capture(MediaKind kind, MediaCallback onDone) = 0;
};

}
