/*
 * Writes an Answer as the response body: bare true or false, or JSON text placed inside a quoted
 * string. Wrapped values pass through innerJson, which cleans and dumps them, and then wrap.
 */
#include "tools/listing-service/WireFormat.h"

namespace listing {

namespace {

    std::string safeText(std::string const& text)
    {
        std::string out;
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            auto c = static_cast<unsigned char>(text[i]);
            // Skips the first half of a CR LF pair, so it gives one break, not two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                continue;
            if (c == '\n' || c == '\r')
                out += "<br>";
            else if (c == '\t')
                out.push_back(' ');
            else if (c >= 0x20 && c != 0x7f)
                out.push_back(static_cast<char>(c));
        }
        return out;
    }

    // Goes down through arrays and objects and changes their strings in place; object keys stay as
    // they are.
    void makeSafe(nlohmann::ordered_json& value)
    {
        if (value.is_string())
            value = safeText(value.get_ref<std::string const&>());
        else if (value.is_structured()) {
            for (auto& item : value)
                makeSafe(item);
        }
    }

}

std::string WireFormat::innerJson(nlohmann::ordered_json const& value)
{
    nlohmann::ordered_json safe = value;
    makeSafe(safe);
    // Compact output that keeps Persian letters unescaped; invalid UTF-8 is replaced instead of
    // throwing.
    return safe.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string WireFormat::wrap(std::string_view inner)
{
    std::string out;
    out.reserve(inner.size() + inner.size() / 8 + 2);
    out.push_back('"');
    for (char c : inner) {
        if (c == '"')
            out += "\\\"";
        else
            out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string WireFormat::body(Answer const& answer)
{
    switch (answer.kind) {
    case Answer::Kind::BareTrue:
        return "true";
    case Answer::Kind::BareFalse:
        return "false";
    case Answer::Kind::Wrapped:
        break;
    }
    return wrap(innerJson(answer.value));
}

}
