/*
 * Turns page texts and service answers into what the app shows: it links phone numbers, web and
 * mail addresses, shortens text, strips or decodes markup, mends JSON, and searches and orders
 * Persian and Arabic words. Functions that count or compare characters decode UTF-8 to code
 * points, work on those and encode again where they return text; those that look just for ASCII
 * characters stay on the UTF-8 bytes. Link making is a chain in which each pass reads the markup
 * written by the pass before. No state is kept between calls.
 */
#include "src/persian/StringFunctions.h"

#include "src/persian/Unicode.h"
#include "src/toolkit/TimeToString.h"

#include "platform/core/JsonError.h"
#include "platform/core/Number.h"
#include "platform/core/Trace.h"
#include "platform/core/Utf8.h"
#include "platform/core/Value.h"

#include <algorithm>
#include <cstdio>

namespace app {

namespace {

    char32_t lowerAscii(char32_t character)
    {
        return character >= U'A' && character <= U'Z' ? character + (U'a' - U'A') : character;
    }

    // Folds A to Z on both sides while comparing. `at` may equal the text's size, which leaves
    // nothing to match, but must not pass it: the subtraction is unsigned and would wrap to a huge
    // count.
    bool startsWithIgnoringCase(std::u32string const& text, size_t at, std::u32string_view pattern)
    {
        if (text.size() - at < pattern.size())
            return false;
        for (size_t index = 0; index < pattern.size(); ++index) {
            if (lowerAscii(text[at + index]) != lowerAscii(pattern[index]))
                return false;
        }
        return true;
    }

    // Target and label go into the markup as given, so the caller puts the scheme in front of the
    // target. A colour of -1 means no font tag; 0xFF8800 is written as #ff8800 in a font tag
    // around the link.
    std::u32string anchor(std::u32string_view target, std::u32string_view label, int linkColor)
    {
        std::u32string link = U"<a href=\"";
        link.append(target).append(U"\">").append(label).append(U"</a>");
        if (linkColor == -1)
            return link;
        char colour[16];
        std::snprintf(colour, sizeof colour, "%x", static_cast<unsigned>(linkColor));
        return U"<font color=\"#" + rt::Utf8::decode(colour) + U"\">" + link + U"</font>";
    }

    bool isPhoneCharacter(char32_t character)
    {
        return (character >= U'0' && character <= U'9') || character == U'-' || character == U'+';
    }

    // Copies character by character and looks for a number just after white space, a comma or a
    // caret, so digits inside a word stay plain. The separator is already in the output when the
    // run behind it is measured.
    std::u32string linkPhoneNumbers(std::u32string const& text, int linkColor)
    {
        constexpr size_t shortestNumber = 7;
        std::u32string out;
        size_t at = 0;
        while (at < text.size()) {
            char32_t character = text[at];
            out.push_back(character);
            ++at;
            if (!rt::isWhiteSpace(character) && character != U',' && character != U'^')
                continue;
            size_t end = at;
            while (end < text.size() && isPhoneCharacter(text[end]))
                ++end;
            // A run that is too short is not skipped, as `at` has not moved: the outer loop copies
            // it as ordinary text. Dashes and pluses count, so 12-3456 reaches the limit of 7 and
            // 123456 does not.
            if (end - at < shortestNumber)
                continue;
            std::u32string_view number(text.data() + at, end - at);
            out += anchor(U"tel:" + std::u32string(number), number, linkColor);
            at = end;
        }
        return out;
    }

    std::u32string linkWebAddresses(std::u32string const& text, int linkColor)
    {
        std::u32string out;
        size_t at = 0;
        while (at < text.size()) {
            if (!startsWithIgnoringCase(text, at, U"www") && !startsWithIgnoringCase(text, at, U"http://")) {
                out.push_back(text[at++]);
                continue;
            }
            size_t end = at;
            while (end < text.size() && text[end] != U' ' && text[end] != U'\n' && text[end] != U'\r')
                ++end;
            std::u32string_view address(text.data() + at, end - at);
            out += anchor(U"http://" + std::u32string(address), address, linkColor);
            at = end;
        }
        return out;
    }

