/*
 * Connects a text field to the native input and passes its text on as events. A change of the
 * field arrives in changed, which reports the text as it stands or, in price mode, reports bare
 * digits and then rewrites the field with grouped ones. Changes made by code go through reset or
 * setValueTextByeCod_fun, which report the text themselves.
 */
#include "src/screens/media/TextBox.h"

#include "src/persian/FarsiInputCorrection.h"
#include "src/persian/SplitNumberRange.h"
#include "src/screens/eventMovie/ThumbnailEvent.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"
#include "platform/display/TextField.h"

#include <algorithm>

namespace app {

std::shared_ptr<TextBox> TextBox::create(rt::DisplayObjectContainer& target, TextBoxOptions options)
{
    auto field = Obj::get<rt::TextField>(fieldName, &target);
    if (!field)
        return nullptr;
    auto box = std::make_shared<TextBox>(Made {}, field, options);
    // Heard before the input binding's own listener, so the binding shows what the box left.
    box->m_change = field->addEventListener(rt::EventType::Change, box.get(), &TextBox::changed);
    FarsiInputCorrection::clear(*field);
    field->setText(options.value);
    box->bind(options);
    return box;
}

TextBox::TextBox(Made, std::shared_ptr<rt::TextField> field, TextBoxOptions options)
    : m_field(std::move(field))
    , m_priceMode(options.priceMode)
{
}

void TextBox::bind(TextBoxOptions const& options)
{
    FarsiInputCorrection::setUp(m_field,
        { .softKeyFormat = options.softKeyFormat,
            .convertArabic = options.convertArabic,
            .correctingArabicNumbers = options.correctingArabicNumbers,
            .clearAfterClicked = options.clearAfterClicked });
}

void TextBox::reset()
{
    m_field->setText("");
    report("");
}

void TextBox::setValueTextByeCod_fun(std::string const& value)
{
    FarsiInputCorrection::clear(*m_field);
    m_field->setText(value);
    // Binding with default options drops the ones given at creation, such as the keyboard format
    // or the hint behaviour, while m_priceMode stays as it was.
    bind({});
    report(value);
}

std::string TextBox::priceText(std::string const& typed)
{
    std::string text = typed;
    std::erase(text, ',');
    bool digitsOnly = !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
    // Text that is empty or holds anything but digits comes back with just its commas removed:
    // "12a,5" gives "12a5".
    if (!digitsOnly)
        return text;
    auto first = text.find_first_not_of('0');
    auto significant = first == std::string::npos ? std::string("0") : text.substr(first);
    // Strings of equal length compare in numeric order, so no conversion can overflow:
    // "2147483648" has ten digits and sorts above the limit, giving 2147483647. Leading zeros are
    // left out of this comparison but kept in the returned text.
    if (significant.size() > 10 || (significant.size() == 10 && significant > "2147483647"))
        return std::to_string(largestPrice);
    return text;
}

void TextBox::changed(rt::Event&)
{
    if (!m_priceMode) {
        report(m_field->text());
        return;
    }
    // The digits are taken before the report, so listeners get "1250000" rather than the grouped
    // form, and whatever they put in the field is overwritten below.
    auto digits = priceText(m_field->text());
    report(digits);
    m_field->setText(SplitNumberRange::split(rt::Value(digits), 3, ",", SplitNumberRange::RIGHT));
}

void TextBox::report(std::string const& text)
{
    ThumbnailEvent event(ThumbnailEvent::THUMB_CLICKED, rt::Value(text));
    dispatchEvent(event);
}

}
