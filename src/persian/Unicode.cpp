/*
 * Turns Persian and Arabic text, plain or in simple HTML, into joined letter forms in display
 * order and breaks it into lines for a text field. The constructor fills a table of forms;
 * toUnicode normalises the text, settles directions, picks forms from the neighbours' joining
 * types and builds the result backwards. The HTML path runs htmlCorrect, cuts its output into
 * pieces and shapes the text between tags through the same toUnicode. UnicodeSet and
 * justifyUnicode measure by loading trial text into the field, overwriting its content. The
 * character sets and lastRtlStatus are static and shared by all objects.
 */
#include "src/persian/Unicode.h"

#include "src/persian/UnicodeLaCorrector.h"

#include "platform/core/Utf8.h"
#include "platform/display/HtmlText.h"
#include "platform/display/TextField.h"
#include "src/persian/support/RightToLeftLines.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace app {

const std::u32string Unicode::defaultEstesna = U"-[]\u00BB\u00AB)(\"/\\:";
const std::u32string Unicode::appEstesna = U"-[]\u00BB\u00AB)(\":";

// Copied from defaultEstesna during static initialisation, which follows the order of definition,
// so defaultEstesna has to stay above this line.
std::u32string Unicode::estesna = Unicode::defaultEstesna;
std::u32string Unicode::adad = U"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669"
                               U"\u06F0\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F8\u06F9"
                               U"\uFFFD\u066A";
std::u32string Unicode::forceToEnglish;
bool Unicode::smartTextAlign = false;
std::u32string Unicode::floatingChars = U"-/\\+=. ";
std::u32string Unicode::notSureChars = U"0123456789";
// True means the last settled character ran left to right, whatever the name suggests. toUnicode
// resets it to true before shaping.
bool Unicode::lastRtlStatus = true;
bool Unicode::UseNewFastInLine = false;
std::vector<std::string> Unicode::splitters { ",", ".", " ", "-", ")", ":" };

namespace {

    constexpr char32_t filler = U' ';
    constexpr char32_t tatweel = 0x0640;

    // Positions are even because letter() puts a filler between forms. The resulting length of
    // seven tells letters from the shorter entries in typeFromForms.
    enum FormPosition : size_t { Isolated = 0, Final = 2, Medial = 4, Initial = 6 };

    bool contains(std::u32string const& set, char32_t character)
    {
        return set.find(character) != std::u32string::npos;
    }

    // Bidirectional format characters and the zero-width joiner never reach the output; the
    // right-to-left mark has become a space before.
    bool isDroppedFormat(char32_t character)
    {
        return character == 0x200D || character == 0x200E || character == 0x061C
            || (character >= 0x202A && character <= 0x202E) || (character >= 0x2066 && character <= 0x2069);
    }

    // Mirror images of characters without a table entry (the table mirrors parentheses,
    // square brackets and guillemets itself).
    char32_t mirrored(char32_t character)
    {
        switch (character) {
        case U'{':
            return U'}';
        case U'}':
            return U'{';
        case U'<':
            return U'>';
        case U'>':
            return U'<';
        case 0x2039:
            return 0x203A;
        case 0x203A:
            return 0x2039;
        case 0x2264:
            return 0x2265;
        case 0x2265:
            return 0x2264;
        default:
            return character;
        }
    }

    // A letter entry: isolated, final, medial and initial forms at positions 0, 2, 4 and 6.
    std::u32string letter(char32_t isolated, char32_t final, char32_t medial, char32_t initial)
    {
        return { isolated, filler, final, filler, medial, filler, initial };
    }

    // Forms that join only the preceding letter repeat the final form in the medial position.
    std::u32string rightJoining(char32_t isolated, char32_t final)
    {
        return letter(isolated, final, final, final);
    }

    // Both presentation-form blocks lay out a dual-joining letter as isolated, final, initial, medial.
    std::u32string dualFromBlock(char32_t isolated)
    {
        // For U+0628 with first form U+FE8F this yields FE8F, FE90, FE92 and FE91.
        return letter(isolated, isolated + 1, isolated + 3, isolated + 2);
    }

    char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

    // Folds ASCII letters only. The position must not exceed the text length, or the unsigned
    // subtraction would wrap round and let the loop read past the end.
    bool startsWithIgnoringCase(std::string_view text, size_t at, std::string_view pattern)
    {
        if (text.size() - at < pattern.size())
            return false;
        for (size_t index = 0; index < pattern.size(); ++index) {
            if (asciiLower(text[at + index]) != asciiLower(pattern[index]))
                return false;
        }
        return true;
    }

    enum class LetterCase { Ignored, Exact };

    // Copies replacements straight to the output, so one that contains the pattern is not replaced
    // again. The pattern must not be empty, or the position would stop advancing.
    std::string replaceAll(std::string_view text, std::string_view pattern, std::string_view replacement,
        LetterCase letterCase = LetterCase::Ignored)
    {
        std::string out;
        out.reserve(text.size());
        size_t at = 0;
        while (at < text.size()) {
            bool matches = letterCase == LetterCase::Exact ? text.substr(at).starts_with(pattern)
                                                           : startsWithIgnoringCase(text, at, pattern);
            if (matches) {
                out += replacement;
                at += pattern.size();
            } else {
                out += text[at++];
            }
        }
        return out;
    }