    bool isAsciiLetter(char32_t character)
    {
        return lowerAscii(character) >= U'a' && lowerAscii(character) <= U'z';
    }
    bool isMailDomainCharacter(char32_t character)
    {
        return isAsciiLetter(character) || character == U'.' || character == U'-' || character == U'_';
    }
    bool isMailNameCharacter(char32_t character)
    {
        return isMailDomainCharacter(character) || (character >= U'0' && character <= U'9');
    }

    std::u32string linkMailAddresses(std::u32string const& text, int linkColor)
    {
        std::u32string out;
        size_t at = 0;
        while (at < text.size()) {
            if (!isMailNameCharacter(text[at]) && text[at] != U'@') {
                out.push_back(text[at++]);
                continue;
            }
            size_t atSign = at;
            while (atSign < text.size() && isMailNameCharacter(text[atSign]))
                ++atSign;
            // Without an @ behind it the whole run is copied at once. A later start inside the run
            // would reach the same end, so trying each character again would find nothing and cost
            // quadratic time on long words.
            if (atSign == text.size() || text[atSign] != U'@') {
                out.append(text, at, atSign - at);
                at = atSign;
                continue;
            }
            size_t end = atSign + 1;
            while (end < text.size() && isMailDomainCharacter(text[end]))
                ++end;
            std::u32string_view address(text.data() + at, end - at);
            out += anchor(U"mailto:" + std::u32string(address), address, linkColor);
            at = end;
        }
        return out;
    }

    // "http://" followed by blanks and another "http://" becomes one "http://".
    std::u32string collapseDoubledScheme(std::u32string const& text)
    {
        constexpr std::u32string_view scheme = U"http://";
        std::u32string out;
        size_t at = 0;
        while (at < text.size()) {
            if (startsWithIgnoringCase(text, at, scheme)) {
                size_t next = at + scheme.size();
                while (next < text.size() && rt::isWhiteSpace(text[next]))
                    ++next;
                // `next` may be the end of the text here, which the comparison allows. If no
                // second scheme follows, the first one falls through and is copied one character
                // at a time, with its blanks kept.
                if (startsWithIgnoringCase(text, next, scheme)) {
                    out += scheme;
                    at = next + scheme.size();
                    continue;
                }
            }
            out.push_back(text[at++]);
        }
        return out;
    }

    // Left to right, replacements not searched again; one pass that builds the result, so
    // many matches stay linear.
    std::u32string replaceAll(
        std::u32string text, std::u32string_view pattern, std::u32string_view replacement)
    {
        // The pattern must not be empty: it would be found at `copied` again and again, and the
        // loop would not end.
        size_t at = text.find(pattern);
        if (at == std::u32string::npos)
            return text;
        std::u32string out;
        out.reserve(text.size());
        size_t copied = 0;
        for (; at != std::u32string::npos; at = text.find(pattern, copied)) {
            out.append(text, copied, at - copied);
            out.append(replacement);
            copied = at + pattern.size();
        }
        out.append(text, copied);
        return out;
    }

    // Vowel signs and other marks written on Arabic letters, the superscript alef, and the range
    // of Quranic annotation signs.
    bool isDiacritic(char32_t character)
    {
        return (character >= 0x064B && character <= 0x065F) || character == 0x0670
            || (character >= 0x06D6 && character <= 0x06ED);
    }

    // Letters that a loose search counts as the same letter.
    char32_t searchKey(char32_t character)
    {
        // Gives one character for one, so positions in the text stay valid. Waw, yeh and alef lose
        // their hamza or madda, Arabic yeh, alef maksura and kaf take the Persian form, and both
        // sets of Arabic-script digits become ASCII: 0x06F5 and 0x0665 both give U'5'. Both sides
        // of a comparison have to pass through here, or folded and unfolded forms would differ.
        switch (character) {
        case 0x0624:
            return 0x0648;
        case 0x064A:
        case 0x0649:
        case 0x0626:
            return 0x06CC;
        case 0x0623:
        case 0x0625:
        case 0x0622:
            return 0x0627;
        case 0x0643:
            return 0x06A9;
        default:
            break;
        }
        if (character >= 0x06F0 && character <= 0x06F9)
            return U'0' + (character - 0x06F0);
        if (character >= 0x0660 && character <= 0x0669)
            return U'0' + (character - 0x0660);
        return character;
    }

