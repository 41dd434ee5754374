/*
 * Pads numbers and converts between times and text without keeping any state. The clock and date
 * writers build on numToString, which pads to two digits by default.
 */
#include "src/toolkit/TimeToString.h"

#include "platform/core/Date.h"
#include "platform/core/Number.h"

#include <cmath>

namespace app {

std::string TimeToString::numToString(double value, unsigned width)
{
    return numToString(rt::numberToText(value), width);
}

// Never shortens: 7 becomes "07", while "123" stays as it is.
std::string TimeToString::numToString(std::string_view text, unsigned width)
{
    std::string padded(text);
    if (padded.size() < width)
        padded.insert(0, width - padded.size(), '0');
    return padded;
}

std::string TimeToString::timeInString(double seconds)
{
    // Rounding up before the split lets the carry reach the minutes: 59.5 gives "01:00", not
    // "00:60". 3661.2 becomes 3662 and gives "01:01:02".
    double const whole = std::ceil(seconds);
    double const hours = std::floor(whole / 3600);
    double const minutes = std::floor(std::fmod(whole, 3600) / 60);
    double const rest = std::fmod(whole, 60);
    std::string text;
    if (hours >= 1)
        text = numToString(hours) + ":";
    return text + numToString(minutes) + ":" + numToString(rest);
}

std::uint32_t TimeToString::stringToNumBased60(std::string_view text)
{
    std::uint32_t result = 0;
    while (true) {
        auto const colon = text.find(':');
        // Each further part shifts the sum by 60: "1:02:03" goes 1, 62, 3723. Without a colon
        // left, substr takes the whole rest and the loop ends.
        result = result * 60 + rt::toUint32(rt::toNumber(text.substr(0, colon)));
        if (colon == std::string_view::npos)
            return result;
        text.remove_prefix(colon + 1);
    }
}

std::string TimeToString::miliSecontToString(double milliseconds)
{
    // 12345 splits into 12 seconds and 345 milliseconds, giving "12:345".
    double const seconds = std::trunc(milliseconds / 1000);
    return rt::numberToText(seconds) + ":" + rt::numberToText(std::trunc(milliseconds - seconds * 1000));
}

std::string TimeToString::dateToString(rt::Date const& date, DateTextParts parts)
{
    std::string text;
    if (parts.showDate) {
        auto const fields = date.localFields();
        // The trailing space separates the date from the clock and is written even when no clock
        // follows.
        text += rt::numberToText(fields.year) + "/" + rt::numberToText(fields.month + 1) + "/"
            + rt::numberToText(fields.day) + " ";
    }
    if (parts.showClock) {
        auto const fields = date.localFields();
        text += numToString(fields.hours) + ":" + numToString(fields.minutes);
        if (parts.showSeconds)
            text += ":" + numToString(fields.seconds);
    }
    return text;
}

}
