/*
 * Checks the Jalali and Gregorian day conversions against known dates, against each other and
 * against ICU's Persian calendar. Dates travel as arrays of year, month and day with months
 * counted from 1, so a whole date compares with a single ==. Known pairs fix the absolute
 * position, the round trip shows that the two directions undo each other, and the ICU comparison
 * covers three hundred Jalali years day by day.
 */
#include "src/persian/Shamsi.h"

#include <gtest/gtest.h>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <memory>
#include <vector>

using app::Shamsi;
using Date = std::array<int, 3>;

TEST(Shamsi, convertsKnownDays)
{
    struct Case {
        Date gregorian;
        Date jalali;
    };
    // Several pairs sit on either side of the Jalali new year, where a wrong leap year would shift
    // the result by a day: 20 March 2017 is still Esfand 30 of 1395, and 21 March opens 1396.
    const Case cases[] = {
        { { 2017, 3, 21 }, { 1396, 1, 1 } },
        { { 2017, 3, 20 }, { 1395, 12, 30 } },
        { { 2016, 3, 20 }, { 1395, 1, 1 } },
        { { 2000, 1, 1 }, { 1378, 10, 11 } },
        { { 2021, 3, 20 }, { 1399, 12, 30 } },
        { { 2025, 3, 20 }, { 1403, 12, 30 } },
        { { 1921, 3, 21 }, { 1300, 1, 1 } },
        { { 1979, 2, 11 }, { 1357, 11, 22 } },
        { { 2024, 2, 29 }, { 1402, 12, 10 } },
    };
    for (Case const& one : cases) {
        EXPECT_EQ(Shamsi::MiladiToShamsi(one.gregorian[0], one.gregorian[1], one.gregorian[2]), one.jalali);
        EXPECT_EQ(Shamsi::ShamsiToMiladi(one.jalali[0], one.jalali[1], one.jalali[2]), one.gregorian);
    }
}

TEST(Shamsi, daysPastTheMonthRollOn)
{
    // Esfand 1396 has 29 days: its 30th is Farvardin 1 of 1397.
    EXPECT_EQ(Shamsi::ShamsiToMiladi(1396, 12, 30), (Date { 2018, 3, 21 }));
    EXPECT_EQ(Shamsi::ShamsiToMiladi(1397, 1, 1), (Date { 2018, 3, 21 }));
    // Day 0 steps back to the last day of the month before.
    EXPECT_EQ(Shamsi::ShamsiToMiladi(1397, 1, 0), (Date { 2018, 3, 20 }));
    // February 2017 has 28 days, so its 29th is read as 1 March.
    EXPECT_EQ(Shamsi::MiladiToShamsi(2017, 2, 29), (Date { 1395, 12, 11 }));
    EXPECT_EQ(Shamsi::MiladiToShamsi(2017, 3, 1), (Date { 1395, 12, 11 }));
}

TEST(Shamsi, outOfRangeMonthsStayInsideTheTables)
{
    // Month 13 carries into the next year, but Jalali month 0 does not step back a year: it is
    // taken as month 1 of the same year.
    EXPECT_EQ(Shamsi::MiladiToShamsi(2017, 13, 1), Shamsi::MiladiToShamsi(2018, 1, 1));
    EXPECT_EQ(Shamsi::ShamsiToMiladi(1396, 13, 1), Shamsi::ShamsiToMiladi(1397, 1, 1));
    EXPECT_EQ(Shamsi::ShamsiToMiladi(1396, 0, 1), Shamsi::ShamsiToMiladi(1396, 1, 1));
}

