/*
 * Runs one labelled text box of a dialog, as an editable input, a read-only text or a box that
 * steps through fixed values. setUp applies the look, sizes the box and puts the text in before it
 * hands over to the input wrapper or the read-only drawing. Afterwards text and changes go through
 * the one text field, whose Change event is repeated on the whole field. Taps and keyboard calls
 * check the enabled flag, the wrapper or the radio mode before they act.
 */
#include "src/shell/popForm/PopField.h"

#include "src/persian/FarsiInputCorrection.h"
#include "src/persian/PhoneNumberEditor.h"
#include "src/persian/TextPutter.h"
#include "src/persian/UnicodeStatic.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"
#include "platform/core/Trace.h"

#include <algorithm>

namespace app {

PopField::PopField()
    : m_back(Obj::get<rt::MovieClip>("back_mc", this))
    , m_txt(Obj::get<rt::TextField>("txt_txt", this))
{
    stop();
    if (auto tagClip = Obj::get<rt::MovieClip>("tag_txt", this))
        m_tagField = Obj::get<rt::TextField>("tag_txt", tagClip.get());
    if (m_back)
        m_back->stop();
    // From here on the value's field is never null, so the other methods use it unchecked; the
    // background and the label stay optional.
    if (!m_txt) {
        m_txt = std::make_shared<rt::TextField>();
        addChild(m_txt);
    }
}

PopField::~PopField() = default;

void PopField::setUp(std::string tag, std::string defaultText, PopFieldSetUp options)
{
    // 1.
    m_cycleValues = options.cycleValues;
    // Growth to fit the text happens in showReadOnly alone, so an editable field needs at least
    // one line.
    if (options.editable && options.lines == 0) {
        rt::trace("PopField: a field that grows with its text cannot be editable; it gets one line.");
        options.lines = 1;
    }
    m_radioMode = options.radioMode;
    m_masked = options.masked;
    // 2.
    gotoAndStop(static_cast<int>(std::max(1u, options.directionFrame)));
    m_tag = std::move(tag);
    changeColor(options.colorFrame);
    // 3.
    placeLabel();
    // 4.
    m_subscriptions.add(m_txt->addEventListener(
        rt::EventType::Change, [this](rt::Event&) { dispatchEvent(rt::Event(rt::EventType::Change)); }));
    m_txt->setMaxChars(options.maxCharacters);
    m_txt->setBorderColor(borderColor);
    m_txt->setDisplayAsPassword(m_masked);
    m_txt->setSelectable(options.editable);
    m_txt->setMouseEnabled(options.editable);
    m_txt->setType(options.editable ? rt::TextFieldType::Input : rt::TextFieldType::Dynamic);
    // 5.
    if (options.lines > 1) {
        // The room for several lines is measured with sample text: 3 lines give "W\rW\rW", and its
        // height plus 10 becomes the field's height. The background then grows by the difference
        // from the old height.
        double before = m_txt->fieldHeight();
        m_txt->setMultiline(true);
        m_txt->setWordWrap(true);
        std::string sample = "W";
        for (unsigned line = 1; line < options.lines; ++line)
            sample += "\rW";
        m_txt->setText(sample);
        m_txt->setFieldHeight(m_txt->textHeight() + 10);
        growBackground(m_txt->fieldHeight() - before);
        // The sample has to be gone before the default text goes in and the input is wrapped.
        m_txt->setText("");
    } else {
        m_txt->setMultiline(false);
        m_txt->setWordWrap(false);
    }
    // 6.
    m_txt->setText(defaultText);
    // 7.
    if (options.editable)
        wrapEditable(options, options.keyboard);
    else
        showReadOnly(options);
    // 8.
    if (m_radioMode) {
        // In radio mode a tap steps the value, so the listener that would open the keyboard is
        // dropped first. This must come after wrapEditable, which installs it.
        m_focusTap = {};
        setMouseChildren(false);
        setButtonMode(true);
        m_subscriptions.add(
            addEventListener(rt::EventType::Click, [this](rt::Event&) { switchRadioButton(); }));
    }
}

void PopField::placeLabel()
{
    if (!m_tagField)
        return;
    m_tagField->setText("");
    TextPutter::OnButton(*m_tagField, m_tag, { .arabic = true, .replaceWithBitmap = false, .useCash = true });
}

// Moves the background down by half of what it gains: 40 more in height shifts y by 20. For a clip
// drawn around its centre this keeps the top edge in place.
void PopField::growBackground(double extra)
{
    if (!m_back || extra == 0)
        return;
    double height = m_back->height();
    m_back->setHeight(height + extra);
    m_back->setY(m_back->y() + extra / 2);
}

void PopField::wrapEditable(PopFieldSetUp const& options, std::string const& keyboard)
{
    // A password is never shaped: its display copy and overlay take it as typed.
    m_input = FarsiInputCorrection::setUp(m_txt,
        { .softKeyFormat = keyboard,
            .convertArabic = !m_masked,
            .correctingArabicNumbers = true,
            .clearAfterClicked = options.clearOnFirstFocus,
            .justShowNativeText = false,
            .editableNative = true,
            .controllStageChangesTo = true,
            .ReturnLable = options.returnLabel,
            .onDoneFunction = options.onTyped });
    listenForFocusTap();
}

// Lets a tap on the label or background focus the input too. Taps on the text field or its display
// copy are left out, so they don't ask for focus a second time here.
void PopField::listenForFocusTap()
{
    m_focusTap = addEventListener(rt::EventType::Click, [this](rt::Event& event) {
        if (!m_enabled || !m_input || event.target() == m_txt.get())
            return;
        auto* copy = m_input->displayCopy();
        if (copy && event.target() == copy)
            return;
        m_input->focuseOnStageText();
    });
}

// A fixed-size read-only field hides its background, while a growing one shows it and stretches
// it. The text is set before the height is measured, because wrapping decides the height: from 40,
// a text 90 high gives a field of 100 and 60 more background.
void PopField::showReadOnly(PopFieldSetUp const& options)
{
    bool grows = options.lines == 0;
    if (m_back)
        m_back->setVisible(grows);
    if (grows) {
        m_txt->setMultiline(true);
        m_txt->setWordWrap(true);
    }
    std::string text = m_txt->text();
    if (options.persian && !m_masked)
        UnicodeStatic::fastUnicodeOnLines(*m_txt, text);
    else
        m_txt->setText(text);
    if (grows) {
        double before = m_txt->fieldHeight();
        m_txt->setFieldHeight(m_txt->textHeight() + 10);
        growBackground(m_txt->fieldHeight() - before);
    }
}

std::string PopField::text() const { return m_txt->text(); }

// Setting the text from code is announced here by hand. The Change event goes to the inner field,
// and the listener from setUp repeats it on this one.
void PopField::setText(std::string_view value)
{
    m_txt->setText(value);
    m_txt->dispatchEvent(rt::Event(rt::EventType::Change));
}

// With phoneControl on, the cleaned number is returned; the cleaner's answer "false" means it
// found none, and the typed text is returned unchanged.
rt::Value PopField::data() const
{
    std::string typed = text();
    if (!phoneControl)
        return rt::Value(typed);
    std::string cleaned = PhoneNumberEditor::clearPhoneNumber(typed);
    return rt::Value(cleaned == "false" ? typed : cleaned);
}

// Null and undefined leave the present text alone; an empty text does clear it.
void PopField::update(rt::Value const& value)
{
    if (!value.isNullish())
        setText(value.toText());
}

void PopField::changeColor(unsigned frame)
{
    if (m_back)
        m_back->gotoAndStop(static_cast<int>(std::max(1u, frame)));
}

// Two switches are needed: mouseChildren shuts off the parts inside, while the flag stops the
// click listeners on the field itself, which can still be hit.
void PopField::setEnabled(bool value)
{
    setMouseChildren(value);
    m_enabled = value;
}

// Does nothing for read-only fields, which have no wrapper, or in radio mode.
void PopField::activateKeyBoard()
{
    if (m_input && m_txt->mouseEnabled() && !m_radioMode)
        m_input->focuseOnStageText();
}

// With values A, B, C, a tap on A gives B and a tap on C wraps to A, both returning true. A text
// outside the list becomes A but returns false. The search stops at the first match, so values
// must differ: in A, B, A, C the last is never reached.
bool PopField::switchRadioButton()
{
    if (!m_enabled || !m_cycleValues || m_cycleValues->empty())
        return false;
    auto const& values = *m_cycleValues;
    auto current = std::find(values.begin(), values.end(), text());
    if (current == values.end()) {
        setText(values.front());
        return false;
    }
    ++current;
    setText(current == values.end() ? values.front() : *current);
    return true;
}

}
