/*
 * Fills the view's pixels with a light grey panel and a one-pixel darker border, and reports
 * scripts as a stub.
 */
#include "platform/backend/sdl/SdlWebView.h"

#include "platform/core/Trace.h"

#include <algorithm>

namespace rt {

void SdlWebView::runScript(std::string const&) { stub("scripts in the desktop web view"); }

void SdlWebView::drawViewPort(std::span<std::uint32_t> argbPixels, int width, int height) const
{
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are packed without padding; the size_t product cannot overflow int. A span
            // shorter than width * height ends the drawing early.
            auto index
                = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            if (index >= argbPixels.size())
                return;
            bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            argbPixels[index] = border ? 0xFF8A8A8Au : 0xFFE6E6E6u;
        }
    }
}

}
