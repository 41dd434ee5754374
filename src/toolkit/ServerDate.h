#pragma once

#include "platform/core/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace app {

// Reads and writes the listing service's date strings ("2017-3-5T09:07:02+03:30") and a few
// older forms. A missing date is std::nullopt.
class ServerDate {
public:
    ServerDate() = delete;

    static std::string dateToServerDate2(std::optional<rt::Date> const& date);
    static std::optional<rt::Date> serverDateToDate2(std::string_view text);

    // "3/5/2017 9:7:2 AM" in local time.
    static std::string dateToServerDate(std::optional<rt::Date> const& date);
    // The older forms read an empty or missing text as `now`.
    static rt::Date serverDateToDate(std::optional<std::string_view> text, rt::Date const& now);
    static rt::Date serverDateToDate3(std::optional<std::string_view> text, rt::Date const& now);
    static rt::Date serverDateToDate4(std::optional<std::string_view> text, rt::Date const& now);
    static std::optional<rt::Date> copyDate(std::optional<rt::Date> const& date);
};

}
