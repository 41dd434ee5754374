/*
 * Builds the insert statement from ownColumns and detailColumns, giving each column a parameter of
 * its own name, so values can be bound by name.
 */
#include "tools/listing-service/Schema.h"

namespace listing {

std::string const& Schema::insertListing()
{
    // The lambda runs on the first call only; later calls return the same string.
    static std::string const text = [] {
        std::string names;
        std::string parameters;
        auto add = [&names, &parameters](std::string_view name) {
            names += (names.empty() ? "" : ", ") + std::string(name);
            parameters += (parameters.empty() ? "@" : ", @") + std::string(name);
        };
        for (auto name : ownColumns)
            add(name);
        for (auto const& column : detailColumns)
            add(column.name);
        return "INSERT INTO listings (" + names + ") VALUES (" + parameters + ")";
    }();
    return text;
}

}
