#pragma once

#include "platform/core/Subscription.h"
#include "platform/display/FontSet.h"
#include "platform/display/InteractiveObject.h"
#include "platform/display/StyledText.h"
#include "platform/display/TextFormat.h"
#include "platform/display/TextLayout.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rt {

enum class TextFieldAutoSize {
    None,
    Left,
    Center,
    Right,
};

enum class TextFieldType {
    Dynamic,
    Input,
};

struct CharacterBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// A box of formatted text laid out strictly left to right over code points. Text is UTF-8 at
// the interface; paragraphs are separated by carriage returns. Sizes and positions are in the
// field's own units; the 2-unit gutter lies inside the box. A click on a link opens it.
class TextField : public InteractiveObject {
public:
    explicit TextField(std::shared_ptr<FontSet> fonts = sharedFonts());

    static std::shared_ptr<FontSet> sharedFonts();

    std::string text() const { return m_content.utf8(); }
    void setText(std::string_view);
    void appendText(std::string_view);
    void replaceText(std::size_t begin, std::size_t end, std::string_view);
    std::string htmlText() const;
    void setHtmlText(std::string_view);
    // What setHtmlText gives, from content read before (a cache of read HTML).
    void setStyledText(StyledText content);
    std::size_t length() const { return m_content.size(); }
    StyledText const& content() const { return m_content; }

    // The HTML of the characters [begin, end), and inserting such a fragment at a position.
    std::string htmlText(std::size_t begin, std::size_t end) const;
    void insertHtml(std::size_t position, std::string_view html);
    StyledText styledRange(std::size_t begin, std::size_t end) const { return m_content.slice(begin, end); }
    void insertStyled(std::size_t position, StyledText const&);

    TextFormat const& defaultTextFormat() const { return m_defaultFormat; }
    void setDefaultTextFormat(TextFormat const&);
    void setTextFormat(TextFormat const&);
    void setTextFormat(TextFormat const&, std::size_t begin, std::size_t end);
    TextFormat textFormat() const { return textFormat(0, length()); }
    TextFormat textFormat(std::size_t begin, std::size_t end) const;
    std::uint32_t textColor() const { return m_defaultFormat.color.value_or(0); }
    void setTextColor(std::uint32_t);

    double fieldWidth() const;
    double fieldHeight() const;
    void setFieldWidth(double);
    void setFieldHeight(double);
    // Where an auto-sized field moved its left edge, relative to where it was placed.
    double autoSizeOffset() const;

    bool isMultiline() const { return m_multiline; }
    void setMultiline(bool value) { m_multiline = value; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool);
    TextFieldAutoSize autoSize() const { return m_autoSize; }
    void setAutoSize(TextFieldAutoSize);
    bool hasBorder() const { return m_border; }
    void setBorder(bool);
    std::uint32_t borderColor() const { return m_borderColor; }
    void setBorderColor(std::uint32_t);
    bool hasBackground() const { return m_background; }
    void setBackground(bool);
    std::uint32_t backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::uint32_t);
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool value) { m_selectable = value; }
    TextFieldType type() const { return m_type; }
    void setType(TextFieldType value) { m_type = value; }
    // 0 means no limit; applies to what the user types.
    std::size_t maxChars() const { return m_maxChars; }
    void setMaxChars(std::size_t value) { m_maxChars = value; }
    bool displayAsPassword() const { return m_displayAsPassword; }
    void setDisplayAsPassword(bool);
    bool embedFonts() const { return m_embedFonts; }
    void setEmbedFonts(bool value) { m_embedFonts = value; }
    bool mouseWheelEnabled() const { return m_mouseWheelEnabled; }
    void setMouseWheelEnabled(bool value) { m_mouseWheelEnabled = value; }

    // User input into an input field: replaces the selection, keeps within maxChars. A press
    // on an input field focuses it; keys then type (character codes, backspace, enter on a
    // multi-line field). Each change sends "change".
    void typeText(std::string_view);
    void deleteBackward();
    std::size_t caretIndex() const { return m_selectionEnd; }
    std::size_t selectionBeginIndex() const { return m_selectionBegin; }
    std::size_t selectionEndIndex() const { return m_selectionEnd; }
    void setSelection(std::size_t begin, std::size_t end);

    double textWidth() const { return layout().textWidth(); }
    double textHeight() const { return layout().textHeight(); }
    std::size_t numLines() const { return layout().lines().size(); }
    std::optional<LineMetrics> lineMetrics(std::size_t line) const;
    std::size_t lineOffset(std::size_t line) const;
    std::size_t lineLength(std::size_t line) const;
    std::string lineText(std::size_t line) const;
    std::size_t lineIndexOfChar(std::size_t index) const { return layout().lineIndexOf(index); }
    // The box of a laid-out character in field coordinates; none for a paragraph break or an
    // index past the end.
    std::optional<CharacterBox> charBoundaries(std::size_t index) const;
    // The character under a point in field coordinates, scroll included.
    std::optional<std::size_t> charIndexAtPoint(double x, double y) const;

    // Vertical scroll is a 1-based line number, horizontal scroll is in units.
    std::size_t scrollV() const;
    void setScrollV(std::size_t);
    std::size_t maxScrollV() const;
    std::size_t bottomScrollV() const;
    double scrollH() const { return std::min(m_scrollH, maxScrollH()); }
    void setScrollH(double);
    double maxScrollH() const;

    // The link under a point in field coordinates, or empty.
    std::string linkAt(double x, double y) const;
    // Opens the link under the point; true when there was one.
    bool clickAt(double x, double y);

    TextLayout const& layout() const;
    std::shared_ptr<FontSet> const& fontSet() const { return m_fonts; }
    // Grows with every change that alters what the field shows.
    std::uint64_t revision() const { return m_revision; }

    Rectangle contentBounds() const override;

private:
    static std::u32string normalizeBreaks(std::string_view);
    void changed();
    void handleKey(Event&);
    void takeFocus(Event&);

    std::shared_ptr<FontSet> m_fonts;
    StyledText m_content;
    TextFormat m_defaultFormat;
    double m_width = 100;
    double m_height = 100;
    bool m_multiline = false;
    bool m_wordWrap = false;
    TextFieldAutoSize m_autoSize = TextFieldAutoSize::None;
    bool m_border = false;
    std::uint32_t m_borderColor = 0x000000;
    bool m_background = false;
    std::uint32_t m_backgroundColor = 0xFFFFFF;
    bool m_selectable = true;
    TextFieldType m_type = TextFieldType::Dynamic;
    std::size_t m_maxChars = 0;
    bool m_displayAsPassword = false;
    bool m_embedFonts = false;
    bool m_mouseWheelEnabled = true;
    std::size_t m_scrollV = 1;
    double m_scrollH = 0;
    std::size_t m_selectionBegin = 0;
    std::size_t m_selectionEnd = 0;
    std::uint64_t m_revision = 0;
    mutable std::optional<TextLayout> m_layout;
    mutable double m_autoWidth = 0;
    mutable double m_autoHeight = 0;

    Subscription m_clicks;
    Subscription m_presses;
    Subscription m_keys;
};

}
