#pragma once

#include "platform/core/Date.h"

namespace app {

// The fields shared by the two Jalali date records, and their conversion from
// and to the platform's local dates. `month` counts from 0 (Farvardin), `date`
// from 1.
struct ShamsiDateTime {
    double fullYear { 0 };
    double month { 0 };
    double date { 0 };
    double hours { 0 };
    double minutes { 0 };
    double seconds { 0 };
    double milliseconds { 0 };

    // A sort key with 32 days to a month and 13 months to a year, not a count of
    // milliseconds.
    double shamsiTime() const;

    // The Jalali day of the date's local calendar day, with its local time of
    // day; all fields are not-a-number for an invalid date.
    static ShamsiDateTime fromDate(rt::Date const& date);
    // The local date and time of the Jalali day; out-of-range times roll over.
    // Invalid when a calendar field is not a number or too large for the calendar
    // arithmetic.
    rt::Date toDate() const;
};

} // namespace app
