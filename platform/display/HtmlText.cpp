/*
 * Converts between a small HTML dialect and styled text. For reading, Parser walks the source
 * once, gathers characters in a pending buffer and appends them to the result whenever the format
 * is about to change; a stack of open tags remembers which format to return to. For writing,
 * HtmlText::write emits one P element per paragraph and one FONT element per run of equal format.
 * Paragraph breaks are single characters in the styled text, so both directions must agree on when
 * a P stands for a break and when it does not.
 */
#include "platform/display/HtmlText.h"
#include "platform/core/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace rt {

namespace {

    // One parsed tag. Names and attribute keys are held in upper case, so look-ups must use upper
    // case too.
    struct Tag {
        std::u32string name;
        bool isClosing = false;
        std::vector<std::pair<std::u32string, std::u32string>> attributes;

        std::optional<std::u32string> attribute(std::u32string_view wanted) const
        {
            // With a repeated attribute the first one wins.
            for (auto const& [key, value] : attributes) {
                if (key == wanted)
                    return value;
            }
            return std::nullopt;
        }
    };

    // Folds ASCII letters only; other characters pass through unchanged.
    char32_t upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }
    bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; }
    bool isNameChar(char32_t c)
    {
        return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'-'
            || c == U'_' || c == U':';
    }

    std::u32string upperName(std::u32string_view text)
    {
        std::u32string out(text);
        std::transform(out.begin(), out.end(), out.begin(), upper);
        return out;
    }

    std::string ascii(std::u32string_view text) { return Utf8::encode(text); }

    std::optional<double> number(std::u32string_view text)
    {
        std::string value = ascii(text);
        double result = 0;
        auto first = value.data();
        auto last = value.data() + value.size();
        while (first < last && *first == ' ')
            ++first;
        // from_chars takes a leading minus but not a plus, so the plus is skipped by hand.
        if (first < last && *first == '+')
            ++first;
        auto [end, error] = std::from_chars(first, last, result);
        // Text after the number is ignored, so "12px" gives 12. The finite test is needed because
        // from_chars also accepts "inf" and "nan".
        if (error != std::errc {} || end == first || !std::isfinite(result))
            return std::nullopt;
        return result;
    }

    std::optional<std::uint32_t> color(std::u32string_view text)
    {
        std::string value = ascii(text);
        // Accepts "#FF8000", "0xFF8000" and "FF8000" alike, all giving 0xFF8000. Digits that
        // overflow 32 bits give nothing, and a longer value that fits keeps its low 24 bits.
        std::size_t start = value.find_first_not_of(" #");
        if (start == std::string::npos)
            return std::nullopt;
        if (value.compare(start, 2, "0x") == 0 || value.compare(start, 2, "0X") == 0)
            start += 2;
        std::uint32_t result = 0;
        auto [end, error] = std::from_chars(value.data() + start, value.data() + value.size(), result, 16);
        if (error != std::errc {} || end == value.data() + start)
            return std::nullopt;
        return result & 0xFFFFFF;
    }

    std::optional<std::pair<char32_t, std::size_t>> entity(std::u32string_view source, std::size_t at);

    std::u32string decodeEntities(std::u32string_view source)
    {
        std::u32string out;
        for (std::size_t i = 0; i < source.size();) {
            if (source[i] == U'&') {
                if (auto decoded = entity(source, i)) {
                    // The decoded character is not scanned again, so "&amp;lt;" becomes the text
                    // "&lt;" and not "<".
                    out.push_back(decoded->first);
                    i += decoded->second;
                    continue;
                }
            }
            out.push_back(source[i++]);
        }
        return out;
    }

    // Parses the inside of a tag, between "<" and ">".
    Tag parseTag(std::u32string_view source)
    {
        Tag tag;
        std::size_t i = 0;
        if (i < source.size() && source[i] == U'/') {
            tag.isClosing = true;
            ++i;
        }
        std::size_t nameStart = i;
        while (i < source.size() && isNameChar(source[i]))
            ++i;
        tag.name = upperName(source.substr(nameStart, i - nameStart));
        while (i < source.size()) {
            while (i < source.size() && (isSpace(source[i]) || source[i] == U'/'))
                ++i;
            std::size_t keyStart = i;
            while (i < source.size() && isNameChar(source[i]))
                ++i;
            // No name starts here, so one stray character is skipped; without that step the loop
            // would never move on.
            if (i == keyStart) {
                ++i;
                continue;
            }
            std::u32string key = upperName(source.substr(keyStart, i - keyStart));
            while (i < source.size() && isSpace(source[i]))
                ++i;
            std::u32string value;
            if (i < source.size() && source[i] == U'=') {
                ++i;
                while (i < source.size() && isSpace(source[i]))
                    ++i;
                if (i < source.size() && (source[i] == U'"' || source[i] == U'\'')) {
                    char32_t quote = source[i++];
                    std::size_t valueStart = i;
                    while (i < source.size() && source[i] != quote)
                        ++i;
                    value = source.substr(valueStart, i - valueStart);
                    // Steps over the closing quote. If the quote was never closed, the value runs
                    // to the end of the tag and i ends up one past the size, which the loops allow
                    // for by testing i < size.
                    ++i;
                } else {
                    std::size_t valueStart = i;
                    while (i < source.size() && !isSpace(source[i]))
                        ++i;
                    value = source.substr(valueStart, i - valueStart);
                }
            }
            // Entities are decoded only after the value has been cut out, so an encoded quote
            // cannot end it. An attribute without "=" gets an empty value.
            tag.attributes.emplace_back(std::move(key), decodeEntities(value));
        }
        return tag;
    }

    // Decodes the entity at `at` ("&..."); gives the character and the length consumed, or
    // nothing when it is no entity we know.
    std::optional<std::pair<char32_t, std::size_t>> entity(std::u32string_view source, std::size_t at)
    {
        // Only a short window is searched, so text of many "&" stays linear.
        std::size_t semicolon = source.substr(0, std::min(source.size(), at + 11)).find(U';', at);
        // The semicolon may stand at most 10 places after the "&", which leaves room for
        // "&#x10FFFF;". Without one in that window the "&" stays plain text.
        if (semicolon == std::u32string_view::npos)
            return std::nullopt;
        std::u32string_view name = source.substr(at + 1, semicolon - at - 1);
        std::size_t length = semicolon - at + 1;
        static const std::pair<std::u32string_view, char32_t> s_named[] = {
            { U"lt", U'<' },
            { U"gt", U'>' },
            { U"amp", U'&' },
            { U"quot", U'"' },
            { U"apos", U'\'' },
            { U"nbsp", 0xA0 },
        };
        for (auto const& [known, value] : s_named) {
            if (name == known)
                return std::pair { value, length };
        }
        if (name.size() >= 2 && name[0] == U'#') {
            // For "&#65;" the digits are "65", read in base 10; for "&#x41;" they are "41", read
            // in base 16. Both give "A".
            bool isHex = name[1] == U'x' || name[1] == U'X';
            std::string digits = ascii(name.substr(isHex ? 2 : 1));
            std::uint32_t value = 0;
            auto [end, error]
                = std::from_chars(digits.data(), digits.data() + digits.size(), value, isHex ? 16 : 10);
            // The whole of the digits must be used up, so "&#12a;" is not an entity and stays as
            // text.
            if (error == std::errc {} && end == digits.data() + digits.size() && !digits.empty()
                && value <= 0x10FFFF) {
                // A surrogate or NUL is no character: it reads as U+FFFD.
                bool isCharacter = value != 0 && (value < 0xD800 || value > 0xDFFF);
                return std::pair { isCharacter ? static_cast<char32_t>(value) : char32_t(0xFFFD), length };
            }
        }
        return std::nullopt;
    }

    // Holds the state of one parse. m_pending is text already read but not yet in m_out, and all
    // of it belongs to m_format, so whoever changes m_format must flush first. The source is only
    // viewed and has to outlive the parser. run moves the result out, so a parser serves for one
    // run.
    class Parser {
    public:
        Parser(std::u32string_view source, TextFormat const& base)
            : m_source(source)
            , m_format(base)
        {
        }

        StyledText run()
        {
            std::size_t i = 0;
            while (i < m_source.size()) {
                char32_t c = m_source[i];
                if (c == U'<') {
                    // An unchanged position means the "<" is ordinary text, and it falls through
                    // to put below.
                    if (std::size_t next = markup(i); next != i) {
                        i = next;
                        continue;
                    }
                }
                if (c == U'&') {
                    if (auto decoded = entity(m_source, i)) {
                        // A decoded line feed goes in as a character, unlike a raw one, which
                        // breaks the paragraph.
                        put(decoded->first);
                        i += decoded->second;
                        continue;
                    }
                }
                if (c == U'\r' || c == U'\n') {
                    // A carriage return followed by a line feed counts as one break.
                    if (c == U'\r' && i + 1 < m_source.size() && m_source[i + 1] == U'\n')
                        ++i;
                    breakParagraph();
                    ++i;
                    continue;
                }
                put(c);
                ++i;
            }
            // Text after the last tag is still pending at this point. A break owed by a final
            // closing P is not written.
            flush();
            return std::move(m_out);
        }

    private:
        // Handles markup at `at`; gives the position after it, or `at` when it is text.
        std::size_t markup(std::size_t at)
        {
            if (m_source.substr(at, 4) == U"<!--") {
                // A comment that is never closed swallows the rest of the source.
                std::size_t end = m_source.find(U"-->", at + 4);
                return end == std::u32string_view::npos ? m_source.size() : end + 3;
            }
            if (at + 1 >= m_source.size())
                return at;
            char32_t first = m_source[at + 1];
            // Keeps the "<" of "a < b" as text. Declarations such as "<!...>" are taken as tags,
            // but their name comes out empty, so handle drops them.
            bool opensTag = first == U'/' || first == U'!' || first == U'?'
                || (upper(first) >= U'A' && upper(first) <= U'Z');
            std::size_t close = nextClose(at + 1);
            if (!opensTag || close == std::u32string_view::npos)
                return at;
            handle(parseTag(m_source.substr(at + 1, close - at - 1)));
            return close + 1;
        }

        // The first ">" at or after `from`; positions only grow, so the search never rescans.
        std::size_t nextClose(std::size_t from)
        {
            // Searches again only when the remembered ">" lies behind `from`. Once a search has
            // failed, no later one can succeed, so m_isCloseMissing stops a text full of "<" from
            // being scanned to its end each time.
            if (m_close == std::u32string_view::npos || m_close < from)
                m_close = m_isCloseMissing ? std::u32string_view::npos : m_source.find(U'>', from);
            m_isCloseMissing = m_close == std::u32string_view::npos;
            return m_close;
        }

        void handle(Tag const& tag)
        {
            // Comes before the test for closing tags, so "</BR>" breaks as well. BR never enters
            // the stack of open tags.
            if (tag.name == U"BR") {
                breakParagraph();
                return;
            }
            static const std::u32string_view s_known[]
                = { U"P", U"FONT", U"B", U"I", U"U", U"A", U"TEXTFORMAT" };
            // Unknown tags vanish, but the text between them is kept.
            if (std::find(std::begin(s_known), std::end(s_known), tag.name) == std::end(s_known))
                return;
            if (tag.isClosing) {
                close(tag.name);
                return;
            }
            // Deeper tags are dropped (their text kept), so unclosed tags cost no more than text.
            if (m_open.size() >= HtmlText::maxNesting)
                return;
            if (tag.name == U"P") {
                // Decided before emitPendingBreak, which changes what the last character is.
                // "a<P>b" needs a break of its own, "<P>a</P><P>b" only pays the one already owed,
                // and a P at the very start gets none.
                bool needsBreak = (!m_out.isEmpty() || !m_pending.empty())
                    && lastCharacter() != StyledText::s_paragraphBreak;
                if (!emitPendingBreak() && needsBreak)
                    m_pending.push_back(StyledText::s_paragraphBreak);
            }
            // Saved before change runs, so the entry holds the format outside the tag, the one
            // close must restore.
            m_open.push_back({ tag.name, m_format });
            ++m_openCount[tag.name];
            change(tag);
        }

        void change(Tag const& tag)
        {
            TextFormat change;
            if (tag.name == U"B")
                change.bold = true;
            else if (tag.name == U"I")
                change.italic = true;
            else if (tag.name == U"U")
                change.underline = true;
            else if (tag.name == U"A") {
                change.url = ascii(tag.attribute(U"HREF").value_or(U""));
                change.target = ascii(tag.attribute(U"TARGET").value_or(U""));
            } else if (tag.name == U"P") {
                if (auto align = tag.attribute(U"ALIGN"))
                    change.align = textAlignFromName(ascii(*align));
            } else if (tag.name == U"TEXTFORMAT") {
                if (auto leading = tag.attribute(U"LEADING"))
                    change.leading = number(*leading);
            } else if (tag.name == U"FONT") {
                if (auto face = tag.attribute(U"FACE"); face && !face->empty())
                    change.font = ascii(*face);
                if (auto value = tag.attribute(U"COLOR"))
                    change.color = color(*value);
                if (auto value = tag.attribute(U"SIZE")) {
                    if (auto size = number(*value)) {
                        // A sign makes the size relative to the current one: at 12, "+2" gives 14
                        // and "-2" gives 10, while "20" counts from 0. A result of 0 or less is
                        // ignored.
                        bool isRelative
                            = !value->empty() && (value->front() == U'+' || value->front() == U'-');
                        double base = isRelative ? m_format.size.value_or(12) : 0;
                        if (base + *size > 0)
                            change.size = base + *size;
                    }
                }
            }
            // The pending text was read before this tag and must be appended in the old format.
            flush();
            m_format.apply(change);
        }

        void close(std::u32string const& name)
        {
            // Closing a tag that is not open costs nothing, however many others are.
            if (m_openCount[name] == 0)
                return;
            // Searches from the innermost tag outwards. Whatever was opened inside the match
            // closes along with it, so in "<B><I>x</B>y" the y is neither bold nor italic.
            auto open = std::find_if(
                m_open.rbegin(), m_open.rend(), [&name](auto const& entry) { return entry.first == name; });
            if (open == m_open.rend())
                return;
            flush();
            m_format = open->second;
            // std::next(open).base() is the forward iterator to the matched entry itself. The
            // counts must go down before the erase, while the entries still exist.
            for (auto closed = std::next(open).base(); closed != m_open.end(); ++closed)
                --m_openCount[closed->first];
            m_open.erase(std::next(open).base(), m_open.end());
            if (name == U"P") {
                // A flag and not a counter, so two nested P elements that close together owe one
                // break.
                m_pendingBreak = true;
                // Read after the flush, so it is the format of the paragraph's last character,
                // which the break will take.
                m_breakFormat = m_out.isEmpty() ? m_format : m_out.formatAt(m_out.size() - 1);
            }
        }

        char32_t lastCharacter() const
        {
            // Pending text is newer than anything in m_out, so it is looked at first.
            if (!m_pending.empty())
                return m_pending.back();
            return m_out.isEmpty() ? 0 : m_out.at(m_out.size() - 1);
        }

        // A closed paragraph ends with a break only once something follows it.
        bool emitPendingBreak()
        {
            if (!m_pendingBreak)
                return false;
            m_pendingBreak = false;
            // Older pending text has to go out before the break to keep the order.
            flush();
            m_out.append(std::u32string(1, StyledText::s_paragraphBreak), m_breakFormat);
            return true;
        }

        void put(char32_t c)
        {
            emitPendingBreak();
            m_pending.push_back(c);
        }

        void breakParagraph()
        {
            // The owed break comes in addition to this one, so a line feed between "<P>a</P>" and
            // "<P>b</P>" leaves an empty paragraph between them.
            emitPendingBreak();
            m_pending.push_back(StyledText::s_paragraphBreak);
        }

        void flush()
        {
            m_out.append(m_pending, m_format);
            m_pending.clear();
        }

        std::u32string_view m_source;
        TextFormat m_format;
        StyledText m_out;
        std::u32string m_pending;
        // Open tags from the outermost to the innermost, each with the format that was current
        // before it.
        std::vector<std::pair<std::u32string, TextFormat>> m_open;
        // How many entries of m_open carry each name; it must change together with m_open, since
        // close trusts a zero without searching.
        std::map<std::u32string, std::size_t> m_openCount;
        std::size_t m_close = std::u32string_view::npos;
        bool m_isCloseMissing = false;
        bool m_pendingBreak = false;
        TextFormat m_breakFormat;
    };

    std::string numberText(double value)
    {
        // Whole sizes are written without decimals, as "12", and others as "12.5". The limit also
        // keeps infinity and huge values away from the integer cast.
        if (value == std::floor(value) && std::abs(value) < 1e9)
            return std::to_string(static_cast<long long>(value));
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", value);
        return buffer;
    }

    std::string colorText(std::uint32_t value)
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "#%06X", value & 0xFFFFFF);
        return buffer;
    }

    std::string attributeText(std::string_view value) { return HtmlText::escape(Utf8::decode(value)); }

    void writeRun(std::string& out, TextFormat const& format, std::u32string_view text)
    {
        // A missing size is written as 12, the same value a relative size starts from in the
        // parser.
        out += "<FONT FACE=\"" + attributeText(format.font.value_or("")) + "\" SIZE=\""
            + numberText(format.size.value_or(12)) + "\" COLOR=\"" + colorText(format.color.value_or(0))
            + "\">";
        // Tags nest in the fixed order FONT, A, B, I, U and close in reverse, so that each closing
        // tag ends only its own element when read back.
        bool isLink = !format.url.value_or("").empty();
        if (isLink)
            out += "<A HREF=\"" + attributeText(*format.url) + "\" TARGET=\""
                + attributeText(format.target.value_or("")) + "\">";
        if (format.bold.value_or(false))
            out += "<B>";
        if (format.italic.value_or(false))
            out += "<I>";
        if (format.underline.value_or(false))
            out += "<U>";
        out += HtmlText::escape(text);
        if (format.underline.value_or(false))
            out += "</U>";
        if (format.italic.value_or(false))
            out += "</I>";
        if (format.bold.value_or(false))
            out += "</B>";
        if (isLink)
            out += "</A>";
        out += "</FONT>";
    }

}