    // Replaces every tag that begins with one of the prefixes: the prefix and everything after it
    // up to and including the next '>'.
    std::string replaceTags(
        std::string_view text, std::initializer_list<std::string_view> prefixes, std::string_view replacement)
    {
        std::string out;
        out.reserve(text.size());
        size_t at = 0;
        while (at < text.size()) {
            // Stays npos when no prefix matches and also when a matching tag has no closing
            // bracket, so an unfinished tag is copied as text.
            size_t tagEnd = std::string_view::npos;
            for (std::string_view prefix : prefixes) {
                if (startsWithIgnoringCase(text, at, prefix)) {
                    tagEnd = text.find('>', at + prefix.size());
                    break;
                }
            }
            if (tagEnd == std::string_view::npos) {
                out += text[at++];
                continue;
            }
            out += replacement;
            at = tagEnd + 1;
        }
        return out;
    }

    std::string fontSizeTag(int size) { return "<FONT SIZE=\"" + std::to_string(size) + "\">"; }

}

Unicode::Unicode(bool numCorrection)
{
    // -1 marks a character without an entry, or an answer not yet cached. Zero would not do, as it
    // is a valid index and a valid answer.
    m_entryIndex.fill(-1);
    m_helperObject.fill(-1);
    m_classCache.fill(-1);

    struct DualLetter {
        char32_t character;
        char32_t firstForm;
    };
    // Dual-joining letters whose four forms are the letter's own presentation forms.
    static constexpr DualLetter dualLetters[] = {
        { 0x0628, 0xFE8F },
        { 0x067E, 0xFB56 },
        { 0x062A, 0xFE95 },
        { 0x062B, 0xFE99 },
        { 0x062C, 0xFE9D },
        { 0x0686, 0xFB7A },
        { 0x062D, 0xFEA1 },
        { 0x062E, 0xFEA5 },
        { 0x0633, 0xFEB1 },
        { 0x0634, 0xFEB5 },
        { 0x0635, 0xFEB9 },
        { 0x0636, 0xFEBD },
        { 0x0637, 0xFEC1 },
        { 0x0638, 0xFEC5 },
        { 0x0639, 0xFEC9 },
        { 0x063A, 0xFECD },
        { 0x0641, 0xFED1 },
        { 0x0642, 0xFED5 },
        { 0x06A9, 0xFB8E },
        { 0x06AF, 0xFB92 },
        { 0x0644, 0xFEDD },
        { 0x0645, 0xFEE1 },
        { 0x0646, 0xFEE5 },
    };
    for (auto [character, firstForm] : dualLetters)
        addEntry(character, dualFromBlock(firstForm));

    struct RightLetter {
        char32_t character;
        char32_t isolated;
    };
    static constexpr RightLetter rightLetters[] = {
        { 0x0627, 0xFE8D },
        { 0x0622, 0xFE81 },
        { 0x0623, 0xFE83 },
        { 0x0625, 0xFE87 },
        { 0x0624, 0xFE85 },
        { 0x062F, 0xFEA9 },
        { 0x0630, 0xFEAB },
        { 0x0631, 0xFEAD },
        { 0x0632, 0xFEAF },
        { 0x0698, 0xFB8A },
        { 0x0648, 0xFEED },
        { 0x06C0, 0xFBA4 },
    };
    for (auto [character, isolated] : rightLetters)
        addEntry(character, rightJoining(isolated, isolated + 1));

    // Letters drawn differently from their own presentation forms, or not covered by them.
    addEntry(0x0647, letter(0x0647, 0xFEEA, 0xFEEC, 0xFEEB));
    // toUnicode meets U+06CC only as U+064A, because farsiCorrection folds it. The entry is still
    // needed by putJUnicode, which looks up text that has not been normalised.
    addEntry(0x06CC, letter(0xFBFC, 0xFBFD, 0xFEF4, 0xFBFE));
    addEntry(0x064A, letter(0xFBFC, 0xFBFD, 0xFEF4, 0xFBFE));
    addEntry(0x0649, letter(0xFBFC, 0xFBFD, 0xFEF4, 0xFBFE));
    addEntry(0x06CE, letter(0x06CE, 0xFBFD, 0xFEF4, 0xFBFE));
    addEntry(0x0643, letter(0xFB8E, 0xFB8F, 0xFB91, 0xFB90));
    addEntry(0x06B5, letter(0x06B5, 0xFEDE, 0xFEE0, 0xFEDF));
    addEntry(0x0626, letter(0x0621, 0xFE8A, 0xFE8C, 0xFE8B));
    addEntry(0x0629, letter(0xFE93, 0xFE94, 0xFEEC, 0xFEEB));
    addEntry(0x0695, rightJoining(0x0695, 0xFEAE));
    addEntry(0x06C6, rightJoining(0x06C6, 0xFEEE));
    // Six equal characters pass the first test in typeFromForms and give type 3, so a tatweel
    // joins on both sides. The initial position, 6, lies beyond the string, and QRTbekesh then
    // takes the last character.
    addEntry(tatweel, std::u32string(6, tatweel));

    for (char32_t mark : { 0x064B, 0x064D, 0x064E, 0x064F, 0x0650, 0x0651, 0x0652 })
        addEntry(mark, { mark, mark });
    addEntry(0x064C, { 0xE824, 0xE824 }); // the app's font carries dammatan at this private-use point

    // Single-character entries have type 0 and act as fixed replacements. Brackets and guillemets
    // swap faces because right-to-left text is reversed in the result.
    addEntry(0x00AB, U"\u00BB");
    addEntry(0x00BB, U"\u00AB");
    addEntry(U'[', U"]");
    addEntry(U']', U"[");
    addEntry(U'(', U")");
    addEntry(U')', U"(");
    addEntry(0x066A, U"%");
    addEntry(0x061F, U"\u061F");
    addEntry(U',', U",");
    addEntry(U',', U"\u060C");

    if (numCorrection) {
        for (char32_t value = 0; value < 10; ++value) {
            addEntry(0x06F0 + value, { U'0' + value });
            addEntry(0x0660 + value, { U'0' + value });
        }
    }
}

