/*
 * Scans JSON text once from left to right and replaces only the pieces a strict parser would
 * refuse or read differently from a script engine. Strings are checked for broken UTF-8 and
 * unpaired surrogate escapes, and numbers for overflow. Everything else, malformed syntax
 * included, passes through untouched for the parser to judge. An overflowing number becomes a
 * marker token, which infinityOf() recognises when the parser hands the token back.
 */
#include "platform/core/JsonText.h"
#include "platform/core/Number.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace rt {

namespace {

    // Zero written so that no JSON writer would: the markers of the infinities. A natural
    // occurrence is rewritten to a plain zero of its sign, so a marker is never ambiguous.
    constexpr std::string_view positiveMarker = "0e-999999";
    constexpr std::string_view negativeMarker = "-0e-999999";

    // The code unit of "\uXXXX" at text[at], or -1.
    int unicodeEscape(std::string_view text, std::size_t at)
    {
        if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
            return -1;
        int value = 0;
        for (std::size_t i = at + 2; i < at + 6; ++i) {
            int digit = hexDigitValue(text[i]);
            if (digit < 0)
                return -1;
            value = value * 16 + digit;
        }
        return value;
    }

    // The length of the well-formed UTF-8 sequence at text[at], or 0.
    std::size_t sequenceLength(std::string_view text, std::size_t at)
    {
        auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
        unsigned char lead = byte(at);
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // Leads below 0xC2 are continuation bytes or could only start overlong forms. The size
        // test comes before the loop, so no byte past the end is read.
        if (lead < 0xC2 || lead > 0xF4 || at + length > text.size())
            return 0;
        for (std::size_t i = at + 1; i < at + length; ++i) {
            if ((byte(i) & 0xC0) != 0x80)
                return 0;
        }
        unsigned char second = byte(at + 1);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0)
            || (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
            return 0; // overlong, a surrogate, or past U+10FFFF
        return length;
    }

    // Deliberately loose: it finds where a token ends, not whether it is valid, so "1-2" is taken
    // as one token.
    bool isNumberCharacter(char c)
    {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    }

    // m_out holds the result for the input before m_copied, and replace() first copies the
    // unchanged stretch since then. Replacements must therefore come in ascending order without
    // overlap.
    class Rewriter {
    public:
        explicit Rewriter(std::string_view text)
            : m_text(text)
        {
        }

        std::optional<std::string> run()
        {
            std::size_t i = 0;
            while (i < m_text.size()) {
                char c = m_text[i];
                if (c == '"')
                    i = string(i + 1);
                else if (c == '-' || (c >= '0' && c <= '9'))
                    i = number(i);
                else
                    ++i;
            }
            if (!m_isChanged)
                return std::nullopt;
            m_out.append(m_text.substr(m_copied));
            return std::move(m_out);
        }

    private:
        void replace(std::size_t from, std::size_t to, std::string_view with)
        {
            if (!m_isChanged)
                m_out.reserve(m_text.size() + 16);
            m_isChanged = true;
            m_out.append(m_text.substr(m_copied, from - m_copied));
            m_out.append(with);
            m_copied = to;
        }

        // From just after the opening quote; gives the index after the closing quote.
        std::size_t string(std::size_t i)
        {
            while (i < m_text.size()) {
                auto c = static_cast<unsigned char>(m_text[i]);
                if (c == '"')
                    return i + 1;
                if (c == '\\') {
                    i = escape(i);
                    continue;
                }
                if (c < 0x80) {
                    ++i;
                    continue;
                }
                std::size_t length = sequenceLength(m_text, i);
                if (length == 0) {
                    // Only one byte is replaced and the scan resumes at the next, so a sequence
                    // cut short after E2 82 yields two replacement characters.
                    replace(i, i + 1, "\xEF\xBF\xBD");
                    length = 1;
                }
                i += length;
            }
            return i;
        }

        std::size_t escape(std::size_t i)
        {
            int unit = unicodeEscape(m_text, i);
            if (unit < 0xD800 || unit > 0xDFFF)
                return std::min(m_text.size(), i + (unit < 0 ? 2 : 6));
            int next = unicodeEscape(m_text, i + 6);
            // A high surrogate directly followed by a low one is a proper pair, and all 12
            // characters stay.
            if (unit < 0xDC00 && next >= 0xDC00 && next <= 0xDFFF)
                return i + 12;
            replace(i, i + 6, "\\uFFFD");
            return i + 6;
        }

        std::size_t number(std::size_t i)
        {
            std::size_t end = i;
            while (end < m_text.size() && isNumberCharacter(m_text[end]))
                ++end;
            std::string_view token = m_text.substr(i, end - i);
            if (token == positiveMarker || token == negativeMarker) {
                // Must happen before overflow is handled, so that every marker in the output
                // stands for an infinity.
                replace(i, end, token.front() == '-' ? "-0" : "0");
            } else if (token.find_first_of("eE") != std::string_view::npos || token.size() > 300) {
                // Without an exponent a number needs at least 309 digits to overflow, so shorter
                // plain tokens skip the conversion. The copy supplies the terminating null that
                // strtod needs.
                std::string copy(token);
                char* parsedEnd = nullptr;
                double value = std::strtod(copy.c_str(), &parsedEnd);
                // 1e999 becomes "0e-999999" and -1e999 becomes "-0e-999999". A token that strtod
                // does not consume whole is left for the parser.
                if (parsedEnd == copy.c_str() + copy.size() && std::isinf(value))
                    replace(i, end, value < 0 ? negativeMarker : positiveMarker);
            }
            return end;
        }

        std::string_view m_text;
        std::string m_out;
        std::size_t m_copied = 0;
        bool m_isChanged = false;
    };

}

std::optional<std::string> JsonText::asScriptReads(std::string_view text) { return Rewriter(text).run(); }

std::optional<double> JsonText::infinityOf(std::string_view numberToken)
{
    // The spelling is compared, not the value: an ordinary "0" or "0e5" gives nullopt.
    if (numberToken == positiveMarker)
        return std::numeric_limits<double>::infinity();
    if (numberToken == negativeMarker)
        return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

}
