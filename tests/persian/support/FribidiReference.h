#pragma once

#include <fribidi.h>

#include <functional>
#include <string>
#include <vector>

// Forms where our letter table deliberately differs from the Unicode joining data that
// FriBidi follows: FriBidi's form, ours, and why.
struct KnownDifference {
    char32_t fribidiForm;
    char32_t ourForm;
    char const* reason;
};

// GNU FriBidi's join, Arabic shaping, mirroring and reordering of one right-to-left line, as
// the reference our shaper is compared and timed against. Tests and benchmarks only.
class FribidiReference {
public:
    static constexpr KnownDifference knownDifferences[] = {
        { 0xFEE9, 0x0647, "isolated heh is drawn with the letter itself, which the app's font carries" },
        { 0xFBFF, 0xFEF4, "medial Farsi yeh uses the Arabic yeh's medial form; the two are drawn alike" },
    };

    // FriBidi's forms with our deliberate choices in their place.
    static std::u32string withOurForms(std::u32string text)
    {
        for (char32_t& character : text) {
            for (KnownDifference const& difference : knownDifferences) {
                if (character == difference.fribidiForm)
                    character = difference.ourForm;
            }
        }
        return text;
    }

    // Changes the bidirectional types of the text before the levels are resolved.
    using TypeChange = std::function<void(std::u32string const& text, std::vector<FriBidiCharType>& types)>;

    // The empty text when FriBidi fails.
    std::u32string shape(std::u32string const& logical, TypeChange const& change = {})
    {
        auto length = static_cast<FriBidiStrIndex>(logical.size());
        m_text.assign(logical.begin(), logical.end());
        m_types.resize(logical.size());
        m_brackets.resize(logical.size());
        m_levels.resize(logical.size());
        m_joining.resize(logical.size());
        fribidi_get_bidi_types(m_text.data(), length, m_types.data());
        if (change)
            change(logical, m_types);
        fribidi_get_bracket_types(m_text.data(), length, m_types.data(), m_brackets.data());
        FriBidiParType direction = FRIBIDI_PAR_RTL;
        if (!fribidi_get_par_embedding_levels_ex(
                m_types.data(), m_brackets.data(), length, &direction, m_levels.data()))
            return {};
        fribidi_get_joining_types(m_text.data(), length, m_joining.data());
        fribidi_join_arabic(m_types.data(), length, m_levels.data(), m_joining.data());
        fribidi_shape(FRIBIDI_FLAGS_ARABIC | FRIBIDI_FLAG_SHAPE_MIRRORING, m_levels.data(), length,
            m_joining.data(), m_text.data());
        // Marks stay before their letter in visual order, as our shaper leaves them.
        if (!fribidi_reorder_line(FRIBIDI_FLAGS_ARABIC, m_types.data(), length, 0, direction, m_levels.data(),
                m_text.data(), nullptr))
            return {};
        std::u32string visual;
        visual.reserve(logical.size());
        for (FriBidiChar character : m_text) {
            if (character != ligatureFiller)
                visual.push_back(character);
        }
        return visual;
    }

private:
    // FriBidi keeps the second letter of a ligature as this filler.
    static constexpr FriBidiChar ligatureFiller = 0xFEFF;

    std::vector<FriBidiChar> m_text;
    std::vector<FriBidiCharType> m_types;
    std::vector<FriBidiBracketType> m_brackets;
    std::vector<FriBidiLevel> m_levels;
    std::vector<FriBidiArabicProp> m_joining;
};