// Later assignments to the same character replace the earlier entry.
void Unicode::addEntry(char32_t character, std::u32string forms)
{
    // A reference, so the assignment below registers the new slot in the table.
    int16_t& index = m_entryIndex[character];
    if (index < 0) {
        index = static_cast<int16_t>(m_QRTlistChr.size());
        m_QRTlistChr.push_back({});
    }
    Entry& target = m_QRTlistChr[index];
    target.forms = std::move(forms);
    target.joiningType = typeFromForms(target.forms);
}

// The pointer leads into m_QRTlistChr, so an addEntry call that grows the vector can invalidate
// it.
Unicode::Entry const* Unicode::entry(char32_t character) const
{
    if (character >= tableLimit)
        return nullptr;
    int16_t index = m_entryIndex[character];
    return index < 0 ? nullptr : &m_QRTlistChr[index];
}

int Unicode::QRTfindeType(char32_t character) const
{
    Entry const* found = entry(character);
    return found ? found->joiningType : 0;
}

// Joining type from the shape of an entry: 0 none, 1 right, 2 left, 3 dual, 4 transparent.
int Unicode::typeFromForms(std::u32string const& forms)
{
    // The order of tests matters: short strings must be caught before the comparisons that read up
    // to position 6, and tatweel before the next comparison finds its equal forms and calls it
    // type 1.
    if (forms.size() == 6 && forms[1] == forms[2])
        return 3;
    if (forms.size() == 1)
        return 0;
    if (forms.size() == 2)
        return 4;
    // Types 1 to 3 are bit masks: 1 joins the preceding character, 2 the following one. U+0627 has
    // FE8E as both final and medial form and gets 1; U+0628 has FE90, FE92 and FE91 and falls
    // through to 3.
    if (forms[Medial] == forms[Final])
        return 1;
    if (forms[Medial] == forms[Initial])
        return 2;
    if (forms[Isolated] == forms[Medial])
        return 0;
    return 3;
}

// Tells whether a character runs left to right on its own. With the default sets, 'a' passes, '/'
// fails because estesna holds it, and U+0645 fails because it has an entry; forceToEnglish and
// adad override these tests. A cached answer is returned without consulting the sets again, so
// settle them before shaping text.
bool Unicode::QRTisEnglish(char32_t character)
{
    int8_t* cached = character < directionCacheLimit ? &m_helperObject[character] : nullptr;
    if (cached && *cached >= 0)
        return *cached;
    if (!cached) {
        auto found = m_helperObjectWide.find(character);
        if (found != m_helperObjectWide.end())
            return found->second;
    }
    bool leftToRight = contains(forceToEnglish, character)
        || (!entry(character) && character < 1417 && !contains(estesna, character))
        || contains(adad, character);
    if (cached)
        *cached = leftToRight;
    else
        m_helperObjectWide.emplace(character, leftToRight);
    return leftToRight;
}

// The class a character enters direction resolution with: forced characters are
// left-to-right, the digits and the Arabic percent sign of `adad` are numbers, the Arabic
// decimal and thousands separators separate digits, strong characters take the
// left-to-right test, and weak and neutral characters keep their Unicode class.
support::BidiClass Unicode::classify(char32_t character)
{
    using support::BidiClass;
    constexpr char32_t leftToRightMark = 0x200E;
    // The left-to-right mark affects its neighbours here although toUnicode drops it from the
    // output. Testing this first makes a forced digit L rather than a number.
    if (contains(forceToEnglish, character) || character == leftToRightMark)
        return BidiClass::L;
    if (character == 0x066B || character == 0x066C)
        return BidiClass::CS;
    BidiClass unicodeClass = support::unicodeBidiClass(character);
    if (contains(adad, character))
        return unicodeClass == BidiClass::EN || unicodeClass == BidiClass::ET ? unicodeClass : BidiClass::L;
    if (support::isStrong(unicodeClass))
        return QRTisEnglish(character) ? BidiClass::L : BidiClass::R;
    return unicodeClass;
}

