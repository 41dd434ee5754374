/*
 * Keeps the text, selection and focus of one input overlay and signals what changes. Selection
 * bounds are counted in code points while edits work on UTF-8 bytes, so each edit converts its
 * bounds through byteOffset first. Focus is a pointer shared through StageTextFocus, and typing,
 * deleting and key events do nothing unless it points at this overlay.
 */
#include "platform/device/StageText.h"

#include "platform/core/Utf8.h"

#include <algorithm>

namespace rt {

namespace {

    int codePointCount(std::string_view text) { return static_cast<int>(Utf8::countCodePoints(text)); }

    // Byte offset of the character at the given index (the end when past it).
    std::size_t byteOffset(std::string_view text, int index)
    {
        // For "aé€" and index 2 the walk passes one byte and then two, and returns 3.
        std::size_t offset = 0;
        for (int seen = 0; offset < text.size(); offset += Utf8::decodeAt(text, offset).length) {
            if (seen++ == index)
                return offset;
        }
        return text.size();
    }

    // The first characters of the text, at most the given number.
    std::string_view leadingCharacters(std::string_view text, int count)
    {
        return text.substr(0, byteOffset(text, count));
    }

}

StageText::StageText(StageTextOptions options, std::shared_ptr<StageTextFocus> focus)
    : m_focus(std::move(focus))
    , m_multiline(options.multiline)
{
}

StageText::~StageText()
{
    // The shared pointer is raw, so it must not outlive the overlay; no focus events are sent
    // here.
    if (m_focus && m_focus->focused == this)
        m_focus->focused = nullptr;
}

void StageText::setText(std::string text)
{
    m_text = std::move(text);
    m_selectionBegin = m_selectionEnd = length();
}

std::string StageText::displayedText() const
{
    if (!m_password)
        return m_text;
    std::string bullets;
    for (int i = 0; i < length(); ++i)
        bullets += "\u2022";
    return bullets;
}

int StageText::length() const { return codePointCount(m_text); }

void StageText::attach()
{
    if (!m_disposed)
        m_attached = true;
}

void StageText::detach()
{
    // Focus goes first, so its handlers still see the overlay attached.
    if (hasFocus())
        loseFocus();
    m_attached = false;
}

void StageText::assignFocus()
{
    if (!m_attached || m_disposed || hasFocus())
        return;
    // The previous holder sends its loss events before this overlay takes over and sends focus-in.
    if (auto* previous = m_focus->focused)
        previous->loseFocus();
    m_focus->focused = this;
    m_focusIn.emit();
}

bool StageText::hasFocus() const { return m_focus && m_focus->focused == this; }

void StageText::selectRange(int begin, int end)
{
    int size = length();
    m_selectionBegin = std::clamp(begin, 0, size);
    // The end is clamped against the new begin, so a reversed range such as 4, 2 collapses to a
    // caret at 4.
    m_selectionEnd = std::clamp(end, m_selectionBegin, size);
}

void StageText::dispose()
{
    detach();
    m_disposed = true;
}

void StageText::typeText(std::string_view utf8)
{
    if (!hasFocus() || !m_editable)
        return;
    std::string typed;
    for (char c : utf8) {
        if ((c == '\n' || c == '\r') && !m_multiline)
            continue;
        typed += c;
    }
    auto begin = byteOffset(m_text, m_selectionBegin);
    auto end = byteOffset(m_text, m_selectionEnd);
    if (m_maxChars > 0) {
        // The selected characters are about to go, so they count as room: with a limit of 5,
        // "hello" and 1..3 selected, 5 - (5 - 2) leaves 2. Text set from code may exceed the
        // limit, which makes this negative.
        int room = m_maxChars - (length() - (m_selectionEnd - m_selectionBegin));
        typed = std::string(leadingCharacters(typed, std::max(room, 0)));
    }
    if (typed.empty())
        return;
    m_text.replace(begin, end - begin, typed);
    m_selectionBegin = m_selectionEnd = m_selectionBegin + codePointCount(typed);
    m_change.emit();
}

void StageText::deleteBackward()
{
    if (!hasFocus() || !m_editable)
        return;
    if (m_selectionBegin == m_selectionEnd) {
        if (m_selectionBegin == 0)
            return;
        // With no selection, the range grows one character to the left and is then erased like a
        // selection.
        --m_selectionBegin;
    }
    auto begin = byteOffset(m_text, m_selectionBegin);
    auto end = byteOffset(m_text, m_selectionEnd);
    m_text.erase(begin, end - begin);
    m_selectionEnd = m_selectionBegin;
    m_change.emit();
}

void StageText::releaseKey(unsigned keyCode)
{
    if (hasFocus())
        m_keyUp.emit(keyCode);
}

void StageText::hideKeyboard()
{
    if (hasFocus())
        m_keyboardDeactivate.emit();
}

void StageText::loseFocus()
{
    if (!hasFocus())
        return;
    // Cleared before the signals, so handlers see the focus gone and a nested call returns at
    // once.
    m_focus->focused = nullptr;
    m_keyboardDeactivate.emit();
    m_focusOut.emit();
}

}
