/*
 * Ties a text box to the value stored under the clip's own name. On placement the stored value
 * becomes text, fills the box and is written back; later reports of the box take the same path
 * through write. valueOf decides whether text, a number or null is stored.
 */
#include "src/screens/support/TextFieldKind.h"

#include "src/screens/eventMovie/ThumbnailEvent.h"
#include "src/screens/media/TextBox.h"
#include "src/toolkit/Obj.h"

#include "platform/core/Number.h"
#include "platform/core/Trace.h"
#include "platform/display/TextField.h"

namespace app {

TextFieldKind::TextFieldKind(TextKindOptions options)
    : m_options(std::move(options))
{
}

TextFieldKind::~TextFieldKind() = default;

void TextFieldKind::placed()
{
    // 1.
    std::string const text = initialText();
    // 2.
    if (m_options.hidden) {
        if (auto field = Obj::get<rt::TextField>(TextBox::fieldName, this))
            field->setDisplayAsPassword(true);
    }
    m_box = TextBox::create(*this,
        { .value = text,
            .softKeyFormat = m_options.keyboard,
            .priceMode = m_options.price,
            .convertArabic = !m_options.price });
    if (!m_box) {
        rt::trace("Form field", name(), "has no text field", TextBox::fieldName);
        return;
    }
    // The reported text arrives in the event's url field.
    m_reports = m_box->addEventListener(ThumbnailEvent::THUMB_CLICKED, [this](rt::Event& event) {
        if (auto const* report = dynamic_cast<ThumbnailEvent const*>(&event))
            write(report->url().toText());
    });
    // 3.
    write(text);
}

std::string TextFieldKind::initialText() const
{
    rt::Value const stored = getObj(name());
    if (stored.isNullish())
        return {};
    std::string text = stored.toText();
    // Only the exact text "0" is blanked. In a Number field the write at placement then stores
    // null in its place.
    if (m_options.zeroShowsEmpty && text == "0")
        return {};
    return text;
}

rt::Value TextFieldKind::valueOf(std::string const& text) const
{
    if (m_options.written == TextKindOptions::Written::Text)
        return text;
    // An emptied number field stores null, not a number; "12" is stored as 12.
    if (text.empty())
        return rt::Value::null();
    return rt::toNumber(text);
}

void TextFieldKind::write(std::string const& text)
{
    error(setObj(name(), valueOf(text), m_options.checkType));
}

void TextFieldKind::resetBox()
{
    if (m_box)
        m_box->reset();
}

}
