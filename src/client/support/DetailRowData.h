#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class LinkData;

// What a listing detail row carries besides its caption and value: whether it is a price,
// whether it dials, and the listing's deal kind.
struct DetailRowData : rt::RecordOf<DetailRowData> {
    bool price = false;
    bool call = false;
    double IdKindRequest = rt::NaN;

    // "tel:" and the value reduced to its digits and one leading "+"; Persian and Arabic-Indic
    // digits become ASCII digits. None without a digit.
    static std::optional<std::string> telURL(std::string_view value);
    // Dials a call row's value through the device's URL opener; any other row does nothing.
    static bool dial(LinkData const& row);

    static std::vector<rt::RecordField> recordFields();
};

}
