#pragma once

#include <string>

namespace rt {

// An instant in milliseconds since 1970-01-01 00:00 UTC (NaN when invalid), with the
// script runtime's field rules. Local fields follow the TZ of the process at that instant.
class Date {
public:
    struct Fields {
        double year { 1970 };
        double month { 0 }; // 0 = January
        double day { 1 };
        double hours { 0 };
        double minutes { 0 };
        double seconds { 0 };
        double milliseconds { 0 };
    };

    Date(); // invalid
    explicit Date(double timeMs);

    // Out-of-range fields carry over (month 12 is January of the next year, day 0 the last
    // day of the previous month). Local times skipped by a clock change read as the time
    // after it; repeated ones as their first occurrence.
    static Date fromLocal(Fields const& fields);
    static Date fromUtc(Fields const& fields);

    double time() const { return m_time; }
    bool isValid() const;
    void setTime(double timeMs);

    Fields localFields() const;
    Fields utcFields() const;
    double fullYear() const { return localFields().year; }
    double month() const { return localFields().month; }
    double date() const { return localFields().day; }
    double day() const; // weekday, 0 = Sunday
    double hours() const { return localFields().hours; }
    double minutes() const { return localFields().minutes; }
    double seconds() const { return localFields().seconds; }
    double milliseconds() const { return localFields().milliseconds; }
    double utcFullYear() const { return utcFields().year; }
    double utcMonth() const { return utcFields().month; }
    double utcDate() const { return utcFields().day; }
    double utcDay() const;
    double utcHours() const { return utcFields().hours; }
    double utcMinutes() const { return utcFields().minutes; }
    double utcSeconds() const { return utcFields().seconds; }

    // Minutes to add to local time to get UTC (-210 in Tehran in winter).
    double timezoneOffset() const;
    // Milliseconds local time is ahead of UTC at the given instant, per the process TZ.
    static double localOffsetAt(double timeMs);

    // "Sun Mar 5 09:07:02 GMT+0330 2017"; "Invalid Date" when invalid.
    std::string toString() const;

    friend bool operator==(Date const& a, Date const& b);

private:
    double m_time;
};

}
