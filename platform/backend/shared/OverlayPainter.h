#pragma once

#include "platform/device/StageTextLayer.h"
#include "platform/device/WebView.h"
#include "platform/display/BitmapData.h"
#include "platform/render/Renderer.h"

#include <memory>
#include <vector>

namespace rt {

// Draws what the device shows above the stage into a screen-sized frame: the attached web
// views (their page picture and location) and then the shown text-input overlays (box, text,
// caret when focused). Text goes through the renderer's text fields, like the stage's.
// Headless screenshots and the desktop window share it.
class OverlayPainter {
public:
    static void paint(Renderer& renderer, BitmapData& screenFrame,
        std::vector<std::shared_ptr<WebView>> const& webViews, StageTextLayer const& textInput);
};

}