TEST(Shamsi, everyGregorianDayRoundTrips)
{
    for (int year = 1700; year <= 2200; ++year) {
        for (int month = 1; month <= 12; ++month) {
            static constexpr int lengths[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
            // The range holds both kinds of century: 1900 is a common year and 2000 a leap year,
            // so February gets 28 and 29 days.
            bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
            int length = lengths[month - 1] + (month == 2 && leap ? 1 : 0);
            for (int day = 1; day <= length; ++day) {
                Date jalali = Shamsi::MiladiToShamsi(year, month, day);
                ASSERT_EQ(
                    Shamsi::ShamsiToMiladi(jalali[0], jalali[1], jalali[2]), (Date { year, month, day }));
            }
        }
    }
}

namespace {

// ICU's Persian calendar on UTC, read back as proleptic Gregorian dates.
class IcuCalendars {
public:
    IcuCalendars()
    {
        UErrorCode status = U_ZERO_ERROR;
        // The calendar takes ownership of the zone it is given, while getGMT returns a shared
        // constant, hence the clone.
        m_persian.reset(icu::Calendar::createInstance(
            icu::TimeZone::getGMT()->clone(), icu::Locale("en@calendar=persian"), status));
        m_gregorian = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), status);
        // Moves the switch from the Julian calendar to the earliest time ICU dates are meant to
        // reach, so old dates are read by Gregorian rules too.
        m_gregorian->setGregorianChange(-8.64e15, status);
        // ICU calls do nothing once the status holds an error, so this one test covers the whole
        // setup.
        m_ok = U_SUCCESS(status);
    }

    bool ok() const { return m_ok; }

    int jalaliMonthLength(int year, int month)
    {
        UErrorCode status = U_ZERO_ERROR;
        // Clearing first keeps fields from an earlier call, the time of day among them, out of the
        // new date.
        m_persian->clear();
        m_persian->set(year, month - 1, 1);
        return m_persian->getActualMaximum(UCAL_DAY_OF_MONTH, status);
    }

    Date toGregorian(Date jalali)
    {
        UErrorCode status = U_ZERO_ERROR;
        m_persian->clear();
        // ICU counts months from 0, so 1 is taken off here and added back in fields.
        m_persian->set(jalali[0], jalali[1] - 1, jalali[2]);
        // The two calendars meet in a point in time: the Persian fields become milliseconds, which
        // the Gregorian calendar splits again.
        m_gregorian->setTime(m_persian->getTime(status), status);
        return fields(*m_gregorian);
    }

private:
    static Date fields(icu::Calendar& calendar)
    {
        UErrorCode status = U_ZERO_ERROR;
        return { calendar.get(UCAL_EXTENDED_YEAR, status), calendar.get(UCAL_MONTH, status) + 1,
            calendar.get(UCAL_DATE, status) };
    }

    std::unique_ptr<icu::Calendar> m_persian;
    std::unique_ptr<icu::GregorianCalendar> m_gregorian;
    bool m_ok { false };
};

}

// Ours counts 33-year cycles of 8 leap years from Jalali 979 (Gregorian 1600-03-20); ICU's
// Persian calendar takes a year as leap when (25 year + 11) mod 33 < 8, counted from its own
// epoch. The two rules pick the same leap years and the same first days for 1200 to 1499, so
// no day is listed as differing.
TEST(Shamsi, everyDayOfJalaliYears1200To1499MatchesIcu)
{
    IcuCalendars icu;
    ASSERT_TRUE(icu.ok());
    const std::vector<Date> knownDifferences {};
    std::vector<Date> differences;
    int days = 0;
    for (int year = 1200; year <= 1499; ++year) {
        for (int month = 1; month <= 12; ++month) {
            int length = icu.jalaliMonthLength(year, month);
            for (int day = 1; day <= length; ++day, ++days) {
                Date jalali { year, month, day };
                Date gregorian = icu.toGregorian(jalali);
                // Both directions must agree with ICU; a day that fails either one is listed once.
                bool same = Shamsi::ShamsiToMiladi(year, month, day) == gregorian
                    && Shamsi::MiladiToShamsi(gregorian[0], gregorian[1], gregorian[2]) == jalali;
                // Mismatches are collected instead of stopping the test, so a failure shows the
                // full list of days.
                if (!same)
                    differences.push_back(jalali);
            }
        }
    }
    // 300 years of 365 days make 109500, and 73 leap days bring that to 109573. The count also
    // shows that the loops really ran, since an empty run would leave no differences either.
    EXPECT_EQ(days, 109573);
    EXPECT_EQ(differences, knownDifferences);
}
