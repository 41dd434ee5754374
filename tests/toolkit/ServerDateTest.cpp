/*
 * Pins how server date text becomes an instant and how an instant becomes text again. Expected
 * instants are built in UTC, so they don't depend on the zone under test, while a ZoneGuard puts
 * the local zone in place before any conversion that needs it. The zones lie east of, on and west
 * of UTC, which exposes a wrong sign or a forgotten offset. Refused text must give no date and
 * leave a trace, whereas the older forms answer with a fallback date that the caller passes in.
 */
#include "tests/support/ZoneGuard.h"

#include "src/toolkit/ServerDate.h"

#include "platform/core/Date.h"
#include "platform/core/Trace.h"

#include <gtest/gtest.h>

namespace app {
namespace {

    // Takes the month as people write it, 1 to 12, and subtracts 1 because the date fields count
    // from 0: March goes in as 3 and is passed on as 2.
    double utcMs(int year, int month, int day, int hours, int minutes, int seconds)
    {
        return rt::Date::fromUtc({ .year = double(year),
                                     .month = double(month - 1),
                                     .day = double(day),
                                     .hours = double(hours),
                                     .minutes = double(minutes),
                                     .seconds = double(seconds) })
            .time();
    }

    TEST(ServerDate, readsOffsetsAsTheInstantTheyName)
    {
        // Text with an offset names one instant, so the same expected values must hold whatever
        // the local zone is.
        for (char const* zoneName : { rt::test::tehran, rt::test::utc, rt::test::newYork }) {
            rt::test::ZoneGuard zone(zoneName);
            struct Case {
                char const* text;
                double instant;
            };
            // The offset is subtracted to reach UTC: 09:07:02 at +03:30 is 05:37:02, and at -05:00
            // it is 14:07:02. Missing or surplus zeros do no harm, the fraction .125 is dropped,
            // and an offset of +03 without minutes means three whole hours.
            for (auto const& [text, instant] : std::initializer_list<Case> {
                     { "2017-03-05T09:07:02+03:30", utcMs(2017, 3, 5, 5, 37, 2) },
                     { "2017-03-05T09:07:02-05:00", utcMs(2017, 3, 5, 14, 7, 2) },
                     { "2017-3-5T9:7:2.125+3:30", utcMs(2017, 3, 5, 5, 37, 2) },
                     { "02017-003-005T09:07:02+00:00", utcMs(2017, 3, 5, 9, 7, 2) },
                     { "2017-03-05T09:07:02+03", utcMs(2017, 3, 5, 6, 7, 2) },
                 }) {
                auto const date = ServerDate::serverDateToDate2(text);
                // The pointer access on the next line needs a date, so a refusal has to end the
                // test here.
                ASSERT_TRUE(date) << text;
                EXPECT_EQ(date->time(), instant) << text << " in " << zoneName;
            }
        }
    }

    TEST(ServerDate, readsTextWithoutOffsetAsLocalTime)
    {
        for (char const* zoneName : { rt::test::tehran, rt::test::utc, rt::test::newYork }) {
            rt::test::ZoneGuard zone(zoneName);
            auto const date = ServerDate::serverDateToDate2("2017-03-05T09:07:02Z");
            ASSERT_TRUE(date);
            // Read back in the zone that was used for parsing, the hour stays 9 in all three
            // zones. If Z were taken as an offset of zero, Tehran and New York would show another
            // hour.
            auto const local = date->localFields();
            EXPECT_EQ(local.hours, 9);
            EXPECT_EQ(local.minutes, 7);
            EXPECT_EQ(local.seconds, 0) << "a trailing Z makes the seconds 0";
        }
    }