    bool isLooseFiller(char32_t character, bool withLetters)
    {
        if (isDiacritic(character))
            return true;
        return withLetters
            && (character == 0x0648 || character == 0x0627 || character == 0x0644 || character == 0x06CC
                || character == 0x064A);
    }

    // End of a loose match of the word starting at `start`, or npos.
    size_t looseMatchEnd(
        std::u32string const& text, size_t start, std::u32string const& word, bool withLetters)
    {
        size_t at = start;
        // Example: the word 0628 062F in the text 0628 064E 062F, from start 0. Index 0 matches at
        // 0, index 1 skips the vowel sign at 1 and matches at 2, and the end returned is 3.
        for (size_t index = 0; index < word.size(); ++index) {
            if (index > 0) {
                // Filler is skipped between letters but not before the first or after the last, so
                // a find begins and ends on letters of the word. A filler that is itself the
                // wanted letter ends the skipping; otherwise an alef in the word would be jumped
                // over whenever withLetters is set.
                while (at < text.size() && isLooseFiller(text[at], withLetters)
                    && searchKey(text[at]) != searchKey(word[index]))
                    ++at;
            }
            if (at >= text.size() || searchKey(text[at]) != searchKey(word[index]))
                return std::u32string::npos;
            ++at;
        }
        return at;
    }

    // The parsed value is dropped, as the parser serves as a test here. A JsonError means no; any
    // other exception goes on to the caller.
    bool isStrictJson(std::string_view text)
    {
        try {
            rt::Value::fromJson(text);
            return true;
        } catch (rt::JsonError const&) {
            return false;
        }
    }

    // One pass of the quote repair over every string value that follows a key: from `":"` up to
    // the first quote followed by `,"` or `}`, every inner quote not already escaped gets a
    // backslash. Escaping never moves a value's ends, so this reaches in one pass what escaping
    // one quote per value and pass reaches in many. Returns whether anything changed.
    bool escapeInnerQuotes(std::string& text)
    {
        constexpr std::string_view valueStart = "\":\"";
        std::string out;
        out.reserve(text.size());
        bool changed = false;
        size_t copied = 0;
        size_t at = 0;
        // Example: in {"a":"x"y"z"} the value starts at x. The quotes before y and z are followed
        // by neither ending, the one before the brace is, so that one closes the value and the two
        // inner quotes get a backslash: {"a":"x\"y\"z"}.
        while ((at = text.find(valueStart, at)) != std::string::npos) {
            size_t first = at + valueStart.size();
            size_t closing = first;
            for (; closing < text.size(); ++closing) {
                // `closing + 1` can equal the size, for which substr gives an empty view, so a
                // quote at the very end of the text does not count as closing.
                std::string_view rest = std::string_view(text).substr(closing + 1);
                if (text[closing] == '"' && (rest.starts_with(",\"") || rest.starts_with("}")))
                    break;
            }
            // This value has no recognisable end, so the search stops and the append after the
            // loop copies everything from `copied` on unchanged.
            if (closing >= text.size())
                break;
            // The value's first character is never escaped.
            size_t kept = std::min(first + 1, closing);
            // In an empty value `closing` equals `first`; the cap on `kept` then keeps this copy
            // from running past the closing quote.
            out.append(text, copied, kept - copied);
            for (size_t inner = kept; inner < closing; ++inner) {
                // Looks back in the source text, not in the output, so a backslash added in this
                // pass is not taken for one that was there before.
                if (text[inner] == '"' && text[inner - 1] != '\\') {
                    out.push_back('\\');
                    changed = true;
                }
                out.push_back(text[inner]);
            }
            // The closing quote itself goes out with the next append, while the search for the
            // next key continues behind it.
            copied = closing;
            at = closing + 1;
        }
        out.append(text, copied);
        text = std::move(out);
        return changed;
    }

