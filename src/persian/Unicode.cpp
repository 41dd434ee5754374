#include "src/persian/Unicode.h"

#include "src/persian/UnicodeLaCorrector.h"

#include "platform/core/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace app {

const std::u32string Unicode::defaultEstesna = U"-[]\u00BB\u00AB)(\"/\\:";
const std::u32string Unicode::appEstesna = U"-[]\u00BB\u00AB)(\":";

std::u32string Unicode::estesna = Unicode::defaultEstesna;
std::u32string Unicode::adad = U"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669"
                               U"\u06F0\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F8\u06F9"
                               U"\uFFFD\u066A";
std::u32string Unicode::forceToEnglish;
bool Unicode::smartTextAlign = false;
std::u32string Unicode::floatingChars = U"-/\\+=. ";
std::u32string Unicode::notSureChars = U"0123456789";
bool Unicode::lastRtlStatus = true;
bool Unicode::UseNewFastInLine = false;
std::vector<std::string> Unicode::splitters { ",", ".", " ", "-", ")", ":" };

namespace {

    constexpr char32_t filler = U' ';
    constexpr char32_t tatweel = 0x0640;

    enum FormPosition : size_t { Isolated = 0, Final = 2, Medial = 4, Initial = 6 };

    bool contains(const std::u32string& set, char32_t character)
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
        return letter(isolated, isolated + 1, isolated + 3, isolated + 2);
    }

    bool startsWithIgnoringCase(std::string_view text, size_t at, std::string_view pattern)
    {
        if (text.size() - at < pattern.size())
            return false;
        for (size_t index = 0; index < pattern.size(); ++index) {
            auto left = static_cast<unsigned char>(text[at + index]);
            auto right = static_cast<unsigned char>(pattern[index]);
            if (std::tolower(left) != std::tolower(right))
                return false;
        }
        return true;
    }

    enum class LetterCase { Ignored, Exact };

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
    addEntry(tatweel, std::u32string(6, tatweel));

    for (char32_t mark : { 0x064B, 0x064D, 0x064E, 0x064F, 0x0650, 0x0651, 0x0652 })
        addEntry(mark, { mark, mark });
    addEntry(0x064C, { 0xE824, 0xE824 }); // the app's font carries dammatan at this private-use point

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
    int16_t& index = m_entryIndex[character];
    if (index < 0) {
        index = static_cast<int16_t>(m_QRTlistChr.size());
        m_QRTlistChr.push_back({});
    }
    Entry& target = m_QRTlistChr[index];
    target.forms = std::move(forms);
    target.joiningType = typeFromForms(target.forms);
}

const Unicode::Entry* Unicode::entry(char32_t character) const
{
    if (character >= tableLimit)
        return nullptr;
    int16_t index = m_entryIndex[character];
    return index < 0 ? nullptr : &m_QRTlistChr[index];
}

int Unicode::QRTfindeType(char32_t character) const
{
    const Entry* found = entry(character);
    return found ? found->joiningType : 0;
}

// Joining type from the shape of an entry: 0 none, 1 right, 2 left, 3 dual, 4 transparent.
int Unicode::typeFromForms(const std::u32string& forms)
{
    if (forms.size() == 6 && forms[1] == forms[2])
        return 3;
    if (forms.size() == 1)
        return 0;
    if (forms.size() == 2)
        return 4;
    if (forms[Medial] == forms[Final])
        return 1;
    if (forms[Medial] == forms[Initial])
        return 2;
    if (forms[Isolated] == forms[Medial])
        return 0;
    return 3;
}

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

void Unicode::resolveDirections(const std::u32string& text)
{
    m_classes.resize(text.size());
    for (size_t index = 0; index < text.size(); ++index)
        m_classes[index] = bidiClass(text[index]);
    support::resolveRightToLeftLine(text, m_classes);
}

// Direction of the character at index in the smart mode, which lets floating characters take
// the direction of what follows them.
bool Unicode::isLeftToRightAt(const std::u32string& text, size_t index)
{
    char32_t character = text[index];
    bool leftToRight;
    if (contains(floatingChars, character)) {
        size_t ahead = index + 1;
        while (ahead < text.size() && contains(floatingChars, text[ahead]))
            ++ahead;
        if (ahead == text.size())
            leftToRight = lastRtlStatus;
        else if (contains(notSureChars, text[ahead]))
            leftToRight = lastRtlStatus;
        else
            leftToRight = QRTisEnglish(text[ahead]);
    } else {
        leftToRight = QRTisEnglish(character);
    }
    if (!contains(notSureChars, character))
        lastRtlStatus = leftToRight;
    return leftToRight;
}

// A parenthesis forced to count as left-to-right keeps its face only next to other
// left-to-right characters; beside a space, a right-to-left character or the edge it is mirrored.
char32_t Unicode::forcedParenthesis(const std::u32string& text, size_t index)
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
    const Entry* found = entry(character);
    if (!found)
        return character;
    int type = found->joiningType;
    if (type == 4)
        return found->forms.front();
    bool joinsBefore = (type & 1) && (preceding & 2);
    bool joinsAfter = (type & 2) && (following & 1);
    size_t position = joinsBefore ? (joinsAfter ? Medial : Final) : (joinsAfter ? Initial : Isolated);
    const std::u32string& forms = found->forms;
    return position < forms.size() ? forms[position] : forms.back();
}

// Runs are built up in reverse: the result is assembled back to front and reversed at the end.
void Unicode::flushRun(std::u32string& reversedResult, std::u32string& run) const
{
    if (run.size() == 1) {
        const Entry* found = entry(run.front());
        if (found && found->forms.size() == 1)
            run.front() = found->forms.front();
    }
    reversedResult.append(run.rbegin(), run.rend());
    run.clear();
}

std::u32string Unicode::toUnicode(std::u32string_view text, int style)
{
    lastRtlStatus = true;
    if (text.empty())
        return {};
    farsiCorrection(text, m_normalised);
    const std::u32string& normalised = m_normalised;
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
            while (next < normalised.size() && m_types[next] == 4)
                ++next;
            int following = next < normalised.size() ? m_types[next] : 0;
            if (openEnd && index + 1 == normalised.size())
                following = 3;
            char32_t shaped = QRTbekesh(character, openStart && index == 0 ? 3 : preceding, following);
            m_reversed.push_back(entry(character) ? shaped : mirrored(character));
        }
        if (type != 4)
            preceding = type;
    }
    flushRun(m_reversed, m_run);
    std::u32string result(m_reversed.rbegin(), m_reversed.rend());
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

std::string Unicode::NumberChange(std::string_view text, std::string_view)
{
    std::u32string out = rt::Utf8::decode(text);
    for (char32_t& character : out) {
        if (character >= U'0' && character <= U'9')
            character = 0x06F0 + (character - U'0');
    }
    return rt::Utf8::encode(out);
}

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
    text = replaceAll(text, ";\">", "\">");
    text = replaceAll(text, "</span>", "</FONT>");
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
    return replaceTags(text, { "<span" }, "<FONT>");
}

}
