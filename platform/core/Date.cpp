/*
 * Converts between an instant in milliseconds and calendar fields, in UTC or in the zone of the
 * process. Fields go through makeTime() to a day count and a time of day, and fieldsOf() does the
 * reverse. Local fields use the same arithmetic on a time shifted by the zone's offset, so only
 * utcFromLocal() has to deal with clock changes. Each value stored in a Date passes through
 * timeClip(), and NaN stands for every failure on the way.
 */
#include "platform/core/Date.h"

#include "platform/core/Number.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace rt {

namespace {

    constexpr double msPerDay = 86400000.0;
    constexpr double maxTime = 8.64e15;
    constexpr double hourMs = 3600000.0;

    // Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
    std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day)
    {
        // January and February count as the end of the year before, which puts the leap day last
        // in its year.
        year -= month <= 2;
        // An era is 400 years. Division truncates toward zero, so negative years are shifted first
        // to round down: year -1 belongs to era -1.
        std::int64_t era = (year >= 0 ? year : year - 399) / 400;
        std::int64_t yearOfEra = year - era * 400;
        // Months count from March = 0, and the formula gives the days before each: May is 2, (153
        // * 2 + 2) / 5 = 61, the days of March and April.
        std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
        std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        // An era has 146097 days, and 719468 is the day number of 1970-01-01 counted from March 1
        // of year 0, so that date gives 0.
        return era * 146097 + dayOfEra - 719468;
    }

    struct Civil {
        std::int64_t year;
        int month; // 1..12
        int day;
    };

    Civil civilFromDays(std::int64_t days)
    {
        days += 719468;
        std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
        std::int64_t dayOfEra = days - era * 146097;
        // Takes out the leap days before dividing by 365. The last day of an era, 146096, becomes
        // 145999 and gives year 399; undivided by this correction it would give 400.
        std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        // Month counted from March = 0. Day 306 gives 10, which is January, and its day of the
        // month comes out as 306 - 306 + 1 = 1.
        std::int64_t mp = (5 * dayOfYear + 2) / 153;
        int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
        int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
        return { yearOfEra + era * 400 + (month <= 2), month, day };
    }

    double timeClip(double time)
    {
        if (!std::isfinite(time) || std::abs(time) > maxTime)
            return NaN;
        // Adding 0.0 turns the negative zero that trunc() gives for -0.5 into plain zero.
        return std::trunc(time) + 0.0;
    }

    // Milliseconds since the epoch of the fields read as UTC, before clipping.
    double makeTime(Date::Fields const& f)
    {
        double const parts[] = { f.year, f.month, f.day, f.hours, f.minutes, f.seconds, f.milliseconds };
        for (double part : parts) {
            if (!std::isfinite(part))
                return NaN;
        }
        double year = std::trunc(f.year);
        double month = std::trunc(f.month);
        // Floor carries months both ways: month 14 is March of the next year, month -1 December of
        // the year before.
        double wholeYear = year + std::floor(month / 12);
        double monthInYear = month - std::floor(month / 12) * 12;
        // Keeps the integer casts below in range; the last instant a Date can hold lies near the
        // year 275760, well inside the limit.
        if (std::abs(wholeYear) > 400000)
            return NaN;
        // Only the first of the month goes through the calendar. The day is added as a number, so
        // day 0 or day 40 runs into the neighbouring month.
        double days = static_cast<double>(daysFromCivil(static_cast<std::int64_t>(wholeYear),
                          static_cast<std::int64_t>(monthInYear) + 1, 1))
            + std::trunc(f.day) - 1;
        double timeOfDay = std::trunc(f.hours) * hourMs + std::trunc(f.minutes) * 60000.0
            + std::trunc(f.seconds) * 1000.0 + std::trunc(f.milliseconds);
        return days * msPerDay + timeOfDay;
    }

    Date::Fields fieldsOf(double time)
    {
        if (std::isnan(time))
            return { NaN, NaN, NaN, NaN, NaN, NaN, NaN };
        // Floor keeps the rest in the day from 0 up even before 1970: time -1 is day -1 with
        // 86399999 ms, or 23:59:59.999.
        double days = std::floor(time / msPerDay);
        double msInDay = time - days * msPerDay;
        Civil civil = civilFromDays(static_cast<std::int64_t>(days));
        return {
            static_cast<double>(civil.year),
            static_cast<double>(civil.month - 1),
            static_cast<double>(civil.day),
            std::floor(msInDay / hourMs),
            std::fmod(std::floor(msInDay / 60000.0), 60.0),
            std::fmod(std::floor(msInDay / 1000.0), 60.0),
            std::fmod(msInDay, 1000.0),
        };
    }

    double weekDay(double time)
    {
        if (std::isnan(time))
            return NaN;
        // Day 0 was a Thursday, hence the 4. fmod() keeps the sign, so day -5 gives -1, and adding
        // 7 makes it 6, Saturday.
        double weekday = std::fmod(std::floor(time / msPerDay) + 4, 7.0);
        return weekday < 0 ? weekday + 7 : weekday;
    }

    // UTC instant of a local time: the candidate offsets are those in force half a day before
    // and after; a repeated local time takes the earlier instant, a skipped one the offset
    // in force before the change.
    double utcFromLocal(double localTime)
    {
        double offsetBefore = Date::localOffsetAt(localTime - 12 * hourMs);
        double offsetAfter = Date::localOffsetAt(localTime + 12 * hourMs);
        double first = localTime - offsetBefore;
        double second = localTime - offsetAfter;
        // A candidate fits when the offset it was made with is in force at that instant. When
        // clocks go from +1 h to +2 h at 02:00, neither fits for 02:30; the first, 01:30 UTC, is
        // used and reads as 03:30.
        bool firstFits = Date::localOffsetAt(first) == offsetBefore;
        bool secondFits = Date::localOffsetAt(second) == offsetAfter;
        if (firstFits && secondFits)
            return std::min(first, second);
        if (secondFits)
            return second;
        return first;
    }

}

