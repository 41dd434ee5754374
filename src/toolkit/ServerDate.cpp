/*
 * Converts dates to text and back by splitting a string at its separators and filling
 * rt::Date::Fields, which are then read as local time, or as UTC when the string has an offset.
 * dateToServerDate2 and serverDateToDate2 tie the text to an instant through that offset; the
 * older forms carry none, so their meaning depends on the local time zone. Months count from 0 in
 * the fields and from 1 in the text, so readers subtract one and writers add one.
 */
#include "src/toolkit/ServerDate.h"

#include "src/toolkit/TimeToString.h"
#include "src/toolkit/support/TextSplit.h"

#include "platform/core/Number.h"
#include "platform/core/Trace.h"

#include <cmath>
#include <vector>

namespace app {

namespace {

    // Gives an empty view past the end, so a text with too few parts never causes an out-of-range
    // index.
    std::string_view pieceOr(std::vector<std::string_view> const& pieces, std::size_t index)
    {
        return index < pieces.size() ? pieces[index] : std::string_view {};
    }

    // Each number of a service date string is an unsigned whole number; anything else is 0.
    double wholeNumber(std::string_view text) { return rt::toUint32(rt::toNumber(text)); }

    // The date part "y-m-d" or "y/m/d" of the older forms.
    rt::Date::Fields dateFields(std::string_view text)
    {
        // One slash anywhere selects '/'; "2017/3/5" and "2017-3-5" both give year 2017, month 2
        // and day 5.
        char const separator = text.find('/') != std::string_view::npos ? '/' : '-';
        auto const parts = splitAt(text, separator);
        rt::Date::Fields fields;
        fields.year = rt::toNumber(pieceOr(parts, 0));
        fields.month = rt::toNumber(pieceOr(parts, 1)) - 1;
        fields.day = rt::toNumber(pieceOr(parts, 2));
        return fields;
    }

    // Sets the three clock fields and leaves the date fields alone, so it can run after them on
    // the same object.
    void setClock(rt::Date::Fields& fields, std::string_view text)
    {
        auto const parts = splitAt(text, ':');
        fields.hours = rt::toNumber(pieceOr(parts, 0));
        fields.minutes = rt::toNumber(pieceOr(parts, 1));
        fields.seconds = rt::toNumber(pieceOr(parts, 2));
    }