support::BidiClass Unicode::bidiClass(char32_t character)
{
    if (character >= directionCacheLimit)
        return classify(character);
    int8_t& cached = m_classCache[character];
    if (cached < 0)
        cached = static_cast<int8_t>(classify(character));
    return static_cast<support::BidiClass>(cached);
}

// Classes are assigned one by one and then resolved over the whole line, because neutrals and
// numbers depend on their surroundings. toUnicode later asks only whether a class equals L.
void Unicode::resolveDirections(std::u32string const& text)
{
    m_classes.resize(text.size());
    for (size_t index = 0; index < text.size(); ++index)
        m_classes[index] = bidiClass(text[index]);
    support::resolveRightToLeftLine(text, m_classes);
}

// Direction of the character at index in the smart mode, which lets floating characters take
// the direction of what follows them.
bool Unicode::isLeftToRightAt(std::u32string const& text, size_t index)
{
    char32_t character = text[index];
    bool leftToRight;
    // Calls must run through the indexes in ascending order from 0: the cached run end and
    // lastRtlStatus carry over from one call to the next.
    if (index == 0)
        m_floatingRunEnd = 0;
    if (contains(floatingChars, character)) {
        if (m_floatingRunEnd <= index) {
            m_floatingRunEnd = index + 1;
            while (m_floatingRunEnd < text.size() && contains(floatingChars, text[m_floatingRunEnd]))
                ++m_floatingRunEnd;
        }
        // Between U+0628 and 'a', a space takes the direction of 'a'. Before a digit or at the end
        // of the text nothing firm lies ahead, so it keeps the direction U+0628 left in
        // lastRtlStatus.
        size_t ahead = m_floatingRunEnd;
        if (ahead == text.size())
            leftToRight = lastRtlStatus;
        else if (contains(notSureChars, text[ahead]))
            leftToRight = lastRtlStatus;
        else
            leftToRight = QRTisEnglish(text[ahead]);
    } else {
        leftToRight = QRTisEnglish(character);
    }
    // Digits run left to right but do not settle the direction, so a trailing space after a number
    // still follows what came before the number.
    if (!contains(notSureChars, character))
        lastRtlStatus = leftToRight;
    return leftToRight;
}

// A parenthesis forced to count as left-to-right keeps its face only next to other
// left-to-right characters; beside a space, a right-to-left character or the edge it is mirrored.
char32_t Unicode::forcedParenthesis(std::u32string const& text, size_t index)
{
    auto leftToRightNeighbour
        = [this, &text](size_t at) { return at < text.size() && text[at] != U' ' && QRTisEnglish(text[at]); };
    char32_t character = text[index];
    if ((index > 0 && leftToRightNeighbour(index - 1)) || leftToRightNeighbour(index + 1))
        return character;
    return character == U'(' ? U')' : U'(';
}

// Form of a character between neighbours of the given joining types.
char32_t Unicode::QRTbekesh(char32_t character, int preceding, int following) const
{
    Entry const* found = entry(character);
    if (!found)
        return character;
    int type = found->joiningType;
    if (type == 4)
        return found->forms.front();
    // A link needs both sides: the character must join that way and the neighbour must join back.
    // For U+0628 between two U+0627 of type 1, 1 & 2 is 0, so nothing links before; 1 & 1 is 1, so
    // it links after and takes the initial form U+FE91.
    bool joinsBefore = (type & 1) && (preceding & 2);
    bool joinsAfter = (type & 2) && (following & 1);
    size_t position = joinsBefore ? (joinsAfter ? Medial : Final) : (joinsAfter ? Initial : Isolated);
    std::u32string const& forms = found->forms;
    return position < forms.size() ? forms[position] : forms.back();
}

// Runs are built up in reverse: the result is assembled back to front and reversed at the end.
void Unicode::flushRun(std::u32string& reversedResult, std::u32string& run) const
{
    if (run.size() == 1) {
        Entry const* found = entry(run.front());
        if (found && found->forms.size() == 1)
            run.front() = found->forms.front();
    }
    // Appending the run backwards cancels the final reversal. For right-to-left A and B followed
    // by 12, the buffer holds A, B, 2, 1 and the result reads 1, 2, B, A.
    reversedResult.append(run.rbegin(), run.rend());
    run.clear();
}

