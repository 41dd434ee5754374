/*
 * Carries text between C++ and a map page: values go out as the inside of a script string, and
 * reports come back in the page's location behind a "?~" mark. reportOf cuts the report out and
 * decodeReport turns its escapes back into JSON punctuation, while pageOf keeps what precedes the
 * mark. tileImagePrefix stands apart and reduces a tile address to a prefix with a written-out
 * host.
 */
#include "src/client/support/MapBridgeText.h"

#include <array>
#include <utility>

namespace app::support {

namespace {

    constexpr std::string_view reportMark = "?~";

    void appendEscape(std::string& out, unsigned code)
    {
        constexpr char digits[] = "0123456789abcdef";
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += digits[(code >> shift) & 0xF];
    }

    // The unsigned parameter keeps UTF-8 bytes from 0x80 up from comparing as negative and passing
    // the c < 0x20 test.
    bool needsEscape(unsigned char c)
    {
        return c < 0x20 || c == 0x7F || c == '"' || c == '\\' || c == '%' || c == '<' || c == '>' || c == '&'
            || c == '\'';
    }

    // The search resumes behind the inserted text, so a replacement is never scanned again; from
    // must not be empty, or the loop would not end.
    void replaceAll(std::string& text, std::string_view from, std::string_view to)
    {
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }

}

std::string scriptStringOf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto const c = static_cast<unsigned char>(text[i]);
        // U+2028 and U+2029 end a line in older script engines.
        if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80
            && (static_cast<unsigned char>(text[i + 2]) == 0xA8
                || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            appendEscape(out, static_cast<unsigned char>(text[i + 2]) == 0xA8 ? 0x2028 : 0x2029);
            // Together with the loop's own ++i this passes all three bytes of the separator.
            i += 2;
        } else if (needsEscape(c)) {
            appendEscape(out, c);
        } else {
            out += text[i];
        }
    }
    return out;
}

std::optional<std::string> reportOf(std::string_view location)
{
    auto const start = location.find(reportMark);
    if (start == std::string_view::npos)
        return std::nullopt;
    auto rest = location.substr(start + reportMark.size());
    // Without a second mark, find gives npos and the whole rest is kept. "page?~a?~b" gives "a";
    // "page?~" gives an empty string, not nullopt.
    return std::string(rest.substr(0, rest.find(reportMark)));
}

std::string_view pageOf(std::string_view location) { return location.substr(0, location.find(reportMark)); }

std::string decodeReport(std::string text)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> escapes { {
        { "%22", "\"" },
        { "%7B", "{" },
        { "%3A", ":" },
        { "%5B", "[" },
        { "%2C", "," },
        { "%7D", "}" },
        { "%5D", "]" },
        { "%20", " " },
        { "%2F", "/" },
    } };
    // No replacement is "%" or a hex digit, so a decoded character cannot complete another escape:
    // "%257B" stays as it is.
    for (auto const& [escape, character] : escapes)
        replaceAll(text, escape, character);
    return text;
}

std::string tileImagePrefix(std::string_view tileAddress)
{
    auto const prefix = tileAddress.substr(0, tileAddress.find('{'));
    for (std::string_view scheme : { "https://", "http://" }) {
        if (!prefix.starts_with(scheme))
            continue;
        // The host must be written out: a placeholder in it would let any host through.
        auto const hostEnd = prefix.find('/', scheme.size());
        // A '{' inside the host cuts the prefix before any slash, which gives npos; the second
        // test rejects an empty host.
        if (hostEnd == std::string_view::npos || hostEnd == scheme.size())
            return {};
        return std::string(prefix);
    }
    return {};
}

}
