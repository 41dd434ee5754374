/*
 * Shows a date in three text boxes and reads it back, in the Jalali or the Gregorian calendar.
 * setUp fixes the look and the box limits, then update writes the date or the placeholders and
 * wraps the boxes for number input. Reading starts from the texts alone: the year's size picks the
 * calendar, whatever the persian option was. Nothing else is stored, so a time of day in the given
 * date is not read back.
 */
#include "src/shell/popForm/PopFieldDate.h"

#include "src/persian/DateManager/DateShamsi.h"
#include "src/persian/FarsiInputCorrection.h"
#include "src/persian/TextPutter.h"
#include "src/persian/diagrams/calender/MyShamsi.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"
#include "platform/core/Number.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

    // Goes through an integer because std::to_string on a double would print 1402 as
    // "1402.000000".
    std::string number(double value) { return std::to_string(static_cast<long long>(value)); }

}

PopFieldDate::PopFieldDate(std::optional<std::string> tag, PopDateOptions options)
    : m_back(Obj::get<rt::MovieClip>("back_mc", this))
    , m_year(Obj::get<rt::TextField>("year_txt", this))
    , m_month(Obj::get<rt::TextField>("month_txt", this))
    , m_day(Obj::get<rt::TextField>("day_txt", this))
{
    stop();
    if (auto tagClip = Obj::get<rt::MovieClip>("tag_txt", this))
        m_tagField = Obj::get<rt::TextField>("tag_txt", tagClip.get());
    // Boxes absent from the artwork are created, so all three pointers can be used unchecked
    // later.
    for (auto* box : { &m_year, &m_month, &m_day }) {
        if (!*box) {
            *box = std::make_shared<rt::TextField>();
            addChild(*box);
        }
    }
    if (m_back)
        m_back->stop();
    // Without a tag the boxes stay unlimited and unwrapped until setUp is called.
    if (tag)
        setUp(std::move(*tag), options);
}

void PopFieldDate::setUp(std::string tag, PopDateOptions options)
{
    m_myTitle = std::move(tag);
    m_persian = options.persian;
    gotoAndStop(static_cast<int>(std::max(1u, options.directionFrame)));
    changeColor(options.colorFrame);
    // The limits also fit the placeholders "yyyy", "mm" and "dd".
    m_year->setMaxChars(4);
    m_month->setMaxChars(2);
    m_day->setMaxChars(2);
    // Typing in any box is reported as a Change of the whole date field.
    for (auto const& box : { m_year, m_month, m_day }) {
        m_subscriptions.add(box->addEventListener(
            rt::EventType::Change, [this](rt::Event&) { dispatchEvent(rt::Event(rt::EventType::Change)); }));
    }
    if (m_tagField) {
        m_tagField->setText("");
        TextPutter::OnButton(
            *m_tagField, m_myTitle, { .arabic = m_persian, .replaceWithBitmap = true, .useCash = false });
    }
    update(options.date);
}

void PopFieldDate::changeColor(unsigned frame)
{
    if (m_back)
        m_back->gotoAndStop(static_cast<int>(std::max(1u, frame)));
}

// Unlike a text field, which ignores null, a value that is not a date resets the boxes to the
// placeholders.
void PopFieldDate::update(rt::Value const& value)
{
    update(value.isDate() ? std::optional<rt::Date>(value.asDate()) : std::nullopt);
}

void PopFieldDate::update(std::optional<rt::Date> const& date)
{
    bool placeholders = !date || !date->isValid();
    if (placeholders) {
        m_year->setText("yyyy");
        m_month->setText("mm");
        m_day->setText("dd");
    } else if (m_persian) {
        // Both calendars count months from 0, so 1 is added for display and taken off again in
        // readDate.
        auto shamsi = MyShamsi::miladiToShamsi(*date);
        m_year->setText(number(shamsi.fullYear));
        m_month->setText(number(shamsi.month + 1));
        m_day->setText(number(shamsi.date));
    } else {
        auto fields = date->localFields();
        m_year->setText(number(fields.year));
        m_month->setText(number(fields.month + 1));
        m_day->setText(number(fields.day));
    }
    // Wrapped again on every update, since clearing at the first tap is wanted for placeholders
    // but would wipe a real date.
    wrapBoxes(placeholders);
}

void PopFieldDate::wrapBoxes(bool placeholders)
{
    for (auto const& box : { m_year, m_month, m_day })
        FarsiInputCorrection::setUp(box,
            { .softKeyFormat = "number",
                .convertArabic = m_persian,
                .correctingArabicNumbers = true,
                .clearAfterClicked = placeholders });
}

// Gives null, not undefined, when the boxes hold no readable date.
rt::Value PopFieldDate::data() const
{
    auto read = date();
    return read ? rt::Value(*read) : rt::Value::null();
}

std::optional<rt::Date> PopFieldDate::date() const
{
    return readDate(m_year->text(), m_month->text(), m_day->text());
}

// Takes "62", "1", "1" as 1362, a Jalali year, and converts it to a Gregorian date; "2024", "1",
// "1" is taken as Gregorian directly. The short-year step comes before the range test, which would
// otherwise refuse 62. Years such as 150 or 1700 fit neither calendar and give none.
std::optional<rt::Date> PopFieldDate::readDate(
    std::string const& yearText, std::string const& monthText, std::string const& dayText)
{
    // 1.
    if (yearText.empty() || monthText.empty() || dayText.empty())
        return std::nullopt;
    // 2.
    double year = rt::toNumber(yearText);
    double month = rt::toNumber(monthText);
    double day = rt::toNumber(dayText);
    // Placeholders left in the boxes are not numbers, so an untouched field ends here as no date.
    if (std::isnan(year) || std::isnan(month) || std::isnan(day))
        return std::nullopt;
    // 3. Two-digit Jalali years.
    if (year < 100)
        year += 1300;
    // 4.
    if (year < 1200 || year > 2100 || (year > 1500 && year < 1850))
        return std::nullopt;
    // 5.
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    // 6. The calendar follows the year.
    if (year < 1500)
        return DateShamsi::shamsiToMiladi(DateShamsi(year, month - 1, day));
    return rt::Date::fromLocal({ .year = year, .month = month - 1, .day = day });
}

}
