/*
 * Adds conversions to and from rt::Date and a text form to ShamsiDateTime, which does the date
 * work.
 */
#include "src/persian/DateManager/DateShamsi.h"

#include "platform/core/Number.h"

namespace app {

namespace {

    std::string text(double value) { return rt::numberToText(value); }

} // namespace

DateShamsi::DateShamsi(double fullYear, double month, double date, double hours, double minutes,
    double seconds, double milliseconds)
    : ShamsiDateTime { fullYear, month, date, hours, minutes, seconds, milliseconds }
{
}

DateShamsi DateShamsi::miladiToShamsi(rt::Date const& date)
{
    DateShamsi shamsi;
    // fromDate() returns the base type, so the base part is assigned; DateShamsi has no fields of
    // its own.
    static_cast<ShamsiDateTime&>(shamsi) = fromDate(date);
    return shamsi;
}

rt::Date DateShamsi::shamsiToMiladi(DateShamsi const& shamsi) { return shamsi.toDate(); }

std::string DateShamsi::toString() const
{
    // Milliseconds are left out.
    return "[" + text(fullYear) + "," + text(month) + "," + text(date) + "   " + text(hours) + ":"
        + text(minutes) + ":" + text(seconds) + "]";
}

} // namespace app