    TEST(ServerDate, refusesTextWithoutTimeOrClockParts)
    {
        // A space in place of the T, a clock without seconds and empty text are each refused with
        // an empty result, not with a partly filled date.
        for (char const* text : { "2017-03-05 09:07:02", "2017-03-05T09:07", "" }) {
            rt::TraceCapture capture;
            EXPECT_FALSE(ServerDate::serverDateToDate2(text)) << text;
            EXPECT_TRUE(capture.contains("Date format is not parsable : ")) << text;
        }
    }

    TEST(ServerDate, writesLocalFieldsAndTheSignedOffset)
    {
        // 05:37:02 UTC is 09:07:02 in Tehran and 00:37:02 in New York on this day. Month and day
        // are written without padding but the clock with it, and an offset of zero gets a minus
        // sign.
        double const instant = utcMs(2017, 3, 5, 5, 37, 2);
        struct Case {
            char const* zone;
            char const* text;
        };
        for (auto const& [zoneName, text] : std::initializer_list<Case> {
                 { rt::test::tehran, "2017-3-5T09:07:02+03:30" },
                 { rt::test::utc, "2017-3-5T05:37:02-00:00" },
                 { rt::test::newYork, "2017-3-5T00:37:02-05:00" },
             }) {
            rt::test::ZoneGuard zone(zoneName);
            EXPECT_EQ(ServerDate::dateToServerDate2(rt::Date(instant)), text) << zoneName;
            // Reading the written text back must give the same instant, so the sign the writer
            // chooses and the sign the reader expects have to change together.
            auto const back = ServerDate::serverDateToDate2(text);
            ASSERT_TRUE(back);
            EXPECT_EQ(back->time(), instant) << "round trip in " << zoneName;
        }
        EXPECT_EQ(ServerDate::dateToServerDate2(std::nullopt), "");
    }

    TEST(ServerDate, olderFormsReadAndWriteLocalTime)
    {
        rt::test::ZoneGuard zone(rt::test::tehran);
        // The fallback lies in another year than the parsed dates, so a fallback returned by
        // mistake can't pass for a parsed result.
        rt::Date const now(utcMs(2020, 1, 1, 0, 0, 0));
        // Month 2 is March here, since these fields count from 0. Hour 0 covers the twelve-hour
        // clock's special case, written as 12 AM, and hour 21 below becomes 9 PM.
        auto const morning = rt::Date::fromLocal(
            { .year = 2017, .month = 2, .day = 5, .hours = 0, .minutes = 7, .seconds = 2 });
        auto const evening = rt::Date::fromLocal(
            { .year = 2017, .month = 2, .day = 5, .hours = 21, .minutes = 7, .seconds = 2 });
        EXPECT_EQ(ServerDate::dateToServerDate(morning), "3/5/2017 12:7:2 AM");
        EXPECT_EQ(ServerDate::dateToServerDate(evening), "3/5/2017 9:7:2 PM");
        EXPECT_EQ(ServerDate::serverDateToDate("3/5/2017 12:7:2 AM", now), morning);
        EXPECT_EQ(ServerDate::serverDateToDate("3/5/2017 9:7:2 PM", now), evening);
        EXPECT_EQ(ServerDate::serverDateToDate("", now), now);
        EXPECT_EQ(ServerDate::serverDateToDate(std::nullopt, now), now);

        // No clock fields are set, so this is the start of the day, which a date without a clock
        // must give with either separator.
        auto const midnight = rt::Date::fromLocal({ .year = 2017, .month = 2, .day = 5 });
        EXPECT_EQ(ServerDate::serverDateToDate3("2017/3/5", now), midnight);
        EXPECT_EQ(ServerDate::serverDateToDate3("2017-3-5", now), midnight);
        EXPECT_EQ(ServerDate::serverDateToDate4("2017/3/5 21:07:02", now), evening);
        EXPECT_EQ(ServerDate::serverDateToDate4(std::nullopt, now), now);

        EXPECT_EQ(ServerDate::copyDate(evening), evening);
        EXPECT_FALSE(ServerDate::copyDate(std::nullopt));
    }

}
}
