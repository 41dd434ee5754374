/*
 * Converts a count of days since 1970-01-01 into Solar Hijri date text, going through the
 * Gregorian date. The standard library does the first step and integer arithmetic the second.
 */
#include "tools/listing-service/PersianCalendar.h"

#include <chrono>
#include <cstdio>

namespace listing {

namespace {

    struct CivilDate {
        std::int64_t year;
        int month;
        int day;
    };

    CivilDate civilFromDays(std::int64_t days)
    {
        auto ymd = std::chrono::year_month_day { std::chrono::sys_days { std::chrono::days { days } } };
        return { static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())) };
    }

    // The usual arithmetic conversion (the 33-year rule), good for the years around today.
    CivilDate toPersian(CivilDate g)
    {
        static constexpr int daysBeforeMonth[] = { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334 };
        // From March on, this year's own leap day has passed, so leap days are counted as if in
        // the next year.
        std::int64_t gy2 = g.month > 2 ? g.year + 1 : g.year;
        std::int64_t days = 355666 + 365 * g.year + (gy2 + 3) / 4 - (gy2 + 99) / 100 + (gy2 + 399) / 400
            + g.day + daysBeforeMonth[g.month - 1];
        // A 33-year cycle has 12053 days and a four-year block 1461. Day 0 gives 1075195 days: 89
        // cycles leave 2478, one block leaves 1017.
        std::int64_t jy = -1595 + 33 * (days / 12053);
        days %= 12053;
        jy += 4 * (days / 1461);
        days %= 1461;
        // The first year of a block has 366 days, hence the minus one. 1017 gives two more years
        // and day 286.
        if (days > 365) {
            jy += (days - 1) / 365;
            days = (days - 1) % 365;
        }
        // Six months of 31 days make 186; the rest count 30. Day 286 is 100 past that: month 10,
        // day 11, so 1348/10/11.
        int month = days < 186 ? 1 + static_cast<int>(days / 31) : 7 + static_cast<int>((days - 186) / 30);
        int day = days < 186 ? 1 + static_cast<int>(days % 31) : 1 + static_cast<int>((days - 186) % 30);
        return { jy, month, day };
    }

}

std::string PersianCalendar::dateText(std::int64_t daysSinceEpoch)
{
    auto date = toPersian(civilFromDays(daysSinceEpoch));
    char text[32];
    std::snprintf(
        text, sizeof text, "%lld/%02d/%02d", static_cast<long long>(date.year), date.month, date.day);
    return text;
}

std::int64_t PersianCalendar::today()
{
    // The day changes at midnight UTC, not at local midnight.
    auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return now.time_since_epoch().count();
}

}
