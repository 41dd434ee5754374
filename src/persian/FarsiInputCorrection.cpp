/*
 * Lets an artwork text field be edited through the device's native text overlay while the field
 * itself stays on the display tree, invisible, as the holder of the text. Attaching samples the
 * field's format, builds a display copy and an overlay, and subscribes to both. A tap moves the
 * field's text into the overlay; losing focus, or another field opening, normalises the typed
 * text, writes it back and raises Change, which refills the copy. Native-only wrappers skip the
 * copy and keep the overlay open. Listeners hold weak references, so the shared list of live
 * wrappers is what keeps a wrapper alive until it unloads.
 */
#include "src/persian/FarsiInputCorrection.h"

#include "src/host/AppContext.h"
#include "src/persian/StringFunctions.h"
#include "src/persian/UnicodeStatic.h"
#include "src/persian/support/BidiResolution.h"
#include "src/toolkit/DevicePrefrence.h"
#include "src/toolkit/Obj.h"

#include "platform/core/Event.h"
#include "platform/core/EventLoop.h"
#include "platform/core/EventType.h"
#include "platform/core/Utf8.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

#include <algorithm>
#include <vector>

namespace app {

// Read once, in the constructor, so switching it later leaves existing wrappers as they are;
// detectArabic is read again at each refresh of a display copy.
bool FarsiInputCorrection::preventConvertor = false;
bool FarsiInputCorrection::detectArabic = false;

namespace {

    constexpr unsigned doneKeyCode = 16777230;
    constexpr unsigned enterKeyCode = 13;
    constexpr double onDoneDelayMs = 1;

    // The wrappers of the run and the broadcast they share.
    struct Wrappers {
        // The dispatcher through which a wrapper that is about to open tells the others to commit.
        std::shared_ptr<rt::EventDispatcher> hideAllTexts = std::make_shared<rt::EventDispatcher>();
        // Strong references: without this list a wrapper whose caller drops the result of setUp
        // would die at once, as its listeners cannot keep it alive.
        std::vector<std::shared_ptr<FarsiInputCorrection>> live;
    };

    // The state hangs on the current AppContext rather than on a static, so wrappers of different
    // contexts do not hear each other's broadcast.
    Wrappers& wrappers() { return AppContext::current().facadeState<Wrappers>(); }

    rt::StageTextLayer& textInput() { return AppContext::current().device().textInput(); }

    // The way the end of a typed text runs is that of its last strong character; digits and
    // punctuation go with the letters around them, and a text of neither runs left to right.
    rt::TextDirection endDirection(std::string_view text)
    {
        // Decoded first because the walk goes backwards by character, which UTF-8 bytes would not
        // allow. For "abc 12" the 2, the 1 and the space are passed over and the c decides: left
        // to right.
        std::u32string characters = rt::Utf8::decode(text);
        for (auto it = characters.rbegin(); it != characters.rend(); ++it) {
            auto kind = support::unicodeBidiClass(*it);
            if (kind == support::BidiClass::R)
                return rt::TextDirection::RightToLeft;
            if (kind == support::BidiClass::L)
                return rt::TextDirection::LeftToRight;
        }
        return rt::TextDirection::LeftToRight;
    }

