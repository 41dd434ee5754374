/*
 * Loads font files with FreeType and finds which face and glyph draw a code point in a given
 * style. The constructor sorts the loaded faces into one chain per style, keeping the order of the
 * file list. Queries go through glyph(), which answers from the chain's cached pages and calls
 * lookUp() only the first time a code point is asked for in that style. Face ids are positions in
 * m_faces, which all chains share.
 */
#include "platform/display/FontSet.h"

#include FT_ADVANCES_H

namespace rt {

// The app's shaper writes dammatan at this private-use code point; the fonts keep it at its
// own code point.
static constexpr char32_t s_privateDammatan = 0xE824;
static constexpr char32_t s_dammatan = 0x064C;
// Bounds the page table: 0x10FFFF >> 8 is 0x10FF, so a chain has at most 4352 page pointers.
static constexpr char32_t s_lastCodePoint = 0x10FFFF;

FontStyle fontStyle(bool bold, bool italic)
{
    if (bold)
        return italic ? FontStyle::BoldItalic : FontStyle::Bold;
    return italic ? FontStyle::Italic : FontStyle::Regular;
}

std::shared_ptr<FontSet> FontSet::standard()
{
    static const std::string noto = "/usr/share/fonts/truetype/noto/";
    static const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    // The app's icons: Material Icons glyphs at their private-use code points.
    static const std::string icons
        = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
    // Order matters within a style: earlier files win when several have the glyph, and the first
    // one that loads sets the line metrics. Italic styles use the upright Arabic files.
    return std::make_shared<FontSet>(std::vector<FaceFile> {
        { noto + "NotoSans-Regular.ttf", FontStyle::Regular },
        { noto + "NotoSansArabic-Regular.ttf", FontStyle::Regular },
        { icons, FontStyle::Regular },
        { dejavu + "DejaVuSans.ttf", FontStyle::Regular },
        { noto + "NotoSans-Bold.ttf", FontStyle::Bold },
        { noto + "NotoSansArabic-Bold.ttf", FontStyle::Bold },
        { icons, FontStyle::Bold },
        { dejavu + "DejaVuSans-Bold.ttf", FontStyle::Bold },
        { noto + "NotoSans-Italic.ttf", FontStyle::Italic },
        { noto + "NotoSansArabic-Regular.ttf", FontStyle::Italic },
        { icons, FontStyle::Italic },
        { dejavu + "DejaVuSans-Oblique.ttf", FontStyle::Italic },
        { noto + "NotoSans-BoldItalic.ttf", FontStyle::BoldItalic },
        { noto + "NotoSansArabic-Bold.ttf", FontStyle::BoldItalic },
        { icons, FontStyle::BoldItalic },
        { dejavu + "DejaVuSans-BoldOblique.ttf", FontStyle::BoldItalic },
    });
}

FontSet::FontSet(std::vector<FaceFile> const& files)
{
    if (FT_Init_FreeType(&m_library) != 0) {
        m_library = nullptr;
        // With no faces, every lookup reports not found and the chains keep their default ascent
        // and descent.
        return;
    }
    for (auto const& file : files) {
        FT_Face face = nullptr;
        if (FT_New_Face(m_library, file.path.c_str(), 0, &face) != 0) {
            m_missing.push_back(file.path);
            // A file that fails to load takes no id, and its chain falls through to the next face.
            continue;
        }
        auto id = static_cast<std::uint16_t>(m_faces.size());
        // Bitmap-only fonts can report zero units, which would otherwise become a divisor below.
        float unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000.0f;
        m_faces.push_back({ face, unitsPerEm });
        Chain& chain = m_chains[index(file.style)];
        if (chain.faces.empty()) {
            chain.ascent = static_cast<float>(face->ascender) / unitsPerEm;
            // FreeType gives the descender as negative below the baseline, so -250 of 1000 units
            // is stored as 0.25.
            chain.descent = static_cast<float>(-face->descender) / unitsPerEm;
        }
        chain.faces.push_back(id);
    }
}

FontSet::~FontSet()
{
    // Faces go before the library, because closing the library frees any that are still open.
    for (auto& loaded : m_faces)
        FT_Done_Face(loaded.face);
    if (m_library)
        FT_Done_FreeType(m_library);
}

GlyphSource FontSet::lookUp(Chain const& chain, char32_t codePoint) const
{
    char32_t wanted = codePoint == s_privateDammatan ? s_dammatan : codePoint;
    for (std::uint16_t id : chain.faces) {
        LoadedFace const& loaded = m_faces[id];
        FT_UInt glyph = FT_Get_Char_Index(loaded.face, wanted);
        // FreeType returns index 0 when a face has no glyph for the code point.
        if (glyph == 0)
            continue;
        FT_Fixed advance = 0;
        // Unscaled advances come in font units and need no size set on the face: 600 of 1000 units
        // gives 0.6 em.
        FT_Get_Advance(loaded.face, glyph, FT_LOAD_NO_SCALE, &advance);
        return { id, glyph, static_cast<float>(advance) / loaded.unitsPerEm, true };
    }
    return {};
}

GlyphSource FontSet::glyph(char32_t codePoint, FontStyle style)
{
    if (codePoint > s_lastCodePoint)
        return {};
    Chain& chain = m_chains[index(style)];
    // The high bits pick the page and the low eight the slot: 0x0641 is slot 0x41 of page 6.
    std::size_t pageIndex = codePoint >> 8;
    if (chain.pages.size() <= pageIndex)
        chain.pages.resize(pageIndex + 1);
    if (!chain.pages[pageIndex])
        chain.pages[pageIndex] = std::make_unique<Page>();
    Slot& slot = (*chain.pages[pageIndex])[codePoint & 0xFF];
    // Kept apart from source.found so that a miss is remembered too and the chain is not searched
    // again.
    if (!slot.isKnown) {
        slot.source = lookUp(chain, codePoint);
        slot.isKnown = true;
    }
    return slot.source;
}

}
