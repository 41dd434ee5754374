/*
 * Converts between platform dates and Jalali fields using the conversions of ShamsiDateTime, and
 * prints the fields as text. The month field counts from zero, so both printing methods add one.
 */
#include "src/persian/diagrams/calender/MyShamsi.h"

#include "platform/core/Number.h"

namespace app {

namespace {

    std::string text(double value) { return rt::numberToText(value); }

} // namespace

MyShamsi::MyShamsi(double fullYear, double month, double date, double hours, double minutes, double seconds,
    double milliseconds)
    : ShamsiDateTime { fullYear, month, date, hours, minutes, seconds, milliseconds }
{
}

MyShamsi MyShamsi::miladiToShamsi(rt::Date const& date)
{
    ShamsiDateTime fields = fromDate(date);
    MyShamsi shamsi;
    // fromDate returns the base type, so its fields are copied into the base part of a new object.
    static_cast<ShamsiDateTime&>(shamsi) = fields;
    return shamsi;
}

rt::Date MyShamsi::shamsiToMiladi(MyShamsi const& shamsi) { return shamsi.toDate(); }

rt::Date MyShamsi::shamsiToMiladi(rt::Date const& date)
{
    // No calendar conversion is made on the way in: local fields 1396, 0 and 1 mean the first day
    // of Jalali year 1396.
    rt::Date::Fields local = date.localFields();
    return MyShamsi(
        local.year, local.month, local.day, local.hours, local.minutes, local.seconds, local.milliseconds)
        .toDate();
}

std::string MyShamsi::showStringFormat(ShowStringOptions options) const
{
    std::string shown = text(fullYear) + "/" + text(month + 1) + "/" + text(date);
    // Without the clock the seconds option has no effect.
    if (!options.showClock)
        return shown;
    shown += "    " + text(hours) + ":" + text(minutes);
    if (options.showSeconds)
        shown += ":" + text(seconds);
    return shown;
}

std::string MyShamsi::toString() const
{
    return text(fullYear) + "/" + text(month + 1) + "/" + text(date) + "   " + text(hours) + ":"
        + text(minutes) + ":" + text(seconds);
}

} // namespace app