    bool isMissing(std::optional<std::string_view> const& text) { return !text || text->empty(); }

}

std::string ServerDate::dateToServerDate2(std::optional<rt::Date> const& date)
{
    if (!date)
        return {};
    auto const local = date->localFields();
    // The offset comes in milliseconds: 12600000 becomes 210 minutes, written as "+03:30" from 210
    // / 60 = 3 and remainder 30. The digits use the absolute value because the sign is written
    // apart; an offset of zero takes the '-'.
    double const offsetMinutes = std::round(rt::Date::localOffsetAt(date->time()) / 60000);
    double const absoluteMinutes = std::fabs(offsetMinutes);
    return rt::numberToText(local.year) + "-" + rt::numberToText(local.month + 1) + "-"
        + rt::numberToText(local.day) + "T" + TimeToString::numToString(local.hours) + ":"
        + TimeToString::numToString(local.minutes) + ":" + TimeToString::numToString(local.seconds)
        + (offsetMinutes > 0 ? "+" : "-") + TimeToString::numToString(std::floor(absoluteMinutes / 60)) + ":"
        + TimeToString::numToString(std::fmod(absoluteMinutes, 60));
}

std::optional<rt::Date> ServerDate::serverDateToDate2(std::string_view text)
{
    auto const halves = splitAt(text, 'T');
    auto const clock = splitAt(pieceOr(halves, 1), ':');
    // This check must stay ahead of the direct indexing of halves and clock below.
    if (halves.size() < 2 || clock.size() < 3) {
        rt::trace("Date format is not parsable : " + std::string(text));
        return std::nullopt;
    }
    auto const day = splitAt(halves[0], '-');
    rt::Date::Fields fields;
    fields.year = wholeNumber(pieceOr(day, 0));
    fields.month = wholeNumber(pieceOr(day, 1)) - 1;
    fields.day = wholeNumber(pieceOr(day, 2));
    fields.hours = wholeNumber(clock[0]);
    fields.minutes = wholeNumber(clock[1]);

    std::string_view const third = clock[2];
    // The clock was split at ':', so for "09:07:02+03:30" the third piece is "02+03" and the
    // offset's minutes are the fourth piece, "30".
    auto const plus = third.find('+');
    auto const minus = third.find('-');
    auto const signAt = plus != std::string_view::npos ? plus : minus;
    if (signAt == std::string_view::npos) {
        fields.seconds = wholeNumber(third);
        return rt::Date::fromLocal(fields);
    }
    fields.seconds = wholeNumber(third.substr(0, signAt));
    double const offsetMinutes = wholeNumber(third.substr(signAt + 1)) * 60 + wholeNumber(pieceOr(clock, 3));
    double const sign = plus != std::string_view::npos ? 1 : -1;
    auto const asUtc = rt::Date::fromUtc(fields);
    // The offset is taken off to reach UTC: 09:07:02 at +03:30 is 210 minutes ahead and becomes
    // 05:37:02. A '-' offset is added instead.
    return rt::Date(asUtc.time() - sign * offsetMinutes * 60000);
}

std::string ServerDate::dateToServerDate(std::optional<rt::Date> const& date)
{
    if (!date)
        return {};
    auto const local = date->localFields();
    // Hours 0 and 12 both show as 12 and hour 21 shows as 9; the AM or PM mark tells them apart.
    double const hour12 = std::fmod(local.hours, 12) == 0 ? 12 : std::fmod(local.hours, 12);
    return rt::numberToText(local.month + 1) + "/" + rt::numberToText(local.day) + "/"
        + rt::numberToText(local.year) + " " + rt::numberToText(hour12) + ":"
        + rt::numberToText(local.minutes) + ":" + rt::numberToText(local.seconds) + " "
        + (local.hours < 12 ? "AM" : "PM");
}

rt::Date ServerDate::serverDateToDate(std::optional<std::string_view> text, rt::Date const& now)
{
    if (isMissing(text))
        return now;
    auto const parts = splitAt(*text, ' ');
    auto const day = splitAt(pieceOr(parts, 0), '/');
    rt::Date::Fields fields;
    fields.month = rt::toNumber(pieceOr(day, 0)) - 1;
    fields.day = rt::toNumber(pieceOr(day, 1));
    fields.year = rt::toNumber(pieceOr(day, 2));
    setClock(fields, pieceOr(parts, 1));
    // 12 drops to 0 before PM adds its 12 hours: 12 PM ends at 12, 12 AM at 0 and 9 PM at 21.
    if (fields.hours == 12)
        fields.hours = 0;
    if (pieceOr(parts, 2) == "PM" && fields.hours < 12)
        fields.hours += 12;
    return rt::Date::fromLocal(fields);
}

rt::Date ServerDate::serverDateToDate3(std::optional<std::string_view> text, rt::Date const& now)
{
    if (isMissing(text))
        return now;
    return rt::Date::fromLocal(dateFields(*text));
}

rt::Date ServerDate::serverDateToDate4(std::optional<std::string_view> text, rt::Date const& now)
{
    if (isMissing(text))
        return now;
    auto const parts = splitAt(*text, ' ');
    auto fields = dateFields(pieceOr(parts, 0));
    // The hour is taken as written, on a 24-hour clock, with no AM or PM part.
    setClock(fields, pieceOr(parts, 1));
    return rt::Date::fromLocal(fields);
}

std::optional<rt::Date> ServerDate::copyDate(std::optional<rt::Date> const& date)
{
    if (!date)
        return std::nullopt;
    return rt::Date::fromLocal(date->localFields());
}

}