StyledText HtmlText::parse(std::string_view html, TextFormat const& base)
{
    // Parser only views this string, so it is kept in a local that lives until run has returned.
    std::u32string source = Utf8::decode(html);
    return Parser(source, base).run();
}

std::string HtmlText::escape(std::u32string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        switch (c) {
        case U'<':
            out += U"&lt;";
            break;
        // Needed in attribute values as well: the parser ends a tag at the first ">", even one
        // inside quotes.
        case U'>':
            out += U"&gt;";
            break;
        case U'&':
            out += U"&amp;";
            break;
        // Attribute values are written between double quotes, so a bare one would cut the value
        // short.
        case U'"':
            out += U"&quot;";
            break;
        case U'\n':
            // A raw line feed would read back as a paragraph break.
            out += U"&#10;";
            break;
        default:
            out.push_back(c);
        }
    }
    return Utf8::encode(out);
}

// Writes the characters from begin up to but not including end, both limited to the text's size.
// Each pass of the loop handles one paragraph. The break itself is not written, because the next P
// stands for it. A range that ends just after a break yields a last, empty paragraph: "a" plus a
// break gives two P elements.
std::string HtmlText::write(StyledText const& text, std::size_t begin, std::size_t end)
{
    std::string out;
    end = std::min(end, text.size());
    std::size_t start = std::min(begin, end);
    while (true) {
        std::size_t stop = start;
        while (stop < end && text.at(stop) != StyledText::s_paragraphBreak)
            ++stop;
        bool isLast = stop >= end;
        // An empty paragraph has no character of its own, so it takes the format of the break that
        // ends it or, at the end of the text, of the last character.
        std::size_t formatIndex
            = start < stop ? start : std::min(stop, text.size() - (text.isEmpty() ? 0 : 1));
        // Empty text gives an empty string, whereas an empty range within other text still gives
        // one empty P.
        if (text.isEmpty() && start == stop && isLast && out.empty())
            break;
        TextFormat paragraph = text.isEmpty() ? TextFormat::defaults() : text.formatAt(formatIndex);
        bool hasLeading = paragraph.leading.value_or(0) != 0;
        if (hasLeading)
            out += "<TEXTFORMAT LEADING=\"" + numberText(*paragraph.leading) + "\">";
        out += "<P ALIGN=\"" + textAlignName(paragraph.align.value_or(TextAlign::Left)) + "\">";
        // The empty run keeps the font, size and colour of an empty paragraph in the output.
        if (start == stop)
            writeRun(out, paragraph, U"");
        for (std::size_t i = start; i < stop;) {
            std::size_t runEnd = i + 1;
            // Neighbours with the same format id share one FONT element.
            while (runEnd < stop && text.formatIdAt(runEnd) == text.formatIdAt(i))
                ++runEnd;
            writeRun(out, text.formatAt(i), std::u32string_view(text.text()).substr(i, runEnd - i));
            i = runEnd;
        }
        out += "</P>";
        if (hasLeading)
            out += "</TEXTFORMAT>";
        if (isLast)
            break;
        start = stop + 1;
    }
    return out;
}

}
