#pragma once

#include "platform/display/BitmapData.h"
#include "platform/device/StageTextLayer.h"
#include "platform/device/WebView.h"

#include <memory>
#include <vector>

namespace rt {

// Draws what the device shows above the stage into a screen-sized frame: the attached web
// views (their page picture and location) and then the shown text-input overlays (box, text,
// caret when focused). Headless screenshots and the desktop window share it.
class OverlayPainter {
public:
    static void paint(BitmapData& screenFrame, const std::vector<std::shared_ptr<WebView>>& webViews, const StageTextLayer& textInput);
};

}
