/*
 * Pins how dates are built from local or UTC fields and how they read back. The local cases come
 * from a table and run one by one, each under its own zone, going from fields to an instant and
 * back to an offset and an hour. The remaining tests read one fixed instant in three zones, step
 * over the epoch and leap days, and push values past the range a date can hold. A zone guard has
 * to be in place before a date is built or read, because local results depend on it.
 */
#include "platform/core/Date.h"
#include "platform/core/Number.h"

#include "tests/support/ZoneGuard.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// One row of the table. The hour read back can differ from the hour given: 00:30 on 22 March 2017
// does not exist in Tehran, is resolved with the +03:30 offset in force before the change, and
// reads as 01:30 under +04:30.
struct LocalCase {
    char const* zone;
    rt::Date::Fields fields; // as given to the constructor, may be out of range
    double expectedTime;
    double expectedOffset; // getTimezoneOffset(): minutes from local to UTC
    double hours; // local hours read back
};

// Expected values written by node (ECMAScript Date) with the same TZ.
const LocalCase localCases[] = {
    { "Asia/Tehran", { 2017, 2, 21, 23, 30 }, 1490126400000, -210, 23 }, // last evening of standard time
    { "Asia/Tehran", { 2017, 2, 22, 0, 30 }, 1490130000000, -270, 1 }, // skipped by the change: reads 01:30
    { "Asia/Tehran", { 2017, 2, 22, 1, 0 }, 1490128200000, -270, 1 },
    { "Asia/Tehran", { 2017, 8, 21, 23, 30 }, 1506020400000, -270, 23 }, // repeated hour: first occurrence
    { "Asia/Tehran", { 2017, 8, 21, 22, 30 }, 1506016800000, -270, 22 },
    { "Asia/Tehran", { 2017, 8, 22, 0, 0 }, 1506025800000, -210, 0 },
    { "Asia/Tehran", { 2021, 2, 22, 0, 0 }, 1616358600000, -270, 1 },
    { "Asia/Tehran", { 2023, 2, 22, 0, 30 }, 1679432400000, -210, 0 }, // no daylight time since 2022
    { "Asia/Tehran", { 2017, 12, 1, 0, 0 }, 1514752200000, -210, 0 }, // month 12 carries into 2018
    { "Asia/Tehran", { 2017, 0, 0, 24, 0 }, 1483216200000, -210, 0 }, // day 0, hour 24
    { "Asia/Tehran", { 1970, 0, 1, 0, 0 }, -12600000, -210, 0 },
    { "America/New_York", { 2017, 2, 12, 2, 30 }, 1489303800000, 240, 3 }, // spring gap
    { "America/New_York", { 2017, 10, 5, 1, 30 }, 1509859800000, 240, 1 }, // autumn repeat: first
    { "America/New_York", { 2017, 12, 1, 0, 0 }, 1514782800000, 300, 0 },
    { "UTC", { 2017, 2, 22, 0, 30 }, 1490142600000, 0, 0 },
    { "UTC", { 2017, 0, 0, 24, 0 }, 1483228800000, 0, 0 },
};

TEST(Date, localConstructionAcrossClockChangesInThreeZones)
{
    for (LocalCase const& c : localCases) {
        // Set before fromLocal, since the same fields name different instants: 2017-03-22 00:30 is
        // 1490130000000 in Tehran but 1490142600000 in UTC.
        rt::test::ZoneGuard zone(c.zone);
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(int(c.fields.year)) + "-"
            + std::to_string(int(c.fields.month)) + "-" + std::to_string(int(c.fields.day)) + " "
            + std::to_string(int(c.fields.hours)));
        rt::Date date = rt::Date::fromLocal(c.fields);
        EXPECT_EQ(date.time(), c.expectedTime);
        EXPECT_EQ(date.timezoneOffset(), c.expectedOffset);
        EXPECT_EQ(date.hours(), c.hours);
    }
}

TEST(Date, fieldsOfAnInstantFollowTheZone)
{
    double const instant = 1488693422000; // 2017-03-05 05:57:02 UTC
    struct Case {
        char const* zone;
        char const* text;
        double hours;
    };
    for (Case const& c : { Case { "Asia/Tehran", "Sun Mar 5 09:27:02 GMT+0330 2017", 9 },
             Case { "America/New_York", "Sun Mar 5 00:57:02 GMT-0500 2017", 0 },
             Case { "UTC", "Sun Mar 5 05:57:02 GMT+0000 2017", 5 } }) {
        rt::test::ZoneGuard zone(c.zone);
        rt::Date date(instant);
        EXPECT_EQ(date.toString(), c.text);
        EXPECT_EQ(date.hours(), c.hours);
        // The UTC hour must stay 5 in each zone. The weekday can also be shared, because none of
        // the three offsets moves 05:57 to another date.
        EXPECT_EQ(date.utcHours(), 5);
        EXPECT_EQ(date.day(), 0);
    }
}

TEST(Date, utcFieldsBeforeTheEpochAndInvalidDates)
{
    // Months count from 0, so these fields are the last millisecond of December 1969, time -1.
    // Reading 999 milliseconds back shows that negative times are split by rounding down, not
    // toward zero.
    rt::Date date = rt::Date::fromUtc({ 1969, 11, 31, 23, 59, 59, 999 });
    EXPECT_EQ(date.time(), -1);
    EXPECT_EQ(date.utcFullYear(), 1969);
    EXPECT_EQ(date.utcDay(), 3);
    EXPECT_EQ(date.utcFields().milliseconds, 999);
    EXPECT_EQ(rt::Date::fromUtc({ 2000, 1, 29 }).utcDate(), 29);
    // The 29th day of February 1900 carries into 1 March, hence month 2; in 2000, divisible by
    // 400, the day stays 29.
    EXPECT_EQ(rt::Date::fromUtc({ 1900, 1, 29 }).utcMonth(), 2) << "1900 is not a leap year";

    EXPECT_FALSE(rt::Date().isValid());
    // The limit is 8.64e15 ms, or 100,000,000 days. It lies below 2^53, so adding 1 gives a
    // distinct double.
    EXPECT_FALSE(rt::Date(8.64e15 + 1).isValid());
    EXPECT_FALSE(rt::Date::fromUtc({ rt::NaN }).isValid());
    EXPECT_TRUE(std::isnan(rt::Date().hours()));
    EXPECT_EQ(rt::Date().toString(), "Invalid Date");
    // Two invalid dates compare equal, unlike two NaN numbers.
    EXPECT_EQ(rt::Date(), rt::Date());
}

// Values past what a date holds never reach a conversion to an integer (UBSan checks casts).
TEST(Date, valuesOutOfRangeGiveInvalidDatesOrNoOffset)
{
    double const infinity = std::numeric_limits<double>::infinity();
    for (double bad : { 1e300, -1e300, infinity, -infinity, 8.64e15 + 1, 1e19 }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(rt::Date(bad).isValid());
        EXPECT_EQ(rt::Date::localOffsetAt(bad), 0);
        EXPECT_FALSE(rt::Date::fromLocal({ bad, 0, 1 }).isValid());
        EXPECT_FALSE(rt::Date::fromUtc({ 2000, bad, 1 }).isValid());
        EXPECT_FALSE(rt::Date::fromUtc({ 2000, 0, bad }).isValid());
        EXPECT_FALSE(rt::Date::fromLocal({ 2000, 0, 1, bad }).isValid());
    }
    EXPECT_TRUE(rt::Date(8.64e15).isValid());
    EXPECT_EQ(rt::Date(8.64e15).utcFullYear(), 275760);
}

}