    // What the device's text engine does for the overlays: one line shaped into visual order,
    // more lines through the app's own right-to-left line layout, as the display copy shows them.
    rt::TextDirection placeTypedText(rt::TextField& field, std::string_view text)
    {
        if (field.isMultiline())
            UnicodeStatic::shaper().fastUnicodeOnLines(field, text);
        else
            field.setText(UnicodeStatic::shaper().toUnicode(text));
        // Judged from the text as typed: the shaped one is in visual order, where the last
        // character need not be the last one typed.
        return endDirection(text);
    }

}

rt::EventDispatcher& FarsiInputCorrection::hideAllTexts() { return *wrappers().hideAllTexts; }

// The field must not be null. Wrappers whose field has been destroyed are swept out here, since
// such a field can no longer raise the event that would unload them. The new wrapper is listed
// before it attaches.
std::shared_ptr<FarsiInputCorrection> FarsiInputCorrection::setUp(
    std::shared_ptr<rt::TextField> const& textField, FarsiInputOptions options)
{
    auto wrapper = std::make_shared<FarsiInputCorrection>(textField, std::move(options));
    std::erase_if(wrappers().live, [](auto const& live) { return live->m_oldTextField.expired(); });
    wrappers().live.push_back(wrapper);
    wrapper->checkTheItemStage();
    return wrapper;
}

// The field is not actually taken off its parent. An attached wrapper answers the event with
// unLoad; one still waiting for the stage is not subscribed to it and goes on waiting.
void FarsiInputCorrection::clear(rt::TextField& textField)
{
    textField.dispatchEvent(rt::Event(rt::EventType::RemovedFromStage));
}

// Empty format and label strings fall back to "default".
FarsiInputCorrection::FarsiInputCorrection(
    std::shared_ptr<rt::TextField> const& textField, FarsiInputOptions options)
    : m_oldTextField(textField)
    , m_itsArabic(options.convertArabic && !preventConvertor)
    , m_keyFormat(options.softKeyFormat.empty() ? "default" : options.softKeyFormat)
    , m_returnLable(options.ReturnLable.empty() ? "default" : options.ReturnLable)
    , m_onlyNativeText(options.justShowNativeText)
    , m_correctNums(options.correctingArabicNumbers)
    , m_clearInputText(options.clearAfterClicked)
    , m_editableNativeText(options.editableNative)
    , m_listenToChangesAllTheTime(options.controllStageChangesTo)
    , m_onDone(std::move(options.onDoneFunction))
{
}

FarsiInputCorrection::~FarsiInputCorrection() = default;

// Attaches now when the field is on the display tree, else every time it is added.
void FarsiInputCorrection::checkTheItemStage()
{
    auto field = m_oldTextField.lock();
    if (field->stage()) {
        // Tells unLoad that no later AddedToStage will revive this wrapper, so it can be dropped
        // from the live list.
        m_attachedOnce = true;
        manageText();
        return;
    }
    std::weak_ptr<FarsiInputCorrection> weak
        = std::static_pointer_cast<FarsiInputCorrection>(shared_from_this());
    // Held apart from m_attached, which is emptied at each attach and unload; in that bag the wait
    // would end after the first round.
    m_waitForStage = field->addEventListener(rt::EventType::AddedToStage, [weak](rt::Event&) {
        if (auto self = weak.lock())
            self->manageText();
    });
}

void FarsiInputCorrection::manageText()
{
    auto field = m_oldTextField.lock();
    if (!field)
        return;
    // 1. An earlier wrapper of the field lets go.
    field->dispatchEvent(rt::Event(REMOVE_OLD_TEXT));
    // This comes after the event above and before the alpha is set to 0: an earlier wrapper's
    // unLoad sets the alpha back to 1, which would otherwise leave the raw field showing beneath
    // the copy.
    m_attached.clear();
    std::weak_ptr<FarsiInputCorrection> weak
        = std::static_pointer_cast<FarsiInputCorrection>(shared_from_this());
    auto call = [weak](void (FarsiInputCorrection::*method)()) {
        return [weak, method](rt::Event&) {
            if (auto self = weak.lock())
                (self.get()->*method)();
        };
    };
    m_attached.add(field->addEventListener(FOCUS_IN, call(&FarsiInputCorrection::focuseOnStageText)));
    // 3. The field turns invisible; its format is sampled with a "-".
    field->setAlpha(0);
    field->setSelectable(false);
    m_textColor = field->textColor();
    // The text is put aside while the "-" stands in, so that the range 0 to 1 holds a character to
    // sample even when the field is empty.
    std::string text = field->text();
    field->setText("-");
    rt::TextFormat sampled = field->textFormat(0, 1);
    field->setText(text);
    // Done before the copy is first drawn, so that it finds an empty field and shows the
    // placeholder.
    if (m_clearInputText) {
        m_inputLableText = text;
        field->setText("");
    }
    if (!m_onlyNativeText)
        createDisplayCopy(sampled);
    // The overlay has to exist before listenToTheField, which subscribes to its events without
    // checking for null.
    createStageText(sampled);
    listenToTheField();
    if (m_onlyNativeText) {
        m_myStageText->setText(correctNativeNewLines(field->text()));
        m_myStageText->attach();
        m_myStageText->setVisible(true);
        manageInputPose();
    } else {
        // Hidden and detached until focuseOnStageText opens it; meanwhile the copy alone shows the
        // text.
        m_myStageText->setVisible(false);
        m_myStageText->detach();
        changeTheDisplayedText();
    }
}

void FarsiInputCorrection::createDisplayCopy(rt::TextFormat const& sampled)
{
    auto field = m_oldTextField.lock();
    m_newTextField = std::make_shared<rt::TextField>();
    m_newTextField->setDefaultTextFormat(sampled);
    m_newTextField->setSelectable(false);
    m_newTextField->setFieldWidth(field->fieldWidth());
    m_newTextField->setFieldHeight(field->fieldHeight());
    m_newTextField->setX(field->x());
    m_newTextField->setY(field->y());
    m_newTextField->setMultiline(field->isMultiline());
    m_newTextField->setWordWrap(field->wordWrap());
    m_newTextField->setDisplayAsPassword(field->displayAsPassword() && !m_clearInputText);
    m_newTextField->setBorder(field->hasBorder());
    m_newTextField->setBorderColor(field->borderColor());
    m_newTextField->setBackground(field->hasBackground());
    m_newTextField->setBackgroundColor(field->backgroundColor());
    m_newTextField->setMaxChars(field->maxChars());
    // A password's copy draws with device fonts.
    m_newTextField->setEmbedFonts(field->embedFonts() && !field->displayAsPassword());
    // Sharing the field's parent lets the copy use the field's x and y unchanged.
    if (auto* parent = field->parent())
        parent->addChild(m_newTextField);
    std::weak_ptr<FarsiInputCorrection> weak
        = std::static_pointer_cast<FarsiInputCorrection>(shared_from_this());
    m_attached.add(m_newTextField->addEventListener(rt::EventType::Click, [weak](rt::Event&) {
        if (auto self = weak.lock())
            self->focuseOnStageText();
    }));
}

void FarsiInputCorrection::createStageText(rt::TextFormat const& sampled)
{
    auto field = m_oldTextField.lock();
    m_myStageText = textInput().create({ .multiline = field->isMultiline() });
    m_myStageText->setColor(m_textColor);
    m_myStageText->setDisplayAsPassword(field->displayAsPassword());
    m_myStageText->setAutoCorrect(false);
    m_myStageText->setAutoCapitalize("none");
    if (m_editableNativeText) {
        // Keyboard type, return label and length limit matter only for typing, so a read-only
        // overlay is left without them.
        m_myStageText->setMaxChars(static_cast<int>(field->maxChars()));
        m_myStageText->setSoftKeyboardType(m_keyFormat);
        m_myStageText->setReturnKeyLabel(m_returnLable);
    } else {
        m_myStageText->setEditable(false);
    }
    if (DevicePrefrence::isItPC())
        m_myStageText->setFontFamily(sampled.font.value_or(""));
    // Kept unscaled: manageInputPose multiplies it by the current screen scale on each call, and
    // storing the scaled size would let it compound.
    m_fontSize = sampled.size.value_or(12);
    m_myStageText->setFontSize(m_fontSize);
    m_myStageText->setShaper(placeTypedText);
    m_myStageText->setTextAlign(sampled.align.value_or(rt::TextAlign::Center));
}

void FarsiInputCorrection::listenToTheField()
{
    auto field = m_oldTextField.lock();
    std::weak_ptr<FarsiInputCorrection> weak
        = std::static_pointer_cast<FarsiInputCorrection>(shared_from_this());
    auto call = [weak](void (FarsiInputCorrection::*method)()) {
        return [weak, method] {
            if (auto self = weak.lock())
                (self.get()->*method)();
        };
    };
    // Closing the keyboard and losing focus may both report the same end of editing. With a
    // display copy the first one commits and clears m_editing, so the second returns early from
    // saveChanges.
    if (!DevicePrefrence::isIOS())
        m_attached.add(m_myStageText->onKeyboardDeactivate(call(&FarsiInputCorrection::saveChanges)));
    if (m_listenToChangesAllTheTime)
        m_attached.add(m_myStageText->onChange(call(&FarsiInputCorrection::onlyChangeTheCoreText)));
    m_attached.add(m_myStageText->onFocusOut(call(&FarsiInputCorrection::saveChanges)));
    m_attached.add(m_myStageText->onKeyUp([weak](unsigned const& keyCode) {
        if (auto self = weak.lock())
            self->traceTheKeyCode(keyCode);
    }));
    // A native-only overlay stays open beside the others, so it ignores the request to close.
    if (!m_onlyNativeText) {
        m_attached.add(hideAllTexts().addEventListener(HIDE_OTEHER_TEXTS, [weak](rt::Event&) {
            if (auto self = weak.lock())
                self->saveChanges();
        }));
    }
    listenForFieldChanges();
    auto onEvent = [weak](void (FarsiInputCorrection::*method)()) {
        return [weak, method](rt::Event&) {
            if (auto self = weak.lock())
                (self.get()->*method)();
        };
    };
    // Run each frame, so the overlay follows a field that is moved or scaled, or whose parents
    // are.
    m_attached.add(
        field->addEventListener(rt::EventType::EnterFrame, onEvent(&FarsiInputCorrection::manageInputPose)));
    m_attached.add(
        field->addEventListener(rt::EventType::RemovedFromStage, onEvent(&FarsiInputCorrection::unLoad)));
    m_attached.add(field->addEventListener(REMOVE_OLD_TEXT, onEvent(&FarsiInputCorrection::unLoad)));
}

void FarsiInputCorrection::listenForFieldChanges()
{
    auto field = m_oldTextField.lock();
    std::weak_ptr<FarsiInputCorrection> weak
        = std::static_pointer_cast<FarsiInputCorrection>(shared_from_this());
    // Assigning replaces the former subscription, so calling this again does not double the
    // refresh. It has its own member so that onlyChangeTheCoreText can switch it off alone.
    m_fieldChanges = field->addEventListener(rt::EventType::Change, [weak](rt::Event&) {
        if (auto self = weak.lock()) {
            if (self->m_onlyNativeText)
                self->changeTheStageText();
            else
                self->changeTheDisplayedText();
        }
    });
}

// The display copy shows the field's text shaped, or the lightened placeholder. A password
// never goes through the cache of shaped texts.
void FarsiInputCorrection::changeTheDisplayedText()
{
    auto field = m_oldTextField.lock();
    if (!field || !m_newTextField)
        return;
    std::string text = field->text();
    rt::TextFormat format = m_newTextField->defaultTextFormat();
    // Without clearAfterClicked the placeholder is empty too, and an empty field simply shows
    // nothing.
    bool showsPlaceholder = text.empty();
    if (showsPlaceholder)
        text = m_inputLableText;
    // The colour goes into the default format before the text is set, so that the new text takes
    // it.
    format.color = showsPlaceholder ? grayScale(m_textColor) : m_textColor;
    m_newTextField->setDefaultTextFormat(format);
    // A placeholder stays readable even in a password field; bullets start with the first real
    // character.
    m_newTextField->setDisplayAsPassword(field->displayAsPassword() && !showsPlaceholder);
    m_newTextField->setEmbedFonts(!m_newTextField->displayAsPassword());
    if (m_itsArabic || (detectArabic && StringFunctions::isPersian(text)))
        UnicodeStatic::fastUnicodeOnLines(*m_newTextField, text);
    else
        m_newTextField->setText(text);
}

void FarsiInputCorrection::changeTheStageText()
{
    if (auto field = m_oldTextField.lock())
        m_myStageText->setText(correctNativeNewLines(field->text()));
}

// Opens the overlay for typing. A second tap while editing returns at once, so it cannot overwrite
// what has been typed with the field's text.
void FarsiInputCorrection::focuseOnStageText()
{
    auto field = m_oldTextField.lock();
    if (m_editing || !field || !m_myStageText)
        return;
    // Sent while m_editing is still false: the other wrappers commit and close, while this one
    // hears its own broadcast and returns early from saveChanges.
    hideAllTexts().dispatchEvent(rt::Event(HIDE_OTEHER_TEXTS));
    textInput().clearFocus();
    if (auto* stage = field->stage())
        stage->setFocus(nullptr);
    m_myStageText->setVisible(true);
    m_myStageText->attach();
    m_myStageText->setText(correctNativeNewLines(field->text()));
    // Emptied so that the text is not seen twice, once in the copy and once in the overlay; the
    // Change raised by saveChanges fills it again.
    if (m_newTextField)
        m_newTextField->setText("");
    m_editing = true;
    // Needs the overlay visible already, as it returns early otherwise; placing it before the
    // focus keeps it from opening at an old position.
    manageInputPose();
    m_myStageText->assignFocus();
    // Counted in characters, not bytes: four Persian letters take eight bytes in UTF-8, yet the
    // caret belongs at 4.
    int end = static_cast<int>(rt::Utf8::decode(m_myStageText->text()).size());
    m_myStageText->selectRange(end, end);
}

// The form in which typed text reaches the field, shared by the final commit and the live updates
// so that both store the same. Digit correction is optional; line breaks and kaf and yeh are
// always treated.
std::string FarsiInputCorrection::normalised(std::string_view typed) const
{
    std::string text = storedLineBreaks(typed);
    if (m_correctNums)
        text = UnicodeStatic::numberCorrection(text);
    return UnicodeStatic::KaafYe(text);
}

void FarsiInputCorrection::saveChanges()
{
    auto field = m_oldTextField.lock();
    if (!field || !m_myStageText || (!m_editing && !m_onlyNativeText))
        return;
    // Cleared before the overlay is touched, so that a focus-out caused by hiding or detaching it
    // does not commit a second time, by then with an empty text.
    m_editing = false;
    field->setText(normalised(m_myStageText->text()));
    if (!m_onlyNativeText) {
        // Hidden before it is emptied: onlyChangeTheCoreText ignores an invisible overlay, so
        // clearing the text cannot wipe the field just written.
        m_myStageText->setVisible(false);
        m_myStageText->setText("");
        m_myStageText->detach();
    }
    // Raised after the overlay has closed; the wrapper's own listener redraws the copy from it, or
    // in native-only mode puts the normalised text back into the overlay.
    field->dispatchEvent(rt::Event(rt::EventType::Change));
    field->dispatchEvent(rt::Event(rt::EventType::Close));
}

// The field follows the overlay while it is open; the wrapper's own refresh is off meanwhile,
// so the display copy stays empty.
void FarsiInputCorrection::onlyChangeTheCoreText()
{
    auto field = m_oldTextField.lock();
    if (!field || !m_myStageText->isVisible())
        return;
    field->setText(normalised(m_myStageText->text()));
    // With the listener in place, this Change would refill the copy behind the open overlay or, in
    // native-only mode, reset the text under the user's caret. Other listeners of the field still
    // hear it.
    m_fieldChanges = {};
    field->dispatchEvent(rt::Event(rt::EventType::Change));
    listenForFieldChanges();
}

void FarsiInputCorrection::manageInputPose()
{
    auto field = m_oldTextField.lock();
    if (!field || !m_myStageText || (!m_myStageText->isVisible() && !m_onlyNativeText))
        return;
    if (m_newTextField && !m_onlyNativeText) {
        m_newTextField->setX(field->x());
        m_newTextField->setY(field->y());
    }
    // A native overlay is not part of the display tree, so it must be hidden explicitly when the
    // field cannot be reached. The guard above lets native-only wrappers through while hidden, so
    // that they can reappear.
    if (m_onlyNativeText)
        m_myStageText->setVisible(Obj::isAccesibleByMouse(field.get()));
    rt::Stage* stage = field->stage();
    if (!stage)
        return;
    // Two opposite corners go from the field through the stage to screen pixels, and their
    // difference gives the size.
    rt::Matrix toScreen = stage->screenMatrix();
    rt::Point topLeft = toScreen.transformPoint(field->localToGlobal({ 0, 0 }));
    rt::Point bottomRight
        = toScreen.transformPoint(field->localToGlobal({ field->fieldWidth(), field->fieldHeight() }));
    m_myStageText->setViewPort(
        { topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y });
    // The overlay measures in screen pixels: its text takes the field's size on the screen.
    if (field->fieldHeight() > 0)
        m_myStageText->setFontSize(m_fontSize * (bottomRight.y - topLeft.y) / field->fieldHeight());
}

void FarsiInputCorrection::traceTheKeyCode(unsigned keyCode)
{
    // In a multi-line overlay Enter is a line break, so there only the done key finishes the
    // input.
    if (keyCode == doneKeyCode || (keyCode == enterKeyCode && !m_myStageText->isMultiline())) {
        // Giving up the focus is what leads to the commit, through the focus-out listener.
        textInput().clearFocus();
        dispatchOnDone();
    }
}

// Calls onDone through a short timer rather than from within the key event, leaving room for the
// commit to finish first. Dropping the pending timer means that two quick key presses give one
// call.
void FarsiInputCorrection::dispatchOnDone()
{
    m_focusOutTimeOutId = {};
    if (!m_onDone)
        return;
    std::weak_ptr<FarsiInputCorrection> weak
        = std::static_pointer_cast<FarsiInputCorrection>(shared_from_this());
    m_focusOutTimeOutId = AppContext::current().loop().setTimeout(onDoneDelayMs, [weak] {
        if (auto self = weak.lock()) {
            auto field = self->m_oldTextField.lock();
            // If the field was destroyed during the delay the callback receives null; otherwise
            // the lock keeps it alive throughout the call.
            self->m_onDone(field.get());
        }
    });
}

// Undoes an attach, and may run more than once. Typed text is not committed here: what live
// updates have not yet written to the field is lost.
void FarsiInputCorrection::unLoad()
{
    // Dropped first, so that detaching the overlay below cannot call back into saveChanges.
    m_attached.clear();
    m_fieldChanges = {};
    m_focusOutTimeOutId = {};
    m_editing = false;
    if (auto field = m_oldTextField.lock())
        field->setAlpha(1);
    if (m_newTextField) {
        Obj::remove(m_newTextField.get());
        m_newTextField.reset();
    }
    if (m_myStageText) {
        m_myStageText->detach();
        m_myStageText->dispose();
        m_myStageText.reset();
    }
    // One that attached at once never comes back; its owner makes a new one.
    if (m_attachedOnce) {
        m_waitForStage = {};
        // This may release the last reference to the wrapper, so it has to stay the final step;
        // event listeners hold a locked pointer while they call in.
        std::erase_if(wrappers().live, [this](auto const& live) { return live.get() == this; });
    }
}

std::string FarsiInputCorrection::storedLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        char c = text[at];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        out += '\r';
        char next = at + 1 < text.size() ? text[at + 1] : 0;
        // Only two different break characters form a pair. CR LF gives one CR, while LF LF is two
        // empty-line breaks and gives two.
        if ((next == '\r' || next == '\n') && next != c)
            ++at;
    }
    return out;
}

