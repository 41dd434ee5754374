/*
 * Merges text formats and translates alignment names. Both merges go member by member through two
 * small templates that look at the optionals, either overlaying one format on another or keeping
 * what two formats share. Alignment names are read in any letter case and written in capitals, so
 * a written name reads back as the same alignment.
 */
#include "platform/display/TextFormat.h"

#include <algorithm>
#include <cctype>

namespace rt {

TextFormat TextFormat::defaults()
{
    return TextFormat {
        .font = "_sans",
        .size = 12,
        .color = 0x000000,
        .bold = false,
        .italic = false,
        .underline = false,
        .url = "",
        .target = "",
        .align = TextAlign::Left,
        .leading = 0,
    };
}

template <typename T> static void applyMember(std::optional<T>& mine, std::optional<T> const& theirs)
{
    // Presence decides, not the value: a given false, 0 or empty string still replaces, so bold =
    // false switches bold off.
    if (theirs)
        mine = theirs;
}

template <typename T> static void intersectMember(std::optional<T>& mine, std::optional<T> const& theirs)
{
    // Unset differs from set, so a cleared member stays cleared in later intersections: sizes 12,
    // 14, 12 end unset.
    if (mine != theirs)
        mine.reset();
}

void TextFormat::apply(TextFormat const& other)
{
    applyMember(font, other.font);
    applyMember(size, other.size);
    applyMember(color, other.color);
    applyMember(bold, other.bold);
    applyMember(italic, other.italic);
    applyMember(underline, other.underline);
    applyMember(url, other.url);
    applyMember(target, other.target);
    applyMember(align, other.align);
    applyMember(leading, other.leading);
}

void TextFormat::intersect(TextFormat const& other)
{
    intersectMember(font, other.font);
    intersectMember(size, other.size);
    intersectMember(color, other.color);
    intersectMember(bold, other.bold);
    intersectMember(italic, other.italic);
    intersectMember(underline, other.underline);
    intersectMember(url, other.url);
    intersectMember(target, other.target);
    intersectMember(align, other.align);
    intersectMember(leading, other.leading);
}

std::optional<TextAlign> textAlignFromName(std::string_view name)
{
    std::string lower(name);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which plain char can give for non-ASCII bytes.
    std::transform(
        lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "left")
        return TextAlign::Left;
    if (lower == "right")
        return TextAlign::Right;
    if (lower == "center" || lower == "centre")
        return TextAlign::Center;
    if (lower == "justify")
        return TextAlign::Justify;
    return std::nullopt;
}

std::string textAlignName(TextAlign align)
{
    switch (align) {
    case TextAlign::Left:
        return "LEFT";
    case TextAlign::Right:
        return "RIGHT";
    case TextAlign::Center:
        return "CENTER";
    case TextAlign::Justify:
        return "JUSTIFY";
    }
    return "LEFT";
}

}
