/*
 * Converts between rt::Date and Jalali fields through Shamsi. Months count from 0 in both types
 * but from 1 in Shamsi, so each direction shifts them by one.
 */
#include "src/persian/DateManager/ShamsiDateTime.h"

#include "src/persian/Shamsi.h"

#include <cmath>

namespace app {

namespace {

    // Years far beyond any calendar use would overflow the whole-number arithmetic.
    constexpr double calendarFieldLimit = 1e7;

    bool isCalendarField(double value)
    {
        // Also rejects NaN and infinity, whose cast to int would be undefined.
        return std::isfinite(value) && std::fabs(value) < calendarFieldLimit;
    }

} // namespace

// Packs the fields into one number that sorts by time; it is no count of elapsed milliseconds.
// Factors 13 and 32 leave room for months 0 to 11 and days up to 31: 1396, 0, 1 at midnight gives
// 50175676800000.
double ShamsiDateTime::shamsiTime() const
{
    return ((((((fullYear * 13 + month) * 32 + date) * 24 + hours) * 60 + minutes) * 60 + seconds) * 1000)
        + milliseconds;
}

ShamsiDateTime ShamsiDateTime::fromDate(rt::Date const& date)
{
    if (!date.isValid()) {
        // An invalid date becomes seven NaN fields, which toDate() turns into a default rt::Date.
        double nan = std::nan("");
        return { nan, nan, nan, nan, nan, nan, nan };
    }
    rt::Date::Fields local = date.localFields();
    auto jalali = Shamsi::MiladiToShamsi(
        static_cast<int>(local.year), static_cast<int>(local.month) + 1, static_cast<int>(local.day));
    return { double(jalali[0]), double(jalali[1] - 1), double(jalali[2]), local.hours, local.minutes,
        local.seconds, local.milliseconds };
}

rt::Date ShamsiDateTime::toDate() const
{
    if (!isCalendarField(fullYear) || !isCalendarField(month) || !isCalendarField(date))
        return rt::Date();
    auto gregorian = Shamsi::ShamsiToMiladi(
        static_cast<int>(fullYear), static_cast<int>(month) + 1, static_cast<int>(date));
    return rt::Date::fromLocal({ .year = double(gregorian[0]),
        .month = double(gregorian[1] - 1),
        .day = double(gregorian[2]),
        .hours = hours,
        .minutes = minutes,
        .seconds = seconds,
        .milliseconds = milliseconds });
}

} // namespace app
