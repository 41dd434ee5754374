#pragma once

#include <array>

namespace app {

// Converts calendar dates between the Gregorian and the Jalali calendars with the arithmetic
// 33-year-cycle rule. Months count from 1; days past the end of a month roll into the next.
class Shamsi {
public:
    static std::array<int, 3> MiladiToShamsi(int year, int month, int day);
    static std::array<int, 3> ShamsiToMiladi(int year, int month, int day);
};

}
