#include "platform/backend/shared/OverlayPainter.h"

#include "platform/display/TextField.h"
#include "platform/display/TextLayout.h"

#include <cairo.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>

namespace rt {

namespace {

    // Room between a caption's box and its text, and between an overlay's border and its text.
    constexpr double captionPadding = 4;
    constexpr double overlayPadding = 2;
    constexpr double defaultFontSize = 12;

    struct CairoSurfaceCloser {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    struct CairoCloser {
        void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
    };

    void drawCaption(Renderer& renderer, BitmapData& frame, std::string const& text, ScreenRect const& box)
    {
        auto field = std::make_shared<TextField>();
        field->setDefaultTextFormat({ .size = 12, .color = 0x555555 });
        field->setFieldWidth(std::max(box.width - 2 * captionPadding, 1.0));
        field->setFieldHeight(box.height);
        field->setText(text);
        double top = box.y + std::max((box.height - field->textHeight()) / 2, 0.0);
        renderer.draw(frame, *field,
            { .matrix = Matrix(1, 0, 0, 1, box.x + captionPadding, top),
                .clipRect = Rectangle(box.x, box.y, box.width, box.height) });
    }

    TextFormat formatOf(StageText const& overlay)
    {
        TextFormat format;
        format.size = overlay.fontSize() > 0 ? overlay.fontSize() : defaultFontSize;
        format.color = overlay.color();
        format.align = overlay.textAlign();
        if (!overlay.fontFamily().empty())
            format.font = overlay.fontFamily();
        return format;
    }

    // The last line of a field; an empty one measures like a "-" of the format and stands
    // where the format's alignment puts it.
    LineMetrics lastLine(TextField const& field, TextFormat const& format)
    {
        auto line = field.lineMetrics(field.numLines() - 1).value_or(LineMetrics {});
        if (line.begin != line.end)
            return line;
        TextField probe;
        probe.setDefaultTextFormat(format);
        probe.setText("-");
        auto probeLine = probe.lineMetrics(0).value_or(LineMetrics {});
        line.ascent = probeLine.ascent;
        line.descent = probeLine.descent;
        line.width = 0;
        double available = field.fieldWidth() - 2 * TextLayout::s_gutter;
        switch (format.align.value_or(TextAlign::Left)) {
        case TextAlign::Right:
            line.x = TextLayout::s_gutter + available;
            break;
        case TextAlign::Center:
            line.x = TextLayout::s_gutter + available / 2;
            break;
        default:
            line.x = TextLayout::s_gutter;
        }
        return line;
    }

    // An overlay's text as its field lays it out, with the field's place on the screen.
    struct OverlayText {
        std::shared_ptr<TextField> field = std::make_shared<TextField>();
        TextFormat format;
        TextDirection end { TextDirection::LeftToRight };
        Point origin {};
    };

    // 1. The text goes into a field as wide as the overlay, through the overlay's shaper
    //    (a password's bullets and text without a shaper as they are).
    // 2. One line stands in the middle of the box at its full height; more lines start at the
    //    top. While the overlay has the focus they scroll to show the text's end, where typing
    //    goes on, else its beginning.
    OverlayText layOut(StageText const& overlay)
    {
        auto const& port = overlay.viewPort();
        OverlayText laidOut { .format = formatOf(overlay) };
        TextField& field = *laidOut.field;
        field.setDefaultTextFormat(laidOut.format);
        field.setMultiline(overlay.isMultiline());
        field.setWordWrap(overlay.isMultiline());
        field.setFieldWidth(std::max(port.width - 2 * overlayPadding, 1.0));
        field.setFieldHeight(std::max(port.height - 2 * overlayPadding, 1.0));
        if (overlay.shaper() && !overlay.isPassword())
            laidOut.end = overlay.shaper()(field, overlay.text());
        else
            field.setText(overlay.displayedText());
        double originX = port.x + overlayPadding;
        bool showsEnd = overlay.hasFocus();
        if (overlay.isMultiline()) {
            field.setScrollV(showsEnd ? field.maxScrollV() : 1);
            laidOut.origin = { originX, port.y + overlayPadding };
            return laidOut;
        }
        // A line too long for the box shows its right part where the end (or, unfocused, the
        // beginning) stands there.
        bool endsRight = laidOut.end == TextDirection::LeftToRight;
        if (showsEnd == endsRight)
            field.setScrollH(field.maxScrollH());
        field.setFieldHeight(lastLine(field, laidOut.format).height() + 2 * TextLayout::s_gutter);
        laidOut.origin = { originX, port.y + (port.height - field.fieldHeight()) / 2 };
        return laidOut;
    }

    // The caret after the text's last character, on the screen, kept inside the box.
    ScreenRect caretOf(OverlayText const& text, ScreenRect const& port)
    {
        TextField const& field = *text.field;
        LineMetrics line = lastLine(field, text.format);
        double width = std::max(1.0, std::round(text.format.size.value_or(defaultFontSize) / 24));
        double lineX = text.end == TextDirection::RightToLeft ? line.x : line.x + line.width;
        double firstLineTop = field.lineMetrics(field.scrollV() - 1)->y - TextLayout::s_gutter;
        double x = std::clamp(text.origin.x + lineX - field.scrollH(), port.x + 1,
            std::max(port.x + 1, port.x + port.width - 1 - width));
        double top = std::max(text.origin.y + line.y - firstLineTop, port.y + 1);
        double bottom = std::min(
            text.origin.y + line.y - firstLineTop + line.ascent + line.descent, port.y + port.height - 1);
        return { x, top, width, std::max(bottom - top, 0.0) };
    }

