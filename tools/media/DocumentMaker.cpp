/*
 * Draws the pages one after another onto a Cairo PDF surface that writes straight to the given
 * file. Each page is painted from the top band downwards and closed with cairo_show_page, which
 * also starts the next one. Failures are not checked per call: Cairo keeps the first error in the
 * surface, and it is read once at the end.
 */
#include "tools/media/DocumentMaker.h"

#include <cairo-pdf.h>
#include <cairo.h>

namespace media {

namespace {

    constexpr double pageWidth = 420; // A5 in points
    constexpr double pageHeight = 595;

    void setColour(cairo_t* cairo, std::uint32_t rgb)
    {
        cairo_set_source_rgb(
            cairo, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    }

    void drawPage(cairo_t* cairo, int number, std::uint32_t bandColour)
    {
        setColour(cairo, bandColour);
        cairo_rectangle(cairo, 0, 0, pageWidth, pageHeight / 3);
        cairo_fill(cairo);
        setColour(cairo, 0x212121);
        cairo_set_line_width(cairo, 4);
        cairo_rectangle(cairo, 30, pageHeight / 3 + 30, pageWidth - 60, pageHeight * 2 / 3 - 60);
        cairo_stroke(cairo);
        // Six bars, 40 points apart, whose widths repeat as 300, 260 and 220 points, like the
        // ragged lines of a paragraph.
        for (int line = 0; line < 6; ++line) {
            cairo_rectangle(
                cairo, 60, pageHeight / 3 + 70 + line * 40, pageWidth - 120 - (line % 3) * 40, 12);
            cairo_fill(cairo);
        }
        // The page number as white dots on the band (Cairo's toy text would load fontconfig).
        cairo_set_source_rgb(cairo, 1, 1, 1);
        // Dot centres lie at x = 60, 110, 160 and so on, so up to seven dots fit whole on the 420
        // point width.
        for (int dot = 0; dot < number; ++dot) {
            cairo_arc(cairo, 60 + dot * 50, pageHeight / 6, 16, 0, 6.283185307179586);
            cairo_fill(cairo);
        }
        cairo_show_page(cairo);
    }

}

std::optional<std::string> writeDocument(
    std::filesystem::path const& file, int pageCount, std::uint32_t bandColour)
{
    cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), pageWidth, pageHeight);
    cairo_t* cairo = cairo_create(surface);
    for (int page = 1; page <= pageCount; ++page)
        drawPage(cairo, page, bandColour);
    cairo_destroy(cairo);
    // Finishing writes the rest of the PDF, so the status is read after it to include errors from
    // that last output, and before the surface is destroyed.
    cairo_surface_finish(surface);
    auto status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        return std::string("The document was not written: ") + cairo_status_to_string(status);
    return std::nullopt;
}

}
