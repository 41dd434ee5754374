#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace rt {

enum class FontStyle : std::uint8_t {
    Regular,
    Bold,
    Italic,
    BoldItalic,
};

FontStyle fontStyle(bool bold, bool italic);

// Where a code point's glyph comes from, with its advance in ems.
struct GlyphSource {
    std::uint16_t face = 0;
    std::uint32_t glyph = 0;
    float advance = 0;
    bool found = false;
};

// The fonts text fields draw with: for each style, a chain of FreeType faces searched in
// order for a code point's glyph (Latin first, then Arabic with its presentation forms).
// Layout works in ems, so a field measures the same at every drawing resolution.
class FontSet {
public:
    struct FaceFile {
        std::string path;
        FontStyle style = FontStyle::Regular;
    };

    // The shipped chains: Noto Sans, Noto Sans Arabic, DejaVu Sans.
    static std::shared_ptr<FontSet> standard();
    explicit FontSet(std::vector<FaceFile> const& files);
    ~FontSet();
    FontSet(FontSet const&) = delete;
    FontSet& operator=(FontSet const&) = delete;

    GlyphSource glyph(char32_t codePoint, FontStyle);
    bool hasGlyph(char32_t codePoint, FontStyle style) { return glyph(codePoint, style).found; }

    // Line metrics in ems, from the first face of the chain.
    float ascent(FontStyle style) const { return m_chains[index(style)].ascent; }
    float descent(FontStyle style) const { return m_chains[index(style)].descent; }

    FT_Face face(std::uint16_t id) const { return m_faces[id].face; }
    std::size_t faceCount() const { return m_faces.size(); }
    // Faces that failed to load, for the caller's trace.
    std::vector<std::string> const& missingFiles() const { return m_missing; }

private:
    struct LoadedFace {
        FT_Face face = nullptr;
        float unitsPerEm = 1000;
    };
    struct Slot {
        GlyphSource source;
        bool isKnown = false;
    };
    // Looked-up glyphs by code point, 256 to a page, pages made on first use.
    using Page = std::array<Slot, 256>;
    struct Chain {
        std::vector<std::uint16_t> faces;
        float ascent = 0.9f;
        float descent = 0.25f;
        std::vector<std::unique_ptr<Page>> pages;
    };

    static std::size_t index(FontStyle style) { return static_cast<std::size_t>(style); }
    GlyphSource lookUp(Chain const&, char32_t codePoint) const;

    FT_Library m_library = nullptr;
    std::vector<LoadedFace> m_faces;
    std::array<Chain, 4> m_chains;
    std::vector<std::string> m_missing;
};

}