    void drawOverlayText(Renderer& renderer, BitmapData& frame, StageText const& overlay)
    {
        auto const& port = overlay.viewPort();
        OverlayText text = layOut(overlay);
        renderer.draw(frame, *text.field,
            { .matrix = Matrix(1, 0, 0, 1, text.origin.x, text.origin.y),
                .clipRect = Rectangle(port.x, port.y, port.width, port.height) });
        if (!overlay.hasFocus())
            return;
        ScreenRect caret = caretOf(text, port);
        frame.fillRect({ static_cast<int>(std::lround(caret.x)), static_cast<int>(std::lround(caret.y)),
                           static_cast<int>(caret.width), static_cast<int>(std::lround(caret.height)) },
            0xFF000000 | overlay.color());
    }

    void fillBox(cairo_t* cairo, ScreenRect const& box, std::uint32_t fill, std::uint32_t border)
    {
        auto channel = [](std::uint32_t rgb, int shift) { return ((rgb >> shift) & 0xFF) / 255.0; };
        // On whole pixels, so that the border is one sharp line wherever the field lies.
        double left = std::round(box.x);
        double top = std::round(box.y);
        double right = std::round(box.x + box.width);
        double bottom = std::round(box.y + box.height);
        cairo_rectangle(cairo, left + 0.5, top + 0.5, right - left - 1, bottom - top - 1);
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

    // The frame's pixels a box may touch: its whole pixels and one more on each side.
    PixelRect pixelsAround(ScreenRect const& box, BitmapData const& frame)
    {
        double const width = frame.width();
        double const height = frame.height();
        double left = std::floor(box.x) - 1;
        double top = std::floor(box.y) - 1;
        double right = std::ceil(box.x + box.width) + 1;
        double bottom = std::ceil(box.y + box.height) + 1;
        if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
            return {};
        left = std::clamp(left, 0.0, width);
        top = std::clamp(top, 0.0, height);
        right = std::clamp(right, left, width);
        bottom = std::clamp(bottom, top, height);
        return { static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top) };
    }

}

void OverlayPainter::paintOnFrame(Renderer& renderer, std::vector<std::shared_ptr<WebView>> const& webViews,
    StageTextLayer const& textInput)
{
    assert(m_covered.empty() && !m_drawsAnew && "the last frame's overlays are taken off first");
    auto const& frame = renderer.frame();
    if (!frame)
        return;
    // A web view's page covers much of the screen: copying the stage under it costs about as
    // much as drawing the stage again, so the next frame is drawn anew instead.
    m_drawsAnew = std::ranges::any_of(
        webViews, [](auto const& view) { return view->isAttached() && !view->viewPort().isEmpty(); });
    if (!m_drawsAnew) {
        for (auto const& overlay : textInput.shownOverlays()) {
            if (!overlay->viewPort().isEmpty())
                m_covered.push_back(pixelsAround(overlay->viewPort(), *frame));
        }
        std::erase_if(m_covered, [](PixelRect const& box) { return box.width <= 0 || box.height <= 0; });
        if (m_covered.empty())
            return;
        m_paintedOn = frame.get();
        copyCovered(*frame, Copy::Out);
    }
    paint(renderer, *frame, webViews, textInput);
}

void OverlayPainter::takeOff(Renderer& renderer)
{
    auto const& frame = renderer.frame();
    // A frame held elsewhere is never painted on again, not even by overlays that come later:
    // the renderer draws the next one into a new buffer.
    bool const held = frame && frame.use_count() > 1;
    if (m_covered.empty() && !m_drawsAnew && !held)
        return;
    if (!held && !m_drawsAnew && frame.get() == m_paintedOn) {
        copyCovered(*frame, Copy::In);
        frame->touch();
    } else {
        renderer.invalidate();
    }
    m_covered.clear();
    m_drawsAnew = false;
    m_paintedOn = nullptr;
}

void OverlayPainter::copyCovered(BitmapData& frame, Copy direction)
{
    std::size_t size = 0;
    for (auto const& box : m_covered)
        size += static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height);
    if (direction == Copy::Out)
        m_pixels.resize(size);
    auto kept = m_pixels.begin();
    for (auto const& box : m_covered) {
        for (int y = box.y; y < box.y + box.height; ++y) {
            std::uint32_t* line = frame.data() + static_cast<std::ptrdiff_t>(y) * frame.width() + box.x;
            if (direction == Copy::Out)
                std::copy(line, line + box.width, kept);
            else
                std::copy(kept, kept + box.width, line);
            kept += box.width;
        }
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
            drawCaption(renderer, screenFrame, "web view: " + view->location(), caption);
        }
    }
    for (auto const& overlay : overlays) {
        if (!overlay->viewPort().isEmpty())
            drawOverlayText(renderer, screenFrame, *overlay);
    }
}

}
