#pragma once

#include "src/persian/DateManager/ShamsiDateTime.h"

#include <string>

namespace app {

// A Jalali date and time of day that the dialogs' date field turns back into a
// date.
class DateShamsi : public ShamsiDateTime {
public:
    DateShamsi(double fullYear = 0, double month = 0, double date = 0, double hours = 0, double minutes = 0,
        double seconds = 0, double milliseconds = 0);

    static DateShamsi miladiToShamsi(rt::Date const& date);
    static rt::Date shamsiToMiladi(DateShamsi const& shamsi);

    // "[1396,0,1   9:5:3]": the month as stored, from 0.
    std::string toString() const;
};

} // namespace app
