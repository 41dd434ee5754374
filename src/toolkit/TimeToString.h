/*
 * Declares stateless helpers that pad numbers and turn times and dates into text; rt::Date is
 * forward-declared, which is enough because it is passed by reference.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {
class Date;
}

namespace app {

// Which parts of a date `dateToString` writes.
struct DateTextParts {
    bool showClock = false;
    // Has an effect only when showClock is set too.
    bool showSeconds = false;
    bool showDate = true;
};

// Leading-zero and clock-text helpers.
class TimeToString {
public:
    TimeToString() = delete;

    static std::string numToString(double value, unsigned width = 2);
    static std::string numToString(std::string_view text, unsigned width = 2);
    static std::string timeInString(double seconds);
    static std::uint32_t stringToNumBased60(std::string_view text);
    static std::string miliSecontToString(double milliseconds);
    static std::string dateToString(rt::Date const& date, DateTextParts parts = {});
};

}