    // A letter's index here is its rank for compairFarsiString. Code points would not give that
    // order: pe, 067E, has index 3, between be at 2 and te, 062A, at 4. Kaf and yeh are listed in
    // their Persian forms, so text needs the Arabic forms replaced before a lookup.
    constexpr std::u32string_view persianAlphabet
        = U"\u0622\u0627\u0628\u067E\u062A\u062B\u062C\u0686\u062D\u062E\u062F\u0630\u0631\u0632\u0698\u0633"
          U"\u0634\u0635\u0636\u0637\u0638\u0639\u063A\u0641\u0642\u06A9\u06AF\u0644\u0645\u0646\u0648\u0647"
          U"\u06CC";

}

// True as soon as one of the first `n` characters has a code point above 1000. The Arabic block
// starts at 0x0600, which is 1536, while Latin letters with accents lie below the limit; other
// scripts above it count too. NaN stands for 200, and a count of zero or less looks at nothing and
// gives false.
bool StringFunctions::isPersian(std::string_view text, double n)
{
    constexpr double defaultCount = 200;
    double count = std::isnan(n) ? defaultCount : n;
    std::u32string characters = rt::Utf8::decode(text);
    for (size_t index = 0; index < characters.size() && static_cast<double>(index) < count; ++index) {
        if (characters[index] > 1000)
            return true;
    }
    return false;
}

std::string StringFunctions::generateLinks(std::string_view text, int linkColor)
{
    rt::trace(std::string("Find the phone : ").append(text));
    // The passes run on code points and share one string, so it is decoded and encoded just once.
    // Collapsing has to come after the web pass, which is what produces the doubled schemes.
    std::u32string linked = linkPhoneNumbers(rt::Utf8::decode(text), linkColor);
    linked = linkWebAddresses(linked, linkColor);
    linked = linkMailAddresses(linked, linkColor);
    return rt::Utf8::encode(collapseDoubledScheme(linked));
}

// Cuts at a blank where it can, so that words stay whole, and marks the cut with three dots. No
// text gives an empty string.
std::string StringFunctions::shortText(
    std::optional<std::string_view> text, unsigned len, std::string_view removeEntersWith)
{
    if (!text)
        return {};
    std::u32string characters = rt::Utf8::decode(*text);
    if (!removeEntersWith.empty()) {
        // Both kinds of line break become a line feed first, and pairs are then halved, so that a
        // carriage return with its line feed yields one replacement instead of two. This comes
        // before the measuring because the replacement may change the length.
        std::replace(characters.begin(), characters.end(), U'\r', U'\n');
        characters = replaceAll(characters, U"\n\n", U"\n");
        characters = replaceAll(characters, U"\n", rt::Utf8::decode(removeEntersWith));
    }
    // Room for the dots is taken off `len`, and a `len` below 3 gives 0 instead of wrapping. The
    // cut is the first blank at or after this place: with len 10 the search starts at 7, and
    // "international law" is cut at 13 to "international...". The result can therefore be longer
    // than `len`.
    size_t keep = len >= 3 ? len - 3 : 0;
    size_t blank = characters.find(U' ', keep);
    if (blank == std::u32string::npos) {
        // With no blank from `keep` on, text that fits is returned whole and longer text is cut
        // inside the word: "internationalization" with len 10 becomes "interna...".
        if (characters.size() <= len)
            return rt::Utf8::encode(characters);
        return rt::Utf8::encode(characters.substr(0, keep)) + "...";
    }
    return rt::Utf8::encode(characters.substr(0, blank)) + "...";
}

std::string StringFunctions::clearDoubleQuartmarksOnJSON(std::string_view text)
{
    // Well-formed answers pass untouched, so quotes in service text can never be read as new
    // fields; only text that fails a strict parse is repaired.
    if (isStrictJson(text))
        return std::string(text);
    std::string repaired(text);
    // Stops after a pass that adds no backslash. Quotes escaped by one pass are passed over by the
    // next, so the loop comes to an end.
    while (escapeInnerQuotes(repaired)) { }
    return repaired;
}

// Works on bytes, which suits UTF-8: the four characters removed are ASCII, and no byte of a
// multi-byte character has an ASCII value.
std::string StringFunctions::clearSpacesAndTabs(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char character : text) {
        if (character != '\n' && character != '\r' && character != '\t' && character != ' ')
            out.push_back(character);
    }
    return out;
}

