#pragma once

#include "platform/core/Object.h"
#include "platform/display/BitmapData.h"

#include <memory>

namespace app {

// What a row of the photo list carries in its link: the photo it shows.
struct LinkPhoto : rt::Object {
    explicit LinkPhoto(std::shared_ptr<rt::BitmapData> photo)
        : bitmap(std::move(photo))
    {
    }

    std::shared_ptr<rt::BitmapData> bitmap;
};

}
