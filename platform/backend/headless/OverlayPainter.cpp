/*
 * Paints web views and text-input overlays with cairo straight into the pixels of a finished stage
 * frame. paint() wraps the frame in a cairo surface and goes through the attached web views first,
 * then the shown text inputs, so text inputs end up on top. Each helper saves and restores the
 * cairo state, which keeps its clip, font and colour from leaking into the next one.
 */
#include "platform/backend/headless/OverlayPainter.h"

#include <cairo.h>

#include <cmath>
#include <memory>

namespace rt {

namespace {

struct CairoSurfaceCloser {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoCloser {
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};

void setRgb(cairo_t* cairo, std::uint32_t rgb)
{
    // Splits 0xRRGGBB into cairo's 0 to 1 range: 0x2F6FDE gives 47/255, 111/255 and 222/255.
    cairo_set_source_rgb(cairo, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

void paintWebView(cairo_t* cairo, const WebView& view)
{
    const auto& port = view.viewPort();
    int width = static_cast<int>(std::lround(port.width));
    int height = static_cast<int>(std::lround(port.height));
    // Sizes are rounded first, so a view 0.4 pixels wide counts as 0 and is skipped.
    if (width <= 0 || height <= 0)
        return;
    // Zero is fully transparent in ARGB32, so the stage shows through wherever the view draws
    // nothing. The surface below borrows this buffer, which must therefore outlive it.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    view.drawViewPort(pixels, width, height);
    std::unique_ptr<cairo_surface_t, CairoSurfaceCloser> page(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, width, height, width * 4));
    cairo_save(cairo);
    // Placed at whole pixels, so cairo copies the picture without resampling it.
    cairo_set_source_surface(cairo, page.get(), std::round(port.x), std::round(port.y));
    cairo_paint(cairo);
    cairo_rectangle(cairo, port.x, port.y, port.width, port.height);
    // Keeps a long location text inside the view.
    cairo_clip(cairo);
    cairo_select_font_face(cairo, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo, 12);
    setRgb(cairo, 0x555555);
    cairo_move_to(cairo, port.x + 6, port.y + 18);
    cairo_show_text(cairo, ("web view: " + view.location()).c_str());
    // Also lets go of the page surface as the source; otherwise the context would still refer to
    // pixels freed on return.
    cairo_restore(cairo);
}

// Line breaks: "\n", "\r", and the pairs "\r\n" and "\n\r" each count once.
std::vector<std::string> lines(const std::string& text)
{
    // Starts with one empty line, so empty text still gives a line for the caret to stand on.
    std::vector<std::string> result(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\n' && c != '\r') {
            result.back() += c;
            continue;
        }
        // Only two different characters form a pair: "a\r\nb" gives two lines, while "a\n\nb"
        // gives three with an empty one between.
        if (i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r') && text[i + 1] != c)
            ++i;
        result.emplace_back();
    }
    return result;
}

void paintStageText(cairo_t* cairo, const StageText& overlay)
{
    const auto& port = overlay.viewPort();
    if (port.isEmpty())
        return;
    cairo_save(cairo);
    cairo_rectangle(cairo, port.x, port.y, port.width, port.height);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    // The preserve calls keep the rectangle as the current path for the border and the clip. A
    // plain fill would clear it, and the clip would then hide all the text.
    cairo_fill_preserve(cairo);
    setRgb(cairo, overlay.hasFocus() ? 0x2F6FDE : 0x9A9A9A);
    cairo_set_line_width(cairo, 1);
    cairo_stroke_preserve(cairo);
    // Clipping waits until the border is drawn, as half of the line lies outside the rectangle.
    cairo_clip(cairo);

    auto family = overlay.fontFamily().empty() ? std::string("DejaVu Sans") : overlay.fontFamily();
    cairo_select_font_face(cairo, family.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    double size = overlay.fontSize() > 0 ? overlay.fontSize() : 12;
    cairo_set_font_size(cairo, size);
    setRgb(cairo, overlay.color());
    double padding = 4;
    double lineHeight = size * 1.25;
    // The y of a line is its baseline. With size 20, multiline text starts 24 below the top and
    // steps by 25; a single line in a box 40 high sits at (40 + 14) / 2 = 27, roughly centred.
    double y = overlay.isMultiline() ? port.y + padding + size : port.y + (port.height + size * 0.7) / 2;
    double caretX = port.x + padding;
    for (const auto& line : lines(overlay.displayedText())) {
        cairo_text_extents_t extents;
        cairo_text_extents(cairo, line.c_str(), &extents);
        double x = port.x + padding;
        auto align = overlay.textAlign();
        // In a box 200 wide, a line advancing 60 starts at 70 when centred and at 136 when
        // right-aligned, counted from the left edge.
        if (align == TextAlign::Center)
            x = port.x + (port.width - extents.x_advance) / 2;
        else if (align == TextAlign::Right)
            x = port.x + port.width - padding - extents.x_advance;
        cairo_move_to(cairo, x, y);
        cairo_show_text(cairo, line.c_str());
        // Overwritten by each line, so the caret ends up after the last one. The advance is used
        // because it counts trailing spaces.
        caretX = x + extents.x_advance;
        y += lineHeight;
    }
    if (overlay.hasFocus()) {
        // The loop has already moved y one line too far.
        double baseline = y - lineHeight;
        cairo_move_to(cairo, caretX + 1, baseline - size);
        cairo_line_to(cairo, caretX + 1, baseline + size * 0.25);
        cairo_stroke(cairo);
    }
    cairo_restore(cairo);
}

}

void OverlayPainter::paint(BitmapData& screenFrame, const std::vector<std::shared_ptr<WebView>>& webViews, const StageTextLayer& textInput)
{
    std::unique_ptr<cairo_surface_t, CairoSurfaceCloser> surface(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(screenFrame.data()), CAIRO_FORMAT_ARGB32, screenFrame.width(), screenFrame.height(), screenFrame.stride()));
    std::unique_ptr<cairo_t, CairoCloser> cairo(cairo_create(surface.get()));
    for (const auto& view : webViews) {
        if (view->isAttached())
            paintWebView(cairo.get(), *view);
    }
    for (const auto& overlay : textInput.shownOverlays())
        paintStageText(cairo.get(), *overlay);
    // Cairo may hold back drawing until it is flushed, so the frame is touched only after its
    // pixels are complete.
    cairo_surface_flush(surface.get());
    screenFrame.touch();
}

}
