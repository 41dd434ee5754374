#include "src/persian/Shamsi.h"

#include <algorithm>

namespace app {

namespace {

    constexpr int gregorianMonthLengths[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    constexpr int jalaliMonthLengths[12] = { 31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29 };

    bool isGregorianLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

    // The months before a month, kept within the year's table whatever month was given.
    int monthsBefore(int month) { return std::clamp(month - 1, 0, 12); }

}

std::array<int, 3> Shamsi::MiladiToShamsi(int gregorianYear, int gregorianMonth, int gregorianDay)
{
    // 1. Offsets from Gregorian 1600-01-01.
    long long y = gregorianYear - 1600LL;
    int m = monthsBefore(gregorianMonth);
    int d = gregorianDay - 1;

    // 2.-3. Days since that epoch.
    long long g = 365 * y + (y + 3) / 4 - (y + 99) / 100 + (y + 399) / 400;
    for (int month = 0; month < m; ++month)
        g += gregorianMonthLengths[month];
    if (m > 1 && isGregorianLeapYear(gregorianYear))
        ++g;
    g += d;

    // 4.-6. Jalali 979-01-01 lies 79 days later; 33-year cycles of 12053 days, 4-year runs of 1461.
    long long j = g - 79;
    long long cycles = j / 12053;
    j %= 12053;
    long long year = 979 + 33 * cycles + 4 * (j / 1461);
    j %= 1461;
    if (j >= 366) {
        year += (j - 1) / 365;
        j = (j - 1) % 365;
    }

    // 7. Months of the Jalali year; the twelfth takes whatever remains.
    int month = 0;
    while (month < 11 && j >= jalaliMonthLengths[month])
        j -= jalaliMonthLengths[month++];
    return { static_cast<int>(year), month + 1, static_cast<int>(j + 1) };
}

std::array<int, 3> Shamsi::ShamsiToMiladi(int jalaliYear, int jalaliMonth, int jalaliDay)
{
    // 1.-2. Days since Jalali 979-01-01.
    long long y = jalaliYear - 979LL;
    int m = monthsBefore(jalaliMonth);
    int d = jalaliDay - 1;
    long long j = 365 * y + 8 * (y / 33) + ((y % 33) + 3) / 4;
    for (int month = 0; month < m; ++month)
        j += jalaliMonthLengths[month];
    j += d;

    // 3.-7. Days since Gregorian 1600-01-01, through 400-, 100- and 4-year runs.
    long long g = j + 79;
    long long year = 1600 + 400 * (g / 146097);
    g %= 146097;
    bool leap = true;
    if (g >= 36525) {
        --g;
        year += 100 * (g / 36524);
        g %= 36524;
        if (g >= 365)
            ++g;
        else
            leap = false;
    }
    year += 4 * (g / 1461);
    g %= 1461;
    if (g >= 366) {
        leap = false;
        --g;
        year += g / 365;
        g %= 365;
    }

    // 8. Months of the Gregorian year.
    int month = 0;
    while (month < 11) {
        long long length = gregorianMonthLengths[month] + (month == 1 && leap ? 1 : 0);
        if (g < length)
            break;
        g -= length;
        ++month;
    }
    return { static_cast<int>(year), month + 1, static_cast<int>(g + 1) };
}

}