std::string StringFunctions::htmlCorrect(
    std::string_view html, int linkColor, bool replacePwithEnter, int fontSizeIs)
{
    return Unicode::htmlCorrect(html, linkColor, replacePwithEnter, fontSizeIs);
}

bool StringFunctions::isArabic(std::string_view text)
{
    // Judges by the share of marks in the first 50 characters: diacritics, the zero-width
    // non-joiner and the tatweel. More than a quarter is needed, so of 50 characters 13 marks are
    // enough (52 > 50) and 12 are not (48). Empty text gives false, since 0 is not above 0.
    constexpr size_t looked = 50;
    std::u32string characters = rt::Utf8::decode(text);
    size_t count = std::min(looked, characters.size());
    size_t marks = std::count_if(characters.begin(), characters.begin() + count, [](char32_t character) {
        return isDiacritic(character) || character == 0x200C || character == 0x0640;
    });
    return marks * 4 > count;
}

std::vector<std::pair<size_t, size_t>> StringFunctions::search(
    std::string_view text, std::string_view word, SearchOptions options)
{
    std::vector<std::pair<size_t, size_t>> finds;
    std::u32string haystack = rt::Utf8::decode(text);
    std::u32string needle = rt::Utf8::decode(word);
    // An empty word would be found at every position, so it counts as no find, as does a single
    // blank.
    if (haystack.empty() || haystack == U" " || needle.empty() || needle == U" ")
        return finds;
    size_t at = 0;
    while (at < haystack.size()) {
        size_t start = std::u32string::npos;
        size_t end = 0;
        if (!options.arabic) {
            // An exact search, without folding letters; options.arabic2 has no effect here. If
            // nothing is found, `end` is meaningless, and the check of `start` below leaves before
            // it is used.
            start = haystack.find(needle, at);
            end = start + needle.size();
        } else {
            for (size_t candidate = at; candidate < haystack.size(); ++candidate) {
                // The end has to come from the match itself, because skipped filler makes a loose
                // find longer than the word.
                end = looseMatchEnd(haystack, candidate, needle, options.arabic2);
                if (end != std::u32string::npos) {
                    start = candidate;
                    break;
                }
            }
        }
        if (start == std::u32string::npos)
            break;
        finds.emplace_back(start, end);
        if (!options.findAll)
            break;
        // Goes on one character after the start, not after the end, so finds may overlap: "aa" in
        // "aaa" gives 0 to 2 and 1 to 3.
        at = start + 1;
    }
    return finds;
}

// Replaces a lower-case u and the four hex digits behind it with the character they number; any
// other u is copied. The u is matched on its own, so a backslash before it would stay in the text.
std::string StringFunctions::utfToUnicode(std::string_view text)
{
    std::u32string characters = rt::Utf8::decode(text);
    std::u32string out;
    for (size_t at = 0; at < characters.size(); ++at) {
        bool escape = characters[at] == U'u' && at + 4 < characters.size()
            && std::all_of(characters.begin() + at + 1, characters.begin() + at + 5, [](char32_t digit) {
                   return (digit >= U'0' && digit <= U'9')
                       || (lowerAscii(digit) >= U'a' && lowerAscii(digit) <= U'f');
               });
        if (!escape) {
            out.push_back(characters[at]);
            continue;
        }
        char32_t code = 0;
        // Each digit shifts the sum by 16: for u0041 `code` goes 0, 0, 4, 65, which is A. The
        // letters a to f count from 10.
        for (size_t digit = at + 1; digit < at + 5; ++digit) {
            char32_t value = lowerAscii(characters[digit]);
            code = code * 16 + (value <= U'9' ? value - U'0' : value - U'a' + 10);
        }
        out.push_back(code);
        // Steps over the four digits; the loop's own increment steps over the u.
        at += 4;
    }
    return rt::Utf8::encode(out);
}

std::string StringFunctions::timeInString(double seconds) { return TimeToString::timeInString(seconds); }

