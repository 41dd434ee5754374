#include "platform/backend/shared/OverlayPainter.h"

#include "platform/display/TextField.h"

#include <cairo.h>

#include <cmath>
#include <memory>

namespace rt {

namespace {

    constexpr double padding = 4;

    struct CairoSurfaceCloser {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    struct CairoCloser {
        void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
    };

    struct TextBox {
        std::string text;
        ScreenRect box;
        double size { 12 };
        std::uint32_t color { 0 };
        TextAlign align { TextAlign::Left };
        bool multiline { false };
        std::string font {};
    };

    // Draws the text inside the box and answers where its first line ends (for the caret).
    Point drawText(Renderer& renderer, BitmapData& frame, TextBox const& text)
    {
        auto field = std::make_shared<TextField>();
        TextFormat format;
        format.size = text.size;
        format.color = text.color;
        format.align = text.align;
        if (!text.font.empty())
            format.font = text.font;
        field->setDefaultTextFormat(format);
        field->setMultiline(text.multiline);
        field->setWordWrap(text.multiline);
        field->setFieldWidth(std::max(text.box.width - 2 * padding, 1.0));
        field->setFieldHeight(std::max(text.box.height - 2 * padding, 1.0));
        field->setText(text.text);
        double top = text.multiline ? text.box.y + padding
                                    : text.box.y + std::max((text.box.height - field->textHeight()) / 2, 0.0);
        renderer.draw(frame, *field,
            { .matrix = Matrix(1, 0, 0, 1, text.box.x + padding, top),
                .clipRect = Rectangle(text.box.x, text.box.y, text.box.width, text.box.height) });
        double lineEnd = text.box.x + padding + field->textWidth();
        if (text.align == TextAlign::Center)
            lineEnd = text.box.x + (text.box.width + field->textWidth()) / 2;
        else if (text.align == TextAlign::Right)
            lineEnd = text.box.x + text.box.width - padding;
        return { lineEnd, top };
    }

    void fillBox(cairo_t* cairo, ScreenRect const& box, std::uint32_t fill, std::uint32_t border)
    {
        auto channel = [](std::uint32_t rgb, int shift) { return ((rgb >> shift) & 0xFF) / 255.0; };
        cairo_rectangle(cairo, box.x + 0.5, box.y + 0.5, box.width - 1, box.height - 1);
        cairo_set_source_rgb(cairo, channel(fill, 16), channel(fill, 8), channel(fill, 0));
        cairo_fill_preserve(cairo);
        cairo_set_source_rgb(cairo, channel(border, 16), channel(border, 8), channel(border, 0));
        cairo_set_line_width(cairo, 1);
        cairo_stroke(cairo);
    }

    void paintWebView(cairo_t* cairo, WebView const& view)
    {
        auto const& port = view.viewPort();
        int width = static_cast<int>(std::lround(port.width));
        int height = static_cast<int>(std::lround(port.height));
        if (width <= 0 || height <= 0)
            return;
        std::vector<std::uint32_t> pixels(
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        view.drawViewPort(pixels, width, height);
        std::unique_ptr<cairo_surface_t, CairoSurfaceCloser> page(cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, width, height, width * 4));
        cairo_set_source_surface(cairo, page.get(), std::round(port.x), std::round(port.y));
        cairo_paint(cairo);
        cairo_set_source_rgb(cairo, 0, 0, 0);
    }

}

void OverlayPainter::paint(Renderer& renderer, BitmapData& screenFrame,
    std::vector<std::shared_ptr<WebView>> const& webViews, StageTextLayer const& textInput)
{
    auto overlays = textInput.shownOverlays();
    {
        std::unique_ptr<cairo_surface_t, CairoSurfaceCloser> surface(
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(screenFrame.data()),
                CAIRO_FORMAT_ARGB32, screenFrame.width(), screenFrame.height(), screenFrame.stride()));
        std::unique_ptr<cairo_t, CairoCloser> cairo(cairo_create(surface.get()));
        for (auto const& view : webViews) {
            if (view->isAttached())
                paintWebView(cairo.get(), *view);
        }
        for (auto const& overlay : overlays) {
            if (!overlay->viewPort().isEmpty())
                fillBox(
                    cairo.get(), overlay->viewPort(), 0xFFFFFF, overlay->hasFocus() ? 0x2F6FDE : 0x9A9A9A);
        }
        cairo_surface_flush(surface.get());
    }
    screenFrame.touch();

    for (auto const& view : webViews) {
        if (view->isAttached() && !view->drawsPage() && !view->viewPort().isEmpty()) {
            auto caption = view->viewPort();
            caption.height = std::min(caption.height, 24.0);
            drawText(renderer, screenFrame,
                { .text = "web view: " + view->location(), .box = caption, .size = 12, .color = 0x555555 });
        }
    }
    for (auto const& overlay : overlays) {
        auto const& port = overlay->viewPort();
        if (port.isEmpty())
            continue;
        double size = overlay->fontSize() > 0 ? overlay->fontSize() : 12;
        auto end = drawText(renderer, screenFrame,
            { .text = overlay->displayedText(),
                .box = port,
                .size = size,
                .color = overlay->color(),
                .align = overlay->textAlign(),
                .multiline = overlay->isMultiline(),
                .font = overlay->fontFamily() });
        if (overlay->hasFocus() && !overlay->isMultiline()) {
            int x = static_cast<int>(std::lround(end.x)) + 1;
            int top = static_cast<int>(std::lround(end.y));
            screenFrame.fillRect(
                { x, top, 1, static_cast<int>(std::lround(size * 1.2)) }, 0xFF000000 | overlay->color());
        }
    }
}

}