Date::Date()
    : m_time(NaN)
{
}

Date::Date(double timeMs)
    : m_time(timeClip(timeMs))
{
}

Date Date::fromLocal(Fields const& fields)
{
    double local = makeTime(fields);
    // The extra day leaves room for the zone offset; the constructor then clips the UTC result to
    // the exact limit.
    if (std::isnan(local) || std::abs(local) > maxTime + msPerDay)
        return Date();
    return Date(utcFromLocal(local));
}

Date Date::fromUtc(Fields const& fields) { return Date(makeTime(fields)); }

bool Date::isValid() const { return !std::isnan(m_time); }

void Date::setTime(double timeMs) { m_time = timeClip(timeMs); }

Date::Fields Date::localFields() const
{
    if (!isValid())
        return fieldsOf(NaN);
    return fieldsOf(m_time + localOffsetAt(m_time));
}

Date::Fields Date::utcFields() const { return fieldsOf(m_time); }

double Date::day() const { return isValid() ? weekDay(m_time + localOffsetAt(m_time)) : NaN; }

double Date::utcDay() const { return weekDay(m_time); }

double Date::timezoneOffset() const { return isValid() ? -localOffsetAt(m_time) / 60000.0 : NaN; }

double Date::localOffsetAt(double timeMs)
{
    // Only instants a date can hold (and the day around them) are converted to seconds.
    if (!std::isfinite(timeMs) || std::abs(timeMs) > maxTime + 2 * msPerDay)
        return 0;
    // tzset() picks up a TZ changed since the last call (tests switch zones).
    tzset();
    // Floor, so that -1 ms falls in second -1 and not in second 0.
    std::time_t seconds = static_cast<std::time_t>(std::floor(timeMs / 1000.0));
    std::tm local {};
    if (!localtime_r(&seconds, &local))
        return 0;
    return static_cast<double>(local.tm_gmtoff) * 1000.0;
}

std::string Date::toString() const
{
    if (!isValid())
        return "Invalid Date";
    static char const* const weekdays[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    static char const* const months[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    Fields local = localFields();
    double offsetMinutes = localOffsetAt(m_time) / 60000.0;
    // The sign is printed apart, so the hours and minutes come from the absolute value: -210
    // minutes gives "-0330".
    int absoluteOffset = static_cast<int>(std::abs(offsetMinutes));
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s %s %d %02d:%02d:%02d GMT%c%02d%02d %.0f",
        weekdays[static_cast<int>(day())], months[static_cast<int>(local.month)], static_cast<int>(local.day),
        static_cast<int>(local.hours), static_cast<int>(local.minutes), static_cast<int>(local.seconds),
        offsetMinutes < 0 ? '-' : '+', absoluteOffset / 60, absoluteOffset % 60, local.year);
    return buffer;
}

bool operator==(Date const& a, Date const& b)
{
    // NaN never equals itself, so two invalid dates need the second test to compare equal.
    return a.m_time == b.m_time || (std::isnan(a.m_time) && std::isnan(b.m_time));
}

}
