#pragma once

#include "platform/device/ScreenRect.h"
#include "platform/device/Signal.h"
#include "platform/display/TextFormat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class TextField;

struct StageTextOptions {
    bool multiline { false };
};

struct StageTextFocus;

// Which way the end of a text runs: the caret after its last character stands at the left end
// of the last line when it runs right to left.
enum class TextDirection { LeftToRight, RightToLeft };

// The device's text engine for an overlay: puts the text into the field that draws it (box,
// format and line mode already set) shaped and in visual order, and answers which way the
// text's end runs. An overlay without one shows its text as it is, left to right.
using StageTextShaper = std::function<TextDirection(TextField& field, std::string_view text)>;

// The native text-input overlay: an editable text drawn by the device above the whole stage,
// placed by a viewport in screen pixels. Backends feed it typed text and keys; the app sets it
// up and listens for change, focus and keyboard events.
class StageText {
public:
    StageText(StageTextOptions options, std::shared_ptr<StageTextFocus> focus);
    StageText(StageText const&) = delete;
    StageText& operator=(StageText const&) = delete;
    virtual ~StageText();

    bool isMultiline() const { return m_multiline; }

    std::string const& text() const { return m_text; }
    // Setting the text from code sends no change event; the caret moves to the end.
    void setText(std::string text);
    // The text as drawn: a password shows one bullet per character.
    std::string displayedText() const;

    ScreenRect const& viewPort() const { return m_viewPort; }
    void setViewPort(ScreenRect const& viewPort) { m_viewPort = viewPort; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    bool isPassword() const { return m_password; }
    void setDisplayAsPassword(bool password) { m_password = password; }
    // 0 means no limit; counted in characters (code points).
    int maxChars() const { return m_maxChars; }
    void setMaxChars(int maxChars) { m_maxChars = maxChars < 0 ? 0 : maxChars; }
    std::string const& softKeyboardType() const { return m_softKeyboardType; }
    void setSoftKeyboardType(std::string type)
    {
        m_softKeyboardType = type.empty() ? "default" : std::move(type);
    }
    std::string const& returnKeyLabel() const { return m_returnKeyLabel; }
    void setReturnKeyLabel(std::string label)
    {
        m_returnKeyLabel = label.empty() ? "default" : std::move(label);
    }
    bool autoCorrect() const { return m_autoCorrect; }
    void setAutoCorrect(bool autoCorrect) { m_autoCorrect = autoCorrect; }
    std::string const& autoCapitalize() const { return m_autoCapitalize; }
    void setAutoCapitalize(std::string mode) { m_autoCapitalize = std::move(mode); }
    std::string const& fontFamily() const { return m_fontFamily; }
    void setFontFamily(std::string family) { m_fontFamily = std::move(family); }
    // In screen pixels, like the viewport.
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size) { m_fontSize = size; }
    std::uint32_t color() const { return m_color; }
    void setColor(std::uint32_t rgb) { m_color = rgb & 0xFFFFFF; }
    TextAlign textAlign() const { return m_textAlign; }
    void setTextAlign(TextAlign align) { m_textAlign = align; }
    // A password's bullets never go through the shaper.
    StageTextShaper const& shaper() const { return m_shaper; }
    void setShaper(StageTextShaper shaper) { m_shaper = std::move(shaper); }

    // Attached overlays are drawn over the stage; a detached one keeps its text.
    void attach();
    void detach();
    bool isAttached() const { return m_attached; }

    // Takes the keyboard focus (only while attached); the overlay that had it loses it.
    void assignFocus();
    bool hasFocus() const;
    // Caret and selection in characters, clamped to the text.
    void selectRange(int begin, int end);
    int selectionBegin() const { return m_selectionBegin; }
    int selectionEnd() const { return m_selectionEnd; }

    void dispose();
    bool isDisposed() const { return m_disposed; }

    Subscription onChange(std::function<void()> handler) { return m_change.connect(std::move(handler)); }
    Subscription onFocusIn(std::function<void()> handler) { return m_focusIn.connect(std::move(handler)); }
    Subscription onFocusOut(std::function<void()> handler) { return m_focusOut.connect(std::move(handler)); }
    Subscription onKeyboardDeactivate(std::function<void()> handler)
    {
        return m_keyboardDeactivate.connect(std::move(handler));
    }
    Subscription onKeyUp(std::function<void(unsigned const&)> handler)
    {
        return m_keyUp.connect(std::move(handler));
    }

    // Input from the device, delivered to the focused overlay by the backend.
    void typeText(std::string_view utf8);
    void deleteBackward();
    void releaseKey(unsigned keyCode);
    void hideKeyboard();
    void loseFocus();

private:
    int length() const;

    std::shared_ptr<StageTextFocus> m_focus;
    bool m_multiline { false };
    std::string m_text;
    ScreenRect m_viewPort;
    bool m_visible { true };
    bool m_editable { true };
    bool m_password { false };
    int m_maxChars { 0 };
    std::string m_softKeyboardType { "default" };
    std::string m_returnKeyLabel { "default" };
    bool m_autoCorrect { true };
    std::string m_autoCapitalize { "none" };
    std::string m_fontFamily;
    double m_fontSize { 12 };
    std::uint32_t m_color { 0 };
    TextAlign m_textAlign { TextAlign::Left };
    StageTextShaper m_shaper;
    bool m_attached { false };
    bool m_disposed { false };
    int m_selectionBegin { 0 };
    int m_selectionEnd { 0 };

    Signal<> m_change;
    Signal<> m_focusIn;
    Signal<> m_focusOut;
    Signal<> m_keyboardDeactivate;
    Signal<unsigned> m_keyUp;
};

// Which overlay holds the keyboard; shared by the overlays of one screen.
struct StageTextFocus {
    StageText* focused { nullptr };
};

}
