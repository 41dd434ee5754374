#pragma once

#include "platform/device/StageTextLayer.h"
#include "platform/device/WebView.h"
#include "platform/display/BitmapData.h"
#include "platform/render/Renderer.h"

#include <cstdint>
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

    // Paints the overlays onto the renderer's own last frame, which a display then shows as it
    // is, keeping the pixels text overlays cover; `takeOff` puts those back before the renderer
    // draws again, or has it draw anew after web views, so a frame it would skip (nothing
    // changed) shows no overlay that has gone since.
    void paintOnFrame(Renderer& renderer, std::vector<std::shared_ptr<WebView>> const& webViews,
        StageTextLayer const& textInput);
    // A frame still held elsewhere is left as it is: the renderer then draws the next one anew.
    void takeOff(Renderer& renderer);

private:
    // Copies the pixels of each box out of the frame, or back into it.
    enum class Copy {
        Out,
        In,
    };
    void copyCovered(BitmapData& frame, Copy);

    BitmapData const* m_paintedOn = nullptr;
    // Web views were painted on: the renderer draws the next frame anew rather than have the
    // pixels under them kept.
    bool m_drawsAnew = false;
    std::vector<PixelRect> m_covered;
    // The pixels of the covered boxes, box after box, line after line.
    std::vector<std::uint32_t> m_pixels;
};

}
