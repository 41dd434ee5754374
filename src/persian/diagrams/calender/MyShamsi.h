#pragma once

#include "src/persian/DateManager/ShamsiDateTime.h"

#include <string>

namespace app {

struct ShowStringOptions {
    bool showClock { true };
    bool showSeconds { true };
};

// A Jalali date and time of day, shown in the dialogs' date field.
class MyShamsi : public ShamsiDateTime {
public:
    MyShamsi(double fullYear = 0, double month = 0, double date = 0, double hours = 0, double minutes = 0,
        double seconds = 0, double milliseconds = 0);

    static MyShamsi miladiToShamsi(rt::Date const& date);
    static rt::Date shamsiToMiladi(MyShamsi const& shamsi);
    // The date's own local fields taken as Jalali ones.
    static rt::Date shamsiToMiladi(rt::Date const& date);

    // "1396/1/1    9:5:3": month from 1, no leading zeros.
    std::string showStringFormat(ShowStringOptions options = {}) const;
    // "1396/1/1   9:5:3".
    std::string toString() const;
};

} // namespace app
