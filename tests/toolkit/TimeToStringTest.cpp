/*
 * Checks the small conversions between numbers, clock texts and dates. Most cases are direct calls
 * with fixed input and sit on the edges: rounding into the next minute or hour, padding that is
 * too short, and parts that aren't numbers. Only the date test needs a zone, which it sets before
 * it builds its date.
 */
#include "tests/support/ZoneGuard.h"

#include "src/toolkit/TimeToString.h"

#include "platform/core/Date.h"

#include <gtest/gtest.h>

namespace app {
namespace {

    TEST(TimeToString, numToStringPadsWithZerosAndNeverCuts)
    {
        // The width is 2 unless given and is a minimum, so 123 stays whole. The decimal point
        // counts as a character: 1.5 at width 4 gets one zero.
        EXPECT_EQ(TimeToString::numToString(7), "07");
        EXPECT_EQ(TimeToString::numToString(0), "00");
        EXPECT_EQ(TimeToString::numToString(123), "123");
        EXPECT_EQ(TimeToString::numToString(42, 5), "00042");
        EXPECT_EQ(TimeToString::numToString("3", 5), "00003");
        EXPECT_EQ(TimeToString::numToString(1.5, 4), "01.5");
    }

    TEST(TimeToString, timeInStringRoundsUpAndAddsHoursFromOneHour)
    {
        struct Case {
            double seconds;
            char const* text;
        };
        // Rounding up comes before the split into parts: 59.5 becomes 60 and shows as 01:00, and
        // 3599.1 becomes 3600 and so gains the hours. Hours may outgrow two digits, as in
        // 100:00:01.
        for (auto const& [seconds, text] : std::initializer_list<Case> {
                 { 0, "00:00" },
                 { 0.2, "00:01" },
                 { 59.5, "01:00" },
                 { 754, "12:34" },
                 { 3599.1, "01:00:00" },
                 { 3600, "01:00:00" },
                 { 3725, "01:02:05" },
                 { 36000 * 10 + 1, "100:00:01" },
             }) {
            EXPECT_EQ(TimeToString::timeInString(seconds), text) << seconds;
        }
    }

    TEST(TimeToString, stringToNumBased60FoldsFromTheLeft)
    {
        // The total so far is multiplied by 60 before the next part is added: 1:00:05 goes 1, 60,
        // 3605. A part that is no number counts as 0, and 2.9 is cut to 2, giving 121.
        EXPECT_EQ(TimeToString::stringToNumBased60("1:30"), 90u);
        EXPECT_EQ(TimeToString::stringToNumBased60("1:00:05"), 3605u);
        EXPECT_EQ(TimeToString::stringToNumBased60("45"), 45u);
        EXPECT_EQ(TimeToString::stringToNumBased60("x:10"), 10u);
        EXPECT_EQ(TimeToString::stringToNumBased60("2.9:1"), 121u);
    }

    TEST(TimeToString, miliSecontToStringHasNoLeadingZeros)
    {
        // 61005 milliseconds split into 61 seconds and 5 milliseconds, so the right side is a
        // plain count and not a decimal fraction.
        EXPECT_EQ(TimeToString::miliSecontToString(61005), "61:5");
        EXPECT_EQ(TimeToString::miliSecontToString(999), "0:999");
    }

    TEST(TimeToString, dateToStringWritesTheAskedParts)
    {
        rt::test::ZoneGuard zone(rt::test::tehran);
        auto const date = rt::Date::fromLocal(
            { .year = 2017, .month = 2, .day = 5, .hours = 9, .minutes = 7, .seconds = 2 });
        // The space after the date is written even when no clock follows, so comparisons have to
        // include it.
        EXPECT_EQ(TimeToString::dateToString(date), "2017/3/5 ");
        EXPECT_EQ(TimeToString::dateToString(date, { .showClock = true }), "2017/3/5 09:07");
        EXPECT_EQ(
            TimeToString::dateToString(date, { .showClock = true, .showSeconds = true, .showDate = false }),
            "09:07:02");
    }

}
}
