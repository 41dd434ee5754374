/*
 * Reduces the query or JSON body of a request to one map from name to text, and reads typed values
 * out of it on demand. Every reader goes through given(), which decides what counts as absent, and
 * the numeric ones build on number(). Absence comes back as an empty optional or, from flag(), as
 * false; the required readers refuse it. Malformed input throws BadRequest.
 */
#include "tools/listing-service/RequestVariables.h"

#include "tools/listing-service/PersianText.h"

#include <charconv>
#include <cmath>

namespace listing {

namespace {

    // integer() works through a double, which holds every whole number exactly only up to 2^53,
    // about 9.007e15. This bound of 1e15 stays below that, so no whole criterion is rounded.
    constexpr std::int64_t largestCriterion = 1'000'000'000'000'000;

    std::string shortest(double value)
    {
        char buffer[64];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return error == std::errc() ? std::string(buffer, end) : std::string();
    }

    bool equalsIgnoringCase(std::string_view text, std::string_view lower)
    {
        if (text.size() != lower.size())
            return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
            if (c != lower[i])
                return false;
        }
        return true;
    }

    std::string shown(std::string_view value)
    {
        constexpr std::size_t longest = 40;
        std::string text(1, '"');
        text.append(value.substr(0, longest));
        if (value.size() > longest)
            text.append("...");
        text.push_back('"');
        return text;
    }

    std::optional<double> parseNumber(std::string_view text)
    {
        double value = 0;
        auto const* first = text.data();
        // from_chars takes a minus sign but no plus, so "+5" is read from the 5 on.
        if (!text.empty() && text.front() == '+')
            ++first;
        auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
        // The whole text must be used up, so "12abc" fails. The finite check turns away "inf" and
        // "nan", which from_chars accepts.
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

}

RequestVariables RequestVariables::fromQuery(std::multimap<std::string, std::string> const& query)
{
    RequestVariables variables;
    for (auto const& [name, value] : query) {
        if (!PersianText::isValidUtf8(name) || !PersianText::isValidUtf8(value))
            throw BadRequest("The query holds text that is not UTF-8; percent-encode UTF-8 text.");
        if (!variables.m_values.emplace(name, value).second)
            throw BadRequest("The variable " + name + " is given twice; send each variable once.");
    }
    return variables;
}

RequestVariables RequestVariables::fromJsonObject(nlohmann::ordered_json const& object)
{
    if (!object.is_object())
        throw BadRequest("The body must be a JSON object.");
    RequestVariables variables;
    for (auto const& [name, value] : object.items()) {
        // Integers are tested before other numbers because is_number() holds for both; dump()
        // keeps every digit, where a double would round 9007199254740993. Null stores nothing, so
        // has() is false for it.
        if (value.is_string())
            variables.m_values[name] = value.get<std::string>();
        else if (value.is_boolean())
            variables.m_values[name] = value.get<bool>() ? "true" : "false";
        else if (value.is_number_integer())
            variables.m_values[name] = value.dump();
        else if (value.is_number())
            variables.m_values[name] = shortest(value.get<double>());
        else if (!value.is_null())
            throw BadRequest("The member " + name + " must be a text, a number, a Boolean or null.");
    }
    return variables;
}

std::optional<std::string> RequestVariables::given(std::string const& name) const
{
    auto found = m_values.find(name);
    // An entry can exist and still count as absent: for "a=" has() is true, but this returns
    // nothing.
    if (found == m_values.end() || found->second.empty() || found->second == "null")
        return std::nullopt;
    return found->second;
}

std::optional<std::string> RequestVariables::text(std::string const& name, std::size_t maxBytes) const
{
    auto value = given(name);
    // The limit counts bytes, so 400 bytes hold 200 Persian letters of two bytes each.
    if (value && value->size() > maxBytes)
        throw BadRequest(name + " is longer than " + std::to_string(maxBytes) + " bytes.");
    return value;
}

std::optional<double> RequestVariables::number(std::string const& name) const
{
    auto value = given(name);
    if (!value || *value == "NaN")
        return std::nullopt;
    auto parsed = parseNumber(*value);
    if (!parsed)
        throw BadRequest(name + " must be a decimal number, not " + shown(*value) + ".");
    return parsed;
}

std::optional<std::int64_t> RequestVariables::integer(
    std::string const& name, std::int64_t low, std::int64_t high) const
{
    auto value = number(name);
    if (!value)
        return std::nullopt;
    // "2.0" and "1e3" pass as 2 and 1000, while "2.5" is refused.
    if (*value != std::floor(*value))
        throw BadRequest(name + " must be a whole number, not " + shown(given(name).value_or("")) + ".");
    // Must come before the cast, since converting a double that the integer type cannot hold is
    // undefined behaviour.
    if (*value < static_cast<double>(low) || *value > static_cast<double>(high))
        throw BadRequest(
            name + " must lie between " + std::to_string(low) + " and " + std::to_string(high) + ".");
    return static_cast<std::int64_t>(*value);
}

bool RequestVariables::flag(std::string const& name) const
{
    auto value = given(name);
    // An absent variable reads as false, yet a given "1" or "yes" is refused.
    if (!value)
        return false;
    if (equalsIgnoringCase(*value, "true"))
        return true;
    if (equalsIgnoringCase(*value, "false"))
        return false;
    throw BadRequest(name + " must be true or false, not " + shown(*value) + ".");
}

std::optional<std::int64_t> RequestVariables::criterion(std::string const& name) const
{
    auto value = integer(name, -largestCriterion, largestCriterion);
    // Compared after parsing, so "-1.0" counts as not given too. An empty optional never equals -1
    // and passes through.
    if (value == -1)
        return std::nullopt;
    return value;
}

std::optional<double> RequestVariables::numberCriterion(std::string const& name) const
{
    auto value = number(name);
    if (value == -1.0)
        return std::nullopt;
    return value;
}

double RequestVariables::requiredNumber(std::string const& name, std::string_view meaning) const
{
    auto value = number(name);
    // An empty text, "null" and "NaN" are refused as missing too, while -1 is an ordinary value
    // here.
    if (!value)
        throw BadRequest(name + " (" + std::string(meaning) + ") is required.");
    return *value;
}

std::int64_t RequestVariables::requiredInteger(
    std::string const& name, std::string_view meaning, std::int64_t low, std::int64_t high) const
{
    auto value = integer(name, low, high);
    // A value outside the inclusive bounds has already thrown in integer(), so this message means
    // absence alone.
    if (!value)
        throw BadRequest(name + " (" + std::string(meaning) + ") is required.");
    return *value;
}

}
