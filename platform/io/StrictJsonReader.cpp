/*
 * Reads JSON in one forward pass, building Value trees by recursive descent. It accepts a bounded
 * part of the language and gives nullopt for the rest, so a refusal means only that the general
 * reader must decide, not that the text is bad. The methods share one cursor: readValue looks at
 * the next character and picks a method, which moves the cursor past what it took. The first value
 * that fails ends the whole read.
 */
#include "platform/io/StrictJsonReader.h"
#include "platform/core/Number.h"

#include "platform/core/Utf8.h"

#include <charconv>
#include <string>

namespace rt {

namespace {

    // Deeper text is left to Value::fromJson, which refuses nesting past 512 levels.
    constexpr std::size_t maxDepth = 500;
    // Longer number tokens and longer exponents (the general reader's markers of the
    // infinities among them) are left to the general reader's rules.
    constexpr std::size_t maxNumberLength = 32;
    // Enough for the exponents a double can have, such as e-308; 1e0001 is valid JSON but is
    // refused here.
    constexpr std::ptrdiff_t maxExponentDigits = 3;

    bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Works on the caller's characters between m_at and m_end without copying them, so the text
    // must outlive the Reader. After a failed value the cursor and the output may be left halfway
    // and are not used again.
    class Reader {
    public:
        explicit Reader(std::string_view text)
            : m_at(text.data())
            , m_end(text.data() + text.size())
        {
        }

        std::optional<Value> read()
        {
            Value value;
            if (!readValue(value, 0))
                return std::nullopt;
            // Blanks may follow the value, but anything else, as in "{} x", refuses the text.
            skipBlanks();
            if (m_at != m_end)
                return std::nullopt;
            return value;
        }

    private:
        void skipBlanks()
        {
            while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
                ++m_at;
        }

        // Moves past the character only on a match; otherwise at most blanks are skipped, so
        // callers can try ',' and then '}' at the same place.
        bool take(char expected)
        {
            skipBlanks();
            if (m_at == m_end || *m_at != expected)
                return false;
            ++m_at;
            return true;
        }

        // depth counts the containers already open around this value. The outermost list gets 1,
        // so 500 levels pass and the 501st is refused before more recursion.
        bool readValue(Value& out, std::size_t depth)
        {
            skipBlanks();
            if (m_at == m_end)
                return false;
            switch (*m_at) {
            case '{':
                return readObject(out, depth + 1);
            case '[':
                return readList(out, depth + 1);
            case '"': {
                std::string text;
                if (!readString(text))
                    return false;
                out = Value(std::move(text));
                return true;
            }
            case 't':
                return readWord("true", out, Value(true));
            case 'f':
                return readWord("false", out, Value(false));
            case 'n':
                return readWord("null", out, Value::null());
            // Unexpected characters land here too and fail, since a number must start with a minus
            // or a digit.
            default:
                return readNumber(out);
            }
        }

        // Checks the length first so the comparison stays inside the text. For "truex" the word
        // matches and the leftover x then refuses the text.
        bool readWord(std::string_view word, Value& out, Value value)
        {
            if (static_cast<std::size_t>(m_end - m_at) < word.size()
                || std::string_view(m_at, word.size()) != word)
                return false;
            m_at += word.size();
            out = std::move(value);
            return true;
        }

        bool readObject(Value& out, std::size_t depth)
        {
            if (depth > maxDepth)
                return false;
            ++m_at;
            // The empty object goes into out first and members are read straight into it, which
            // saves moving finished subtrees up level by level.
            out = Value(ValueObject());
            ValueObject& object = out.asObject();
            if (take('}'))
                return true;
            std::string key;
            do {
                key.clear();
                // After a comma another key is required, so {"a":1,} is refused.
                if (!take('"') || !readStringBody(key) || !take(':'))
                    return false;
                // A repeated key keeps its first position and takes the last value.
                if (!readValue(object[key], depth))
                    return false;
            } while (take(','));
            return take('}');
        }

        bool readList(Value& out, std::size_t depth)
        {
            if (depth > maxDepth)
                return false;
            ++m_at;
            out = Value(ValueList());
            ValueList& list = out.asList();
            if (take(']'))
                return true;
            do {
                // The reference to the new item stays good during the nested read, because that
                // read adds only to the item itself, not to this list.
                if (!readValue(list.emplace_back(), depth))
                    return false;
            } while (take(','));
            return take(']');
        }

        bool readString(std::string& out)
        {
            ++m_at;
            return readStringBody(out);
        }

        // From just after the opening quote to just after the closing one. Runs of plain
        // characters (well-formed UTF-8 sequences included) are copied whole.
        bool readStringBody(std::string& out)
        {
            while (true) {
                // For ab\ncd the first pass copies ab, the escape adds the line break, and the
                // next pass copies cd.
                char const* run = m_at;
                while (m_at != m_end) {
                    auto c = static_cast<unsigned char>(*m_at);
                    if (c >= 0xC2 && c < 0xE0 && m_end - m_at >= 2
                        && (static_cast<unsigned char>(m_at[1]) & 0xC0) == 0x80) {
                        m_at += 2; // the two-byte letters of Persian text, checked inline
                    } else if (c >= 0x80) {
                        std::size_t length = sequenceLength();
                        if (length == 0)
                            return false;
                        m_at += length;
                    } else if (c < 0x20 || c == '"' || c == '\\') {
                        break;
                    } else {
                        ++m_at;
                    }
                }
                out.append(run, m_at);
                // Either the text ended before the closing quote or a raw control character
                // appeared, which JSON allows only as an escape.
                if (m_at == m_end || static_cast<unsigned char>(*m_at) < 0x20)
                    return false;
                // Only a quote or a backslash can stand here, and both are consumed.
                if (*m_at++ == '"')
                    return true;
                if (!readEscape(out))
                    return false;
            }
        }

