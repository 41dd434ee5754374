#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace listing {

// Input the service refuses; the handler boundary answers it as 400 with the message.
class BadRequest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The variables of one request, read as the client sends them: every value as text. The
// empty text, "null" and (for numbers) "NaN" mean "not given"; so does -1 for a search or
// alert criterion. A value that is given but malformed is refused with BadRequest.
class RequestVariables {
public:
    static constexpr std::size_t defaultMaxTextBytes = 400;

    RequestVariables() = default;
    // From the query of a GET; a variable given twice is refused.
    static RequestVariables fromQuery(std::multimap<std::string, std::string> const&);
    // From the members of a JSON object (POST bodies): texts as they are, numbers in shortest
    // decimal, Booleans as true/false, null as not given.
    static RequestVariables fromJsonObject(nlohmann::ordered_json const&);

    bool has(std::string const& name) const { return m_values.contains(name); }

    std::optional<std::string> text(
        std::string const& name, std::size_t maxBytes = defaultMaxTextBytes) const;
    std::optional<double> number(std::string const& name) const;
    std::optional<std::int64_t> integer(std::string const& name, std::int64_t low, std::int64_t high) const;
    bool flag(std::string const& name) const;
    // A search or alert criterion: -1 is "not given" as well.
    std::optional<std::int64_t> criterion(std::string const& name) const;
    std::optional<double> numberCriterion(std::string const& name) const;

    double requiredNumber(std::string const& name, std::string_view meaning) const;
    std::int64_t requiredInteger(
        std::string const& name, std::string_view meaning, std::int64_t low, std::int64_t high) const;

private:
    std::optional<std::string> given(std::string const& name) const;

    std::map<std::string, std::string> m_values;
};

}
