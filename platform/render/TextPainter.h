#pragma once

#include "platform/display/FontSet.h"
#include "platform/display/TextField.h"

#include <cairo.h>

#include <memory>
#include <unordered_map>

namespace rt {

// Draws a text field's laid-out glyphs through cairo-ft on a context whose matrix is already
// the field's: background, border, then the visible lines clipped to the box.
class TextPainter {
public:
    TextPainter() = default;
    ~TextPainter();
    TextPainter(TextPainter const&) = delete;
    TextPainter& operator=(TextPainter const&) = delete;

    void paint(cairo_t*, TextField const&, double alpha);

private:
    cairo_font_face_t* fontFace(std::shared_ptr<FontSet> const&, std::uint16_t face);

    std::unordered_map<FT_Face, cairo_font_face_t*> m_faces;
    // NOTE: Cairo may cache a face past our last reference, so the font sets it draws from are
    // kept alive with the painter; text fields share one set for the whole run.
    std::vector<std::shared_ptr<FontSet>> m_fontSets;
};

}