// Shapes the text as one line. Style 1 treats the start as if a joining letter came before it, 2
// the end as if one followed, 3 does both, and other values leave both ends unjoined. Indexes in
// m_types, m_classes and the loop refer to m_normalised, which can be shorter than the argument.
std::u32string Unicode::toUnicode(std::u32string_view text, int style)
{
    lastRtlStatus = true;
    if (text.empty())
        return {};
    farsiCorrection(text, m_normalised);
    std::u32string const& normalised = m_normalised;
    m_types.resize(normalised.size());
    for (size_t index = 0; index < normalised.size(); ++index) {
        // Dropped format characters are transparent to joining.
        m_types[index] = isDroppedFormat(normalised[index])
            ? int8_t { 4 }
            : static_cast<int8_t>(QRTfindeType(normalised[index]));
    }
    if (!smartTextAlign)
        resolveDirections(normalised);

    m_reversed.clear();
    m_run.clear();
    bool openStart = style == 1 || style == 3;
    bool openEnd = style == 2 || style == 3;
    int preceding = 0;
    for (size_t index = 0; index < normalised.size(); ++index) {
        char32_t character = normalised[index];
        int type = m_types[index];
        // Worked out even for a character dropped just below, because isLeftToRightAt has to see
        // each index in turn.
        bool leftToRight
            = smartTextAlign ? isLeftToRightAt(normalised, index) : m_classes[index] == support::BidiClass::L;
        if (isDroppedFormat(character))
            continue;
        if (leftToRight) {
            bool forcedParenthesis
                = (character == U'(' || character == U')') && contains(forceToEnglish, character);
            m_run.push_back(forcedParenthesis ? this->forcedParenthesis(normalised, index) : character);
        } else {
            if (!m_run.empty())
                flushRun(m_reversed, m_run);
            size_t next = index + 1;
            // Looks past marks and dropped characters: in U+0628 U+064E U+0627 the first letter
            // finds type 1 and takes its initial form.
            while (next < normalised.size() && m_types[next] == 4)
                ++next;
            int following = next < normalised.size() ? m_types[next] : 0;
            if (openEnd && index + 1 == normalised.size())
                following = 3;
            char32_t shaped = QRTbekesh(character, openStart && index == 0 ? 3 : preceding, following);
            m_reversed.push_back(entry(character) ? shaped : mirrored(character));
        }
        // Left-to-right characters count too: a Latin letter has type 0, so an Arabic letter after
        // it starts unjoined.
        if (type != 4)
            preceding = type;
    }
    flushRun(m_reversed, m_run);
    std::u32string result(m_reversed.rbegin(), m_reversed.rend());
    // Runs after the reversal, so it receives shaped characters in display order.
    UnicodeLaCorrector::correctInPlace(result);
    return result;
}

std::string Unicode::toUnicode(std::string_view text, int style)
{
    return rt::Utf8::encode(toUnicode(rt::Utf8::decode(text), style));
}

std::u32string Unicode::farsiCorrection(std::u32string_view text)
{
    std::u32string out;
    farsiCorrection(text, out);
    return out;
}

// The output must not be the storage the view points to, as it is cleared before the text is read.
void Unicode::farsiCorrection(std::u32string_view text, std::u32string& out)
{
    out.clear();
    out.reserve(text.size());
    for (size_t index = 0; index < text.size(); ++index) {
        char32_t character = text[index];
        if (character < 0x00AC) {
            out.push_back(character);
            continue;
        }
        if (character == 0x0627 && index + 1 < text.size() && text[index + 1] == 0x0653) {
            out.push_back(0x0622);
            ++index;
            continue;
        }
        // Folds two yeh codes into one and turns U+200C, U+200F and U+00AC into spaces. A space
        // has no entry and so type 0, which keeps the letters around it unjoined.
        if (character == 0x06CC)
            character = 0x064A;
        else if (character == 0x200C || character == 0x200F || character == 0x00AC)
            character = U' ';
        out.push_back(character);
    }
}

std::u32string Unicode::numCorrection(std::u32string_view text)
{
    std::u32string out(text);
    for (char32_t& character : out) {
        if (character >= 0x06F0 && character <= 0x06F9)
            character = U'0' + (character - 0x06F0);
        else if (character >= 0x0660 && character <= 0x0669)
            character = U'0' + (character - 0x0660);
    }
    return out;
}

std::string Unicode::numCorrection(std::string_view text)
{
    return rt::Utf8::encode(numCorrection(rt::Utf8::decode(text)));
}

// Maps ASCII digits to the U+06F0 block, so '5' becomes U+06F5. The second argument has no effect.
std::string Unicode::NumberChange(std::string_view text, std::string_view)
{
    std::u32string out = rt::Utf8::decode(text);
    for (char32_t& character : out) {
        if (character >= U'0' && character <= U'9')
            character = 0x06F0 + (character - U'0');
    }
    return rt::Utf8::encode(out);
}

