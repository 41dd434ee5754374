#pragma once

#include "src/shell/appManager/LightImage.h"

#include "platform/display/Point.h"

namespace app {

// A stamp placed on the photo: a picture at its own size, without the watermark, that the
// stamp tool drags, turns and scales.
class StampItem : public LightImage {
public:
    StampItem();

    // The point of the stamp the current two-finger gesture holds, in the stamp's space.
    rt::Point firstPoint;
};

}