        // The length of the well-formed UTF-8 sequence at m_at, or 0.
        std::size_t sequenceLength() const
        {
            auto byte = [this](std::size_t i) { return static_cast<unsigned char>(m_at[i]); };
            unsigned char lead = byte(0);
            // The lead byte gives the length, 3 for E2 for example, which is checked against the
            // end before further bytes are read.
            std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (lead < 0xC2 || lead > 0xF4 || static_cast<std::size_t>(m_end - m_at) < length)
                return 0;
            for (std::size_t i = 1; i < length; ++i) {
                if ((byte(i) & 0xC0) != 0x80)
                    return 0;
            }
            unsigned char second = byte(1);
            // E0 80 80 would spell U+0000 in three bytes, and F4 90 80 80 would be U+110000.
            if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0)
                || (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
                return 0; // overlong, a surrogate, or past U+10FFFF
            return length;
        }

        // From just after the backslash.
        bool readEscape(std::string& out)
        {
            if (m_at == m_end)
                return false;
            char c = *m_at++;
            switch (c) {
            case '"':
            case '\\':
            case '/':
                out.push_back(c);
                return true;
            case 'b':
                out.push_back('\b');
                return true;
            case 'f':
                out.push_back('\f');
                return true;
            case 'n':
                out.push_back('\n');
                return true;
            case 'r':
                out.push_back('\r');
                return true;
            case 't':
                out.push_back('\t');
                return true;
            case 'u':
                return readUnicodeEscape(out);
            default:
                return false;
            }
        }

        // Reads four hex digits, or gives -1. 20AC grows as 2, 32, 522, 8364.
        int hexUnit()
        {
            if (m_end - m_at < 4)
                return -1;
            int unit = 0;
            for (int i = 0; i < 4; ++i) {
                int digit = hexDigitValue(*m_at++);
                if (digit < 0)
                    return -1;
                unit = unit * 16 + digit;
            }
            return unit;
        }

        // A lone surrogate is left to the general reader, which reads it as U+FFFD.
        bool readUnicodeEscape(std::string& out)
        {
            int unit = hexUnit();
            if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF))
                return false;
            char32_t codePoint = static_cast<char32_t>(unit);
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u')
                    return false;
                m_at += 2;
                // A -1 from hexUnit fails the range check as well.
                int low = hexUnit();
                if (low < 0xDC00 || low > 0xDFFF)
                    return false;
                // For D83D DE00, hex 3D shifted by ten bits is F400; adding 200 and 10000 gives
                // U+1F600.
                codePoint = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10)
                    + (static_cast<char32_t>(low) - 0xDC00);
            }
            Utf8::append(out, codePoint);
            return true;
        }

        // JSON's number grammar; the value is the correctly rounded double, as the general reader
        // gives it (an integer zero has no sign there).
        bool readNumber(Value& out)
        {
            char const* start = m_at;
            if (m_at != m_end && *m_at == '-')
                ++m_at;
            if (m_at == m_end || !isDigit(*m_at))
                return false;
            // A leading zero stands alone: in 01 the 1 is left over and refuses the text.
            if (*m_at == '0')
                ++m_at;
            else
                skipDigits();
            bool isInteger = true;
            if (m_at != m_end && *m_at == '.') {
                ++m_at;
                if (m_at == m_end || !isDigit(*m_at))
                    return false;
                skipDigits();
                isInteger = false;
            }
            if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
                ++m_at;
                if (m_at != m_end && (*m_at == '+' || *m_at == '-'))
                    ++m_at;
                char const* exponent = m_at;
                skipDigits();
                if (m_at == exponent || m_at - exponent > maxExponentDigits)
                    return false;
                isInteger = false;
            }
            if (static_cast<std::size_t>(m_at - start) > maxNumberLength)
                return false;
            double number = 0;
            // from_chars ignores the locale and reports values outside a double's range, such as
            // 1e999, as an error, which leaves them to the general reader.
            auto [end, error] = std::from_chars(start, m_at, number);
            if (error != std::errc() || end != m_at)
                return false;
            // -0 becomes plain 0, while -0.0 keeps its sign, so a negative zero written with a
            // fraction reads back as it was.
            out = Value(isInteger && number == 0 ? 0.0 : number);
            return true;
        }

        void skipDigits()
        {
            while (m_at != m_end && isDigit(*m_at))
                ++m_at;
        }

        char const* m_at;
        char const* m_end;
    };

}

std::optional<Value> StrictJsonReader::read(std::string_view text) { return Reader(text).read(); }

}
