#pragma once

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"

#include <memory>
#include <string>
#include <string_view>

namespace app {

// Draws display objects into bitmaps. Its main use replaces a tall text field by a column of
// bitmap strips, each at most 4000 pixels high, named after the field.
class CaptueBitmap {
public:
    CaptueBitmap() = delete;

    static constexpr std::string_view stripPrefix = "addedImage_havetoremove_";
    static constexpr double largestStripPixels = 4000;

    // The strip's name: the prefix, the area's instance name and the strip's number from 1.
    static std::string stripName(std::string_view areaName, int number);

    // Replaces the area by strips of everything its parent shows over it, drawn at the
    // resolution and shown at 1 / resolution on top of the parent's children; the area is
    // hidden. Gives the last strip, or null when the area has no parent or no height.
    static std::shared_ptr<rt::Bitmap> captureBigTextFields(rt::DisplayObject& area, double resolution = 1);
    // Removes the area's strips (only its own: names of other fields never match) and shows it.
    static void deleteCapturedBigText(rt::DisplayObject& area);

    // The target from its own origin at its width and height, not placed anywhere.
    static std::shared_ptr<rt::Bitmap> capture(rt::DisplayObject const& target, double resolution = 1);
    // An opaque capture placed over the target's bounds in its parent.
    static std::shared_ptr<rt::Bitmap> capture2(rt::DisplayObject const& target, double resolution = 1);
    // The target drawn without its rotation.
    static std::shared_ptr<rt::Bitmap> capture3(
        rt::DisplayObject& target, double resolution = 1, double moreWidth = 0);
};

}