// Expects one character per break, as the field stores it; a CR LF pair would become two breaks. A
// stored CR goes out as LF CR, which storedLineBreaks folds back into one CR, so a round trip adds
// no lines.
std::string FarsiInputCorrection::correctNativeNewLines(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n' || c == '\r')
            out += "\n\r";
        else
            out += c;
    }
    return out;
}

std::uint32_t FarsiInputCorrection::grayScale(std::uint32_t rgb)
{
    // Each channel is averaged with 255, rounding down: 0 becomes 127, 200 becomes 227 and 255
    // stays. Black text thus gets a 0x7F7F7F placeholder, and bits above the 24 colour bits are
    // dropped.
    auto half = [rgb](int shift) { return ((((rgb >> shift) & 0xFF) + 255) / 2) << shift; };
    return half(16) | half(8) | half(0);
}

// Spells out whitespace so that it can be read in printed text. Going byte by byte is harmless to
// UTF-8, since the bytes of a multi-byte character never equal these four.
std::string FarsiInputCorrection::visualString(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case ' ':
            out += "[SPACE]";
            break;
        case '\t':
            out += "[TAB]";
            break;
        case '\r':
            out += "[NEWLINE R]";
            break;
        case '\n':
            out += "[NEWLINE N]";
            break;
        default:
            out += c;
        }
    }
    return out;
}

}
