#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace listing {

// What an endpoint answers before the wire wrapping.
struct Answer {
    enum class Kind { Wrapped, BareTrue, BareFalse };
    Kind kind = Kind::Wrapped;
    nlohmann::ordered_json value = nlohmann::ordered_json::array();

    static Answer wrapped(nlohmann::ordered_json value) { return { Kind::Wrapped, std::move(value) }; }
    static Answer bareTrue() { return { Kind::BareTrue, nullptr }; }
    static Answer bareFalse() { return { Kind::BareFalse, nullptr }; }
};

// The answer wrapping of the old service: the JSON text inside a JSON string literal whose
// only escape is \" for each double quote, line breaks inside values written as <br>, and the
// bare words true and false for answers without data.
class WireFormat {
public:
    static std::string body(Answer const&);
    // The JSON text with every text value made safe for the wrapping (line breaks as <br>,
    // other control characters dropped, tabs as blanks).
    static std::string innerJson(nlohmann::ordered_json const&);
    static std::string wrap(std::string_view innerJson);
};

}
