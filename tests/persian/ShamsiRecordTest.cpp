/*
 * Converts between Gregorian dates and two Jalali record types, and checks their sort keys and
 * text forms. Months count from 0 on both sides, so local(2017, 2, 21) is 21 March and Jalali
 * month 0 is Farvardin. Both record types go through the same checks where they should agree, and
 * apart where their text differs.
 */
#include "src/persian/DateManager/DateShamsi.h"
#include "src/persian/diagrams/calender/MyShamsi.h"

#include <gtest/gtest.h>

#include <cmath>

using app::DateShamsi;
using app::MyShamsi;

namespace {

rt::Date local(double year, double month, double day, double hours = 0, double minutes = 0,
    double seconds = 0, double milliseconds = 0)
{
    return rt::Date::fromLocal({ .year = year,
        .month = month,
        .day = day,
        .hours = hours,
        .minutes = minutes,
        .seconds = seconds,
        .milliseconds = milliseconds });
}

} // namespace

TEST(ShamsiRecords, takeTheLocalDayAndTimeOfADate)
{
    MyShamsi my = MyShamsi::miladiToShamsi(local(2017, 2, 21, 9, 5, 3, 7));
    DateShamsi date = DateShamsi::miladiToShamsi(local(2017, 2, 21, 9, 5, 3, 7));
    // Casting both records to ShamsiDateTime lets one set of checks cover them and leaves out what
    // is particular to either type.
    for (app::ShamsiDateTime const& shamsi :
        { static_cast<app::ShamsiDateTime>(my), static_cast<app::ShamsiDateTime>(date) }) {
        EXPECT_EQ(shamsi.fullYear, 1396);
        EXPECT_EQ(shamsi.month, 0);
        EXPECT_EQ(shamsi.date, 1);
        EXPECT_EQ(shamsi.hours, 9);
        EXPECT_EQ(shamsi.minutes, 5);
        EXPECT_EQ(shamsi.seconds, 3);
        EXPECT_EQ(shamsi.milliseconds, 7);
    }
    // One day before the new year still belongs to Esfand, month 11.
    EXPECT_EQ(MyShamsi::miladiToShamsi(local(2017, 2, 20)).month, 11);
}

TEST(ShamsiRecords, turnBackIntoLocalDates)
{
    EXPECT_EQ(DateShamsi::shamsiToMiladi(DateShamsi(1396, 0, 1, 9, 5, 3, 7)), local(2017, 2, 21, 9, 5, 3, 7));
    EXPECT_EQ(MyShamsi::shamsiToMiladi(MyShamsi(1399, 11, 30, 23, 59)), local(2021, 2, 20, 23, 59));
    // Esfand 30 of a common year is Farvardin 1 of the next.
    EXPECT_EQ(DateShamsi::shamsiToMiladi(DateShamsi(1396, 11, 30)), local(2018, 2, 21));
    // Times out of range roll over as dates do.
    EXPECT_EQ(DateShamsi::shamsiToMiladi(DateShamsi(1396, 0, 1, 25)), local(2017, 2, 22, 1));
    // A date's own local fields taken as Jalali ones.
    EXPECT_EQ(MyShamsi::shamsiToMiladi(local(1396, 0, 1, 8)), local(2017, 2, 21, 8));
}

TEST(ShamsiRecords, invalidInputGivesInvalidOutput)
{
    // NaN and a year too large for a date both yield an invalid date instead of an arbitrary day.
    EXPECT_FALSE(DateShamsi::shamsiToMiladi(DateShamsi(std::nan(""), 0, 1)).isValid());
    EXPECT_FALSE(MyShamsi::shamsiToMiladi(MyShamsi(1e300, 0, 1)).isValid());
    // A default rt::Date is invalid, and the record passes that on as NaN fields.
    EXPECT_TRUE(std::isnan(MyShamsi::miladiToShamsi(rt::Date()).fullYear));
}

TEST(ShamsiRecords, sortKeyOrdersLaterDatesHigher)
{
    EXPECT_GT(DateShamsi(1396, 0, 1).shamsiTime(), DateShamsi(1395, 11, 30, 23, 59, 59, 999).shamsiTime());
    EXPECT_GT(MyShamsi(1396, 0, 1, 0, 0, 1).shamsiTime(), MyShamsi(1396, 0, 1, 0, 0, 0, 999).shamsiTime());
    // A year weighs 13 * 32 = 416 days in milliseconds, more than a real year, so the key is good
    // for ordering but is not a timestamp. Month 0 and date 0 add nothing, which leaves the weight
    // of year 1 alone.
    EXPECT_EQ(MyShamsi(1, 0, 0).shamsiTime(), 13.0 * 32 * 24 * 60 * 60 * 1000);
}

TEST(ShamsiRecords, showTheirFields)
{
    MyShamsi farvardin(1396, 0, 1, 9, 5, 3);
    // The shown month is one higher than the stored one, and numbers are not padded with zeros.
    EXPECT_EQ(farvardin.showStringFormat(), "1396/1/1    9:5:3");
    EXPECT_EQ(farvardin.showStringFormat({ .showSeconds = false }), "1396/1/1    9:5");
    EXPECT_EQ(farvardin.showStringFormat({ .showClock = false }), "1396/1/1");
    EXPECT_EQ(farvardin.toString(), "1396/1/1   9:5:3");
    // DateShamsi prints the stored month as it is, so Farvardin reads 0 here but 1 in MyShamsi.
    EXPECT_EQ(DateShamsi(1396, 0, 1, 9, 5, 3).toString(), "[1396,0,1   9:5:3]");
    // A default record holds zeros, and its month 0 is shown as 1.
    EXPECT_EQ(MyShamsi().toString(), "0/1/0   0:0:0");
}
