/*
 * Shows a time of day in two text boxes and reads it back as a moment of the current day. setUp
 * writes the hours and minutes, or placeholders when there is no valid time, and then wraps both
 * boxes for number input. The date part of the given time is dropped: data() takes the day from
 * the app's clock when it is called.
 */
#include "src/shell/popForm/PopFieldTime.h"

#include "src/host/AppContext.h"
#include "src/persian/FarsiInputCorrection.h"
#include "src/persian/TextPutter.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventLoop.h"
#include "platform/core/Number.h"

#include <algorithm>
#include <cmath>

namespace app {

PopFieldTime::PopFieldTime(std::string tag, PopTimeOptions options)
    : m_back(Obj::get<rt::MovieClip>("back_mc", this))
    , m_hours(Obj::get<rt::TextField>("houre_txt", this))
    , m_minutes(Obj::get<rt::TextField>("minutes_txt", this))
{
    stop();
    if (auto tagClip = Obj::get<rt::MovieClip>("tag_txt", this))
        m_tagField = Obj::get<rt::TextField>("tag_txt", tagClip.get());
    // A box missing from the artwork is created, so setUp and date() need no null checks.
    for (auto* box : { &m_hours, &m_minutes }) {
        if (!*box) {
            *box = std::make_shared<rt::TextField>();
            addChild(*box);
        }
    }
    // An empty tag skips the set-up, leaving the boxes unwrapped until setUp is called.
    if (!tag.empty())
        setUp(std::move(tag), options);
}

void PopFieldTime::setUp(std::string tag, PopTimeOptions options)
{
    m_myTitle = std::move(tag);
    // 1.
    gotoAndStop(static_cast<int>(std::max(1u, options.directionFrame)));
    changeColor(options.colorFrame);
    if (m_tagField) {
        m_tagField->setText("");
        TextPutter::OnButton(*m_tagField, m_myTitle, { .arabic = options.persian, .useCash = false });
    }
    // 2.
    bool placeholders = !options.time || !options.time->isValid();
    // The text goes in before the wrapping below, which is told whether the first tap should clear
    // it.
    if (placeholders) {
        m_hours->setText("hh");
        m_minutes->setText("mm");
    } else {
        // No leading zeros are added: five past nine shows as "9" and "5".
        m_hours->setText(std::to_string(static_cast<int>(options.time->hours())));
        m_minutes->setText(std::to_string(static_cast<int>(options.time->minutes())));
    }
    // 3.
    for (auto const& box : { m_hours, m_minutes })
        FarsiInputCorrection::setUp(box,
            { .softKeyFormat = "number",
                .convertArabic = options.persian,
                .correctingArabicNumbers = true,
                .clearAfterClicked = placeholders });
}

void PopFieldTime::changeColor(unsigned frame)
{
    if (m_back)
        m_back->gotoAndStop(static_cast<int>(std::max(1u, frame)));
}

// An unreadable time becomes null, so callers can tell it from midnight, which is a real date
// value.
rt::Value PopFieldTime::data() const
{
    auto read = date();
    return read ? rt::Value(*read) : rt::Value::null();
}

// The same texts give a different date tomorrow, because the day is looked up on each call.
std::optional<rt::Date> PopFieldTime::date() const
{
    return readTime(m_hours->text(), m_minutes->text(), rt::Date(AppContext::current().loop().wallClock()));
}

// The current moment is passed in, so the result depends on the arguments and the local time zone
// alone. An empty box, a text that is not a number or a value out of range gives none.
std::optional<rt::Date> PopFieldTime::readTime(
    std::string const& hoursText, std::string const& minutesText, rt::Date now)
{
    if (hoursText.empty() || minutesText.empty())
        return std::nullopt;
    double hours = rt::toNumber(hoursText);
    double minutes = rt::toNumber(minutesText);
    if (std::isnan(hours) || std::isnan(minutes))
        return std::nullopt;
    // Both ends count: 24 and 60 carry over.
    if (hours < 0 || hours > 24 || minutes < 0 || minutes > 60)
        return std::nullopt;
    auto today = now.localFields();
    // "23" and "60" become midnight at the start of the next day, so the result can fall one day
    // after now.
    return rt::Date::fromLocal(
        { .year = today.year, .month = today.month, .day = today.day, .hours = hours, .minutes = minutes });
}

}
