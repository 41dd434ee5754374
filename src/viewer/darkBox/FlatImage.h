#pragma once

#include "src/viewer/darkBox/PictureImage.h"

namespace app {

// A flat picture fitted into the area, centred, with pinch zoom.
class FlatImage : public PictureImage {
protected:
    void placePicture(std::shared_ptr<rt::BitmapData> const& picture) override;
};

}