// Rewrites tags in passes over the whole string, each working on the output of the one before, so
// their order matters. A linkColor of -1 adds no colour; 0xff0000 puts a FONT tag with colour
// #ff0000 before the link.
std::string Unicode::htmlCorrect(std::string_view html, int linkColor, bool replacePwithEnter, int fontSizeIs)
{
    std::string linkOpening;
    std::string linkClosing;
    if (linkColor != -1) {
        char colour[16];
        std::snprintf(colour, sizeof colour, "%x", static_cast<unsigned>(linkColor));
        linkOpening = std::string("<FONT COLOR=\"#") + colour + "\">";
        linkClosing = "</FONT>";
    }
    // Every pattern but one begins a tag.
    if (html.find('<') == std::string_view::npos)
        return replaceAll(html, ";\">", "\">");
    std::string text = replaceTags(html, { "<div", "</div" }, "");
    text = replaceTags(text, { "<br", "</br" }, "\n");
    text = replaceAll(text, "<a", linkOpening + "<A", LetterCase::Exact);
    text = replaceTags(text, { "</a" }, "</A>" + linkClosing);
    if (replacePwithEnter)
        text = replaceTags(text, { "</p" }, "\n");
    else
        text = replaceTags(text, { "<p", "</p" }, "");
    text = replaceAll(text, "<strong>", fontSizeTag(fontSizeIs + 5));
    text = replaceAll(text, "</strong>", "</FONT>");
    text = replaceAll(text, "<span style=\"color:#", "<FONT COLOR=\"#");
    // Has to run before the size patterns below, which expect the quote directly after the size
    // name; a style ending in a semicolon would not match them.
    text = replaceAll(text, ";\">", "\">");
    text = replaceAll(text, "</span>", "</FONT>");
    // Sizes are relative to fontSizeIs, and the smaller ones stop at 1. A base of 12 gives 2 for
    // xx-small; a base of 8 would give -2 and is raised to 1.
    const std::pair<std::string_view, int> sizes[] = {
        { "xx-small", std::max(1, fontSizeIs - 10) },
        { "x-small", std::max(1, fontSizeIs - 5) },
        { "small", std::max(1, fontSizeIs - 2) },
        { "large", fontSizeIs + 2 },
        { "x-large", fontSizeIs + 5 },
        { "xx-large", fontSizeIs + 10 },
    };
    for (auto [name, size] : sizes)
        text = replaceAll(text, "<span style=\"font-size:" + std::string(name) + "\">", fontSizeTag(size));
    // Remaining spans become FONT tags without attributes, because their closing tags have already
    // been turned into closing FONT tags.
    return replaceTags(text, { "<span" }, "<FONT>");
}

}

namespace app {

namespace {

