/*
 * Paints a text field in its own coordinates: background and border first, then the laid-out lines
 * from the scrolled position down, clipped to the field's box. Neighbouring characters that share
 * a face and a format go out as one glyph run, underlined if the format asks for it. Cairo faces
 * are made on first use and cached per FreeType face, with their font sets held alongside.
 */
#include "platform/render/TextPainter.h"

#include <cairo-ft.h>

#include <algorithm>
#include <vector>

namespace rt {

namespace {

    constexpr double s_italicSlant = 0.2;

    void setColor(cairo_t* cr, std::uint32_t rgb, double alpha)
    {
        cairo_set_source_rgba(
            cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
    }

}

TextPainter::~TextPainter()
{
    // This body runs before the members are destroyed, so the font sets are still held while the
    // Cairo faces are released.
    for (auto& [face, cairoFace] : m_faces)
        cairo_font_face_destroy(cairoFace);
}

cairo_font_face_t* TextPainter::fontFace(std::shared_ptr<FontSet> const& fonts, std::uint16_t id)
{
    FT_Face face = fonts->face(id);
    auto found = m_faces.find(face);
    if (found != m_faces.end())
        return found->second;
    // Cairo does not own the FT_Face it wraps, so the set it came from is held, once, alongside
    // the cached face.
    if (std::find(m_fontSets.begin(), m_fontSets.end(), fonts) == m_fontSets.end())
        m_fontSets.push_back(fonts);
    // Unhinted outlines: glyphs keep the shapes and advances the layout measured at any scale.
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    m_faces.emplace(face, cairoFace);
    return cairoFace;
}

void TextPainter::paint(cairo_t* cr, TextField const& field, double alpha)
{
    double left = field.autoSizeOffset();
    double width = field.fieldWidth();
    double height = field.fieldHeight();
    cairo_save(cr);
    cairo_translate(cr, left, 0);
    if (field.hasBackground()) {
        cairo_rectangle(cr, 0, 0, width, height);
        setColor(cr, field.backgroundColor(), alpha);
        cairo_fill(cr);
    }
    if (field.hasBorder()) {
        // Inset by half the line width so the stroke stays inside the box: at width 100 the path
        // runs from 0.5 to 99.5 and covers 0 to 100.
        cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, width - 1), std::max(0.0, height - 1));
        cairo_set_line_width(cr, 1);
        setColor(cr, field.borderColor(), alpha);
        cairo_stroke(cr);
    }
    TextLayout const& layout = field.layout();
    if (layout.lines().empty() || field.length() == 0) {
        cairo_restore(cr);
        return;
    }
    // Set before the scroll translation, so the clip stays on the field's box while the text moves
    // under it.
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    // scrollV counts from 1 and must name an existing line: 3 starts at index 2.
    std::size_t firstLine = field.scrollV() - 1;
    double top = layout.lines()[firstLine].y - TextLayout::s_gutter;
    cairo_translate(cr, -field.scrollH(), -top);

    StyledText const& content = field.content();
    auto const& characters = layout.characters();
    std::shared_ptr<FontSet> fonts = field.fontSet();
    std::vector<cairo_glyph_t> glyphs;
    for (std::size_t lineIndex = firstLine; lineIndex < layout.lines().size(); ++lineIndex) {
        LineMetrics const& line = layout.lines()[lineIndex];
        if (line.y - top > height)
            break;
        double baseline = line.y + line.ascent;
        // Runs of one face and one format go to Cairo together.
        for (std::size_t i = line.begin; i < line.end;) {
            PlacedCharacter const& start = characters[i];
            std::uint32_t formatId = content.formatIdAt(i);
            std::size_t runEnd = i;
            glyphs.clear();
            // The first character matches itself, so a run holds at least one character and the
            // outer loop advances.
            while (runEnd < line.end && characters[runEnd].face == start.face
                && content.formatIdAt(runEnd) == formatId) {
                PlacedCharacter const& placed = characters[runEnd];
                if (placed.face != PlacedCharacter::s_noFace)
                    glyphs.push_back({ placed.glyph, placed.x, baseline });
                ++runEnd;
            }
            TextFormat const& format = content.formatById(formatId);
            double size = format.size.value_or(12);
            setColor(cr, format.color.value_or(0), alpha);
            if (!glyphs.empty()) {
                FT_Face face = fonts->face(start.face);
                bool slant = format.italic.value_or(false) && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
                cairo_matrix_t fontMatrix;
                // Cairo's y grows downward, so the negative term leans glyph tops to the right: at
                // size 20 it is -4, which moves a point one em up by 4. Faces already italic are
                // not slanted again.
                cairo_matrix_init(&fontMatrix, size, 0, slant ? -s_italicSlant * size : 0, size, 0, 0);
                cairo_set_font_face(cr, fontFace(fonts, start.face));
                cairo_set_font_matrix(cr, &fontMatrix);
                cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
            }
            // Kept outside the glyph check, so a run of characters without a face is underlined
            // too.
            if (format.underline.value_or(false)) {
                double from = characters[i].x;
                double to = characters[runEnd - 1].x + characters[runEnd - 1].advance;
                double thickness = std::max(1.0, size / 16);
                cairo_rectangle(cr, from, baseline + size / 10, to - from, thickness);
                cairo_fill(cr);
            }
            i = runEnd;
        }
    }
    cairo_restore(cr);
}

}