std::string StringFunctions::numToString(double value, unsigned width)
{
    return TimeToString::numToString(value, width);
}

// Drops everything from each < to the next >, and puts nothing in its place, so a<b>c becomes ac.
// No text gives an empty string.
std::string StringFunctions::removeHTML(std::optional<std::string_view> text)
{
    if (!text)
        return {};
    std::string out;
    size_t at = 0;
    while (at < text->size()) {
        size_t open = text->find('<', at);
        size_t close = open == std::string_view::npos ? open : text->find('>', open);
        // Reached when no < is left or when the last one is never closed. The rest is then kept as
        // it is, so "1 < 2" comes through whole.
        if (close == std::string_view::npos) {
            out.append(text->substr(at));
            break;
        }
        out.append(text->substr(at, open - at));
        at = close + 1;
    }
    return out;
}

// Gives -1, 0 or 1. Missing text counts as empty, and empty text comes before any other.
int StringFunctions::compairFarsiString(std::optional<std::string_view> a, std::optional<std::string_view> b)
{
    auto prepared = [](std::optional<std::string_view> text) {
        // Arabic kaf and yeh become the Persian letters, so both spellings get the same place in
        // persianAlphabet. Left as they were, they would not be found there and the order would
        // fall back to code points.
        std::u32string characters = rt::Utf8::decode(text.value_or(""));
        std::replace(characters.begin(), characters.end(), char32_t(0x0643), char32_t(0x06A9));
        std::replace(characters.begin(), characters.end(), char32_t(0x064A), char32_t(0x06CC));
        return characters;
    };
    std::u32string left = prepared(a);
    std::u32string right = prepared(b);
    if (left.empty() || right.empty())
        return left.empty() == right.empty() ? 0 : (left.empty() ? -1 : 1);
    size_t leftPlace = persianAlphabet.find(left.front());
    size_t rightPlace = persianAlphabet.find(right.front());
    // If either first character is outside the alphabet, a digit or Latin letter for example,
    // there is no rank to compare and the whole strings are ordered by code point.
    if (leftPlace == std::u32string_view::npos || rightPlace == std::u32string_view::npos) {
        int order = left.compare(right);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    return leftPlace < rightPlace ? -1 : (leftPlace > rightPlace ? 1 : 0);
}

std::string StringFunctions::htmlCharacterEncoder(std::string_view text)
{
    // Rows are applied from top to bottom, each to the result of the rows before, so their order
    // affects the outcome: the text &amp;lt; ends as &lt;, because the row for &lt; has already
    // run. &quot; becomes a backslash and a quote, which keeps it escaped inside a JSON string,
    // and &zwnj; becomes an ordinary blank.
    static const std::pair<std::u32string_view, std::u32string_view> entities[] = {
        { U"&nbsp;", U" " },
        { U"&lt;", U"<" },
        { U"&gt;", U">" },
        { U"&amp;", U"&" },
        { U"&quot;", U"\\\"" },
        { U"&apos;", U"'" },
        { U"&cent;", U"\u00A2" },
        { U"&pound;", U"\u00A3" },
        { U"&yen;", U"\u00A5" },
        { U"&euro;", U"\u20AC" },
        { U"&copy;", U"\u00A9" },
        { U"&reg;", U"\u00AE" },
        { U"&zwnj;", U" " },
    };
    std::u32string characters = rt::Utf8::decode(text);
    for (auto [entity, sign] : entities) {
        if (characters.find(entity) == std::u32string::npos)
            continue;
        rt::trace("htmlCharacterEncoder replaces " + rt::Utf8::encode(entity));
        characters = replaceAll(characters, entity, sign);
    }
    return rt::Utf8::encode(characters);
}

// Writes raw line breaks and tabs as two-character escapes, since JSON does not allow them raw
// inside a string. Line breaks also get a blank in front, tabs do not. Bytes of multi-byte
// characters cannot be mistaken for these three.
std::string StringFunctions::jsonCorrector(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char character : text) {
        if (character == '\n')
            out += " \\n";
        else if (character == '\r')
            out += " \\r";
        else if (character == '\t')
            out += "\\t";
        else
            out.push_back(character);
    }
    return out;
}

}