    // The parts are views, so the text has to outlive them. Empty text gives one empty part, and
    // adjacent separators give an empty part between them.
    std::vector<std::string_view> splitAt(std::string_view text, char separator)
    {
        std::vector<std::string_view> parts;
        size_t begin = 0;
        while (true) {
            size_t end = text.find(separator, begin);
            parts.push_back(
                text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
            if (end == std::string_view::npos)
                return parts;
            begin = end + 1;
        }
    }

    // Works byte by byte and keeps the length, so an offset found in the result also fits the
    // original; setPorp relies on this.
    std::string upperCase(std::string_view text)
    {
        std::string out(text);
        for (char& c : out)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return out;
    }

    // The attribute the first set flag names.
    std::string_view attributeName(bool color, bool size, bool align, bool leading)
    {
        if (color)
            return "COLOR=\"";
        if (size)
            return "SIZE=\"";
        if (align)
            return "ALIGN=\"";
        if (leading)
            return "LEADING=\"";
        return {};
    }

    // Positions of tags' insides, so that splitters and joining points in them are skipped.
    std::vector<bool> insideTags(std::u32string const& text)
    {
        std::vector<bool> inside(text.size(), false);
        bool open = false;
        for (size_t index = 0; index < text.size(); ++index) {
            if (text[index] == U'<')
                open = true;
            // Both brackets count as inside, and a tag that is never closed marks the rest of the
            // text.
            inside[index] = open;
            if (text[index] == U'>')
                open = false;
        }
        return inside;
    }

}

std::string Unicode::shapedText(std::string_view htmlText)
{
    // Entities are shaped as the characters they stand for.
    bool hasEntity = htmlText.find('&') != std::string_view::npos;
    std::u32string decoded
        = hasEntity ? rt::HtmlText::parse(htmlText, {}).text() : rt::Utf8::decode(htmlText);
    std::u32string shaped = toUnicode(std::u32string_view(decoded));
    // After decoding, a bare ampersand or angle bracket would read as markup once the pieces are
    // joined, so such text is escaped again.
    bool needsEscape = shaped.find_first_of(U"&<>") != std::u32string::npos;
    return needsEscape ? rt::HtmlText::escape(shaped) : rt::Utf8::encode(shaped);
}

// Walks the pieces with a stack of one level per open tag, above a bottom level for the whole
// text. Finished children are joined last to first, because later pieces belong further left: text
// A followed by element B comes out as B, A, while the tags around B keep their normal order.
std::string Unicode::shapedPieces(std::vector<support::HtmlPiece> const& pieces)
{
    struct Level {
        std::string opening;
        std::vector<std::string> outputs;
    };
    auto joinedBackwards = [](Level const& level) {
        std::string out = level.opening;
        for (auto piece = level.outputs.rbegin(); piece != level.outputs.rend(); ++piece)
            out += *piece;
        return out;
    };
    std::vector<Level> levels(1);
    for (support::HtmlPiece const& piece : pieces) {
        switch (piece.kind) {
        case support::HtmlPiece::Kind::Text:
            levels.back().outputs.push_back(shapedText(piece.text));
            break;
        case support::HtmlPiece::Kind::Opening:
            levels.push_back({ piece.text, {} });
            break;
        case support::HtmlPiece::Kind::Closing:
            if (levels.size() == 1)
                break; // a stray closing tag
            // Ends the innermost open element whatever name the closing tag carries; the element
            // then counts as one piece of the level outside.
            std::string element = joinedBackwards(levels.back()) + piece.text;
            levels.pop_back();
            levels.back().outputs.push_back(std::move(element));
            break;
        }
    }
    // Elements still open at the end are closed from the inside out, with closing tags made from
    // their opening ones.
    while (levels.size() > 1) {
        std::string element
            = joinedBackwards(levels.back()) + "</" + support::tagName(levels.back().opening) + ">";
        levels.pop_back();
        levels.back().outputs.push_back(std::move(element));
    }
    return joinedBackwards(levels.front());
}

std::string Unicode::HTMLUnicode(std::string_view html)
{
    return shapedPieces(support::dialectPieces(htmlCorrect(html)));
}

// A carriage return and line feed pair becomes one line feed. Other adjacent pairs collapse as
// well, so three line feeds leave two.
std::string Unicode::entersCorrection(std::string_view text)
{
    std::string lineFeeds(text);
    std::replace(lineFeeds.begin(), lineFeeds.end(), '\r', '\n');
    std::string out;
    out.reserve(lineFeeds.size());
    for (size_t at = 0; at < lineFeeds.size(); ++at) {
        out += lineFeeds[at];
        if (lineFeeds[at] == '\n' && at + 1 < lineFeeds.size() && lineFeeds[at + 1] == '\n')
            ++at;
    }
    return out;
}

void Unicode::HTMLfastUnicodeOnLines(
    rt::TextField& field, std::string_view text, bool justify, std::uint32_t maxLines)
{
    std::string paragraphs = entersCorrection(text);
    std::vector<std::string> shaped;
    // Tags a paragraph left open are put before the next one, so formatting that spans a line
    // break continues there; shapedPieces closes them within the current paragraph.
    std::vector<std::string> carried;
    for (std::string_view paragraph : splitAt(paragraphs, '\n')) {
        std::string html;
        for (std::string const& opening : carried)
            html += opening;
        html += htmlCorrect(paragraph);
        std::vector<support::HtmlPiece> pieces = support::dialectPieces(html);
        carried = support::openingsLeftOpen(pieces);
        shaped.push_back(shapedPieces(pieces));
    }
    support::fillWithRightToLeftLines(field, shaped, { .justify = justify, .maxLines = maxLines });
}

void Unicode::fastUnicodeOnLines(rt::TextField& field, std::string_view text, bool)
{
    HTMLfastUnicodeOnLines(field, text, false);
}

void Unicode::justHTML(rt::TextField& field, std::string_view html, bool autoSize)
{
    if (autoSize)
        field.setAutoSize(rt::TextFieldAutoSize::Center);
    field.setHtmlText(html);
}

// Cuts at a position counted in characters, not bytes. With a FONT tag of 15 characters followed
// by abc, position 17 gives the tag, ab and an added closing tag, and leaves c. A position inside
// a tag moves back to its start, which can leave the first half empty.
std::pair<std::string, std::string> Unicode::htmlSplit(std::string_view text, size_t position)
{
    std::u32string all = rt::Utf8::decode(text);
    position = std::min(position, all.size());
    std::u32string first = all.substr(0, position);
    size_t tagStart = first.rfind(U'<');
    if (tagStart != std::u32string::npos && first.find(U'>', tagStart) == std::u32string::npos) {
        position = tagStart;
        first.resize(position);
    }
    std::string firstHalf = rt::Utf8::encode(first);
    std::string upper = upperCase(firstHalf);
    size_t opened = 0;
    size_t closed = 0;
    for (size_t at = upper.find("<FONT"); at != std::string::npos; at = upper.find("<FONT", at + 1))
        ++opened;
    for (size_t at = upper.find("</FONT"); at != std::string::npos; at = upper.find("</FONT", at + 1))
        ++closed;
    for (size_t open = closed; open < opened; ++open)
        firstHalf += "</FONT>";
    return { firstHalf, rt::Utf8::encode(all.substr(position)) };
}

// Searches backwards for a splitter outside tags, starting three characters from the end.
// Returning 0 means none was found. For "ab cd ef", eight characters long, the search starts at 5
// and finds the space there.
size_t Unicode::getLastSplit(std::string_view text)
{
    std::u32string all = rt::Utf8::decode(text);
    std::vector<bool> inside = insideTags(all);
    for (size_t index = all.size() < 3 ? 0 : all.size() - 3; index > 0; --index) {
        bool isSplitter
            = std::any_of(splitters.begin(), splitters.end(), [&all, index](std::string const& splitter) {
                  return rt::Utf8::decode(splitter) == all.substr(index, 1);
              });
        if (isSplitter && !inside[index])
            return index;
    }
    return 0;
}

// The value comes from the upper-case copy, so center is returned as CENTER. Without a flag or a
// matching attribute the result is empty.
std::string Unicode::getPorp(std::string_view html, bool color, bool size, bool align, bool leading)
{
    std::string_view name = attributeName(color, size, align, leading);
    std::string upper = upperCase(html);
    size_t at = name.empty() ? std::string::npos : upper.find(name);
    if (at == std::string::npos)
        return {};
    size_t begin = at + name.size();
    size_t end = upper.find('"', begin);
    return upper.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Changes each occurrence, not just the first. The upper-case copy is rebuilt on each round
// because a replacement can shift later offsets; a value without a closing quote ends the loop.
std::string Unicode::setPorp(
    std::string_view html, std::string_view value, bool color, bool size, bool align, bool leading)
{
    std::string_view name = attributeName(color, size, align, leading);
    std::string out(html);
    if (name.empty())
        return out;
    for (size_t at = upperCase(out).find(name); at != std::string::npos;
         at = upperCase(out).find(name, at + 1)) {
        size_t begin = at + name.size();
        size_t end = out.find('"', begin);
        if (end == std::string::npos)
            break;
        out.replace(begin, end - begin, value);
    }
    return out;
}

std::string Unicode::TagName(std::string_view tag)
{
    size_t begin = tag.starts_with("</") ? 2 : (tag.starts_with("<") ? 1 : 0);
    size_t end = tag.find_first_of(" >", begin);
    return std::string(
        tag.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
}

// Positions count characters, and at most 101 are returned. The search starts at 1 and advances by
// one, so "aa" in "aaaa" is found at 1 and 2.
std::vector<size_t> Unicode::getChars(std::string_view text, std::string_view character)
{
    constexpr size_t limit = 101;
    std::u32string all = rt::Utf8::decode(text);
    std::u32string wanted = rt::Utf8::decode(character);
    std::vector<size_t> positions;
    if (wanted.empty())
        return positions;
    for (size_t at = all.find(wanted, 1); at != std::u32string::npos && positions.size() < limit;
         at = all.find(wanted, at + 1))
        positions.push_back(at);
    return positions;
}

// A tatweel between a letter that joins the one after it and one that joins the one before it,
// outside tags and not before another tatweel.
std::string Unicode::putJUnicode(std::string_view text)
{
    std::u32string all = rt::Utf8::decode(text);
    std::vector<bool> inside = insideTags(all);
    std::vector<size_t> points;
    for (size_t index = 1; index < all.size(); ++index) {
        // A run of tatweels offers one point, before the letter after it, so a stretched join is
        // no likelier to be picked again than the others. Marks have type 4 with neither bit set,
        // so no point lies beside one.
        if (!inside[index - 1] && !inside[index] && (QRTfindeType(all[index - 1]) & 2)
            && (QRTfindeType(all[index]) & 1) && all[index] != tatweel)
            points.push_back(index);
    }
    if (points.empty())
        return std::string(text);
    std::uniform_int_distribution<size_t> pick(0, points.size() - 1);
    all.insert(all.begin() + static_cast<std::ptrdiff_t>(points[pick(m_tatweelPoints)]), tatweel);
    return rt::Utf8::encode(all);
}

// Adds one tatweel per round to the unshaped text, shapes it and measures it in the field. The
// result is the last version that stayed on one line, or the unstretched one if the first round
// wraps. The field keeps the last trial, so the caller has to set the final text.
std::string Unicode::justifyUnicode(rt::TextField& field, std::string_view text)
{
    constexpr int maxTatweels = 40;
    std::string fitted = HTMLUnicode(text);
    std::string longer(text);
    for (int count = 0; count < maxTatweels; ++count) {
        longer = putJUnicode(longer);
        std::string shaped = HTMLUnicode(longer);
        field.setHtmlText(shaped);
        if (field.numLines() > 1)
            break;
        fitted = shaped;
    }
    return fitted;
}

// Finds each line by growing a prefix until the field wraps. Shaped text is reversed, so the
// field's own wrapping would put the end of the text on the first line; lines are therefore split
// off first and shaped separately.
void Unicode::UnicodeSet(rt::TextField& field, std::string_view text, bool justify, bool autoSize)
{
    if (autoSize)
        field.setAutoSize(rt::TextFieldAutoSize::Center);
    std::string alignment = rt::textAlignName(field.defaultTextFormat().align.value_or(rt::TextAlign::Left));
    std::string paragraphs;
    std::string remaining(text);
    while (!remaining.empty()) {
        size_t length = rt::Utf8::decode(remaining).size();
        size_t lineLength = length;
        for (size_t grown = 1; grown <= length; ++grown) {
            field.setHtmlText(HTMLUnicode(htmlSplit(remaining, grown).first));
            if (field.numLines() > 1) {
                // The line ends just after the splitter, so a split at 5 gives length 6. Without
                // one it stops before the character that wrapped, but keeps at least one so the
                // loop can advance.
                size_t split = getLastSplit(htmlSplit(remaining, grown).first);
                lineLength = split > 0 ? split + 1 : std::max<size_t>(1, grown - 1);
                break;
            }
        }
        auto [line, rest] = htmlSplit(remaining, lineLength);
        // A cut inside a tag at the very start leaves the line empty and the loop without
        // progress, so the split is repeated at full length.
        if (line.empty()) {
            std::tie(line, rest) = htmlSplit(remaining, length);
        }
        // The last line has nothing after it and is not stretched.
        std::string shaped = justify && !rest.empty() ? justifyUnicode(field, line) : HTMLUnicode(line);
        paragraphs += "<P ALIGN=\"CENTER\">" + shaped + "</P>";
        remaining = rest;
    }
    // CENTER above is a placeholder that setPorp replaces with the field's own alignment. Setting
    // the text here also discards the last measuring trial.
    field.setHtmlText(setPorp(paragraphs, upperCase(alignment), false, false, true, false));
}

}
