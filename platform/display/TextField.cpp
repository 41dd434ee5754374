/*
 * Holds styled text and answers questions about its lines, characters, links and scrolling from a
 * layout computed on demand. Edits and size changes end in changed(), which drops the cached
 * layout and raises the revision; the next reader calls layout(), which rebuilds it together with
 * the auto-size box. Settings that affect only looks or scrolling raise the revision and keep the
 * layout. A press on an input field takes the stage's focus, which brings key events here to edit
 * at the selection.
 */
#include "platform/display/TextField.h"

#include "platform/core/EventType.h"
#include "platform/core/Utf8.h"
#include "platform/display/HtmlText.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>

namespace rt {

TextField::TextField(std::shared_ptr<FontSet> fonts)
    : m_fonts(std::move(fonts))
    , m_defaultFormat(TextFormat::defaults())
{
    m_clicks = addEventListener(EventType::Click, [this](Event& event) {
        // Local x is measured from the field's origin, but an auto-sized box may start elsewhere,
        // so the offset is taken off before the lookup.
        if (auto* click = dynamic_cast<MouseEvent*>(&event); click && event.target() == this)
            clickAt(click->localX() - autoSizeOffset(), click->localY());
    });
    m_presses = addEventListener(EventType::MouseDown, [this](Event& event) { takeFocus(event); });
    m_keys = addEventListener(EventType::KeyDown, [this](Event& event) { handleKey(event); });
}

void TextField::takeFocus(Event& event)
{
    if (m_type != TextFieldType::Input || event.target() != this || !stage())
        return;
    if (auto self = std::dynamic_pointer_cast<InteractiveObject>(strongReference()))
        stage()->setFocus(self);
}

void TextField::handleKey(Event& event)
{
    auto* key = dynamic_cast<KeyboardEvent*>(&event);
    if (!key || m_type != TextFieldType::Input || event.target() != this)
        return;
    if (key->keyCode() == KeyCode::Backspace)
        deleteBackward();
    else if (key->keyCode() == KeyCode::Enter && m_multiline)
        typeText("\r");
    else if (key->charCode() >= 0x20 && key->charCode() != 0x7F)
        typeText(Utf8::encode(std::u32string(1, static_cast<char32_t>(key->charCode()))));
}

std::shared_ptr<FontSet> TextField::sharedFonts()
{
    // Made on the first call and then shared by later callers.
    static std::shared_ptr<FontSet> s_fonts = FontSet::standard();
    return s_fonts;
}

void TextField::changed()
{
    m_layout.reset();
    ++m_revision;
    contentChanged();
}

Rectangle TextField::contentBounds() const
{
    return Rectangle(autoSizeOffset(), 0, fieldWidth(), fieldHeight());
}

std::u32string TextField::normalizeBreaks(std::string_view utf8)
{
    std::u32string decoded = Utf8::decode(utf8);
    std::u32string out;
    out.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        char32_t c = decoded[i];
        // The first half of a CR LF pair is skipped and the LF becomes the break, so "a\r\nb"
        // turns into "a\rb" with one paragraph break, not two. A lone CR is kept as it is.
        if (c == U'\r' && i + 1 < decoded.size() && decoded[i + 1] == U'\n')
            continue;
        out.push_back(c == U'\n' ? StyledText::s_paragraphBreak : c);
    }
    return out;
}

void TextField::setText(std::string_view text)
{
    m_content.clear();
    m_content.append(normalizeBreaks(text), m_defaultFormat);
    // The selection collapses to a caret at its old end, cut to the new length: an old end of 8 in
    // a new text of 5 gives 5. The content has to be replaced first, because length() depends on
    // it.
    m_selectionBegin = m_selectionEnd = std::min(m_selectionEnd, length());
    m_scrollV = 1;
    changed();
}

void TextField::appendText(std::string_view text)
{
    m_content.append(normalizeBreaks(text), m_defaultFormat);
    changed();
}

void TextField::replaceText(std::size_t begin, std::size_t end, std::string_view text)
{
    begin = std::min(begin, length());
    // New text takes the format of the first character it replaces, at the end of the text that of
    // the last character, and in an empty field the default. The format is copied before the
    // content changes.
    TextFormat format = begin < length() ? m_content.formatAt(begin)
                                         : (begin > 0 ? m_content.formatAt(begin - 1) : m_defaultFormat);
    StyledText replacement;
    replacement.append(normalizeBreaks(text), format);
    m_content.replace(begin, end, replacement);
    changed();
}

std::string TextField::htmlText() const { return HtmlText::write(m_content); }

void TextField::setHtmlText(std::string_view html) { setStyledText(HtmlText::parse(html, m_defaultFormat)); }

void TextField::setStyledText(StyledText content)
{
    m_content = std::move(content);
    m_selectionBegin = m_selectionEnd = std::min(m_selectionEnd, length());
    m_scrollV = 1;
    changed();
}

std::string TextField::htmlText(std::size_t begin, std::size_t end) const
{
    return HtmlText::write(m_content, begin, end);
}

void TextField::insertHtml(std::size_t position, std::string_view html)
{
    insertStyled(position, HtmlText::parse(html, m_defaultFormat));
}

void TextField::insertStyled(std::size_t position, StyledText const& text)
{
    position = std::min(position, length());
    m_content.replace(position, position, text);
    changed();
}

void TextField::setDefaultTextFormat(TextFormat const& format)
{
    // Starts again from the standard values, so a property that `format` leaves unset does not
    // linger from an earlier call. Text already in the field keeps its format.
    m_defaultFormat = TextFormat::defaults();
    m_defaultFormat.apply(format);
}

void TextField::setTextFormat(TextFormat const& format) { setTextFormat(format, 0, length()); }

void TextField::setTextFormat(TextFormat const& format, std::size_t begin, std::size_t end)
{
    end = std::min(end, length());
    begin = std::min(begin, end);
    m_content.applyFormat(begin, end, format);
    // Alignment and leading belong to whole paragraphs: they reach every paragraph the range touches.
    if (format.align || format.leading) {
        std::u32string const& text = m_content.text();
        // Searching from begin - 1 and end - 1 keeps a break with the paragraph it closes. In
        // "ab\rcd\ref" the range 4 to 5 finds the breaks at 2 and 5 and widens to 3 to 6, while a
        // range ending at 6 does not reach into "ef".
        std::size_t first = text.find_last_of(StyledText::s_paragraphBreak, begin == 0 ? 0 : begin - 1);
        first = (first == std::u32string::npos || begin == 0) ? 0 : first + 1;
        std::size_t last = text.find(StyledText::s_paragraphBreak, end == begin ? end : end - 1);
        last = last == std::u32string::npos ? length() : last + 1;
        m_content.applyFormat(first, last, TextFormat { .align = format.align, .leading = format.leading });
    }
    changed();
}

TextFormat TextField::textFormat(std::size_t begin, std::size_t end) const
{
    // With no characters to compare, the answer is the format that new text would get.
    if (begin >= end || begin >= length())
        return m_defaultFormat;
    return m_content.commonFormat(begin, end);
}

void TextField::setTextColor(std::uint32_t color)
{
    // The default changes too, so text set or appended later has the same colour.
    m_defaultFormat.color = color;
    setTextFormat(TextFormat { .color = color });
}

void TextField::setFieldWidth(double width)
{
    m_width = std::max(0.0, width);
    changed();
}

void TextField::setFieldHeight(double height)
{
    m_height = std::max(0.0, height);
    changed();
}

// Only auto-size makes the box depend on the text: otherwise no layout is needed to tell it.
double TextField::fieldWidth() const
{
    // With word wrap the width stays as set, even under auto-size, and only the height follows the
    // text.
    if (m_autoSize == TextFieldAutoSize::None || m_wordWrap)
        return m_width;
    // Called for its side effect: it brings m_autoWidth up to date with the content.
    layout();
    return m_autoWidth;
}

double TextField::fieldHeight() const
{
    if (m_autoSize == TextFieldAutoSize::None)
        return m_height;
    layout();
    return m_autoHeight;
}

double TextField::autoSizeOffset() const
{
    // A field set to 200 whose text needs 120 shrinks by 80, so the box starts at 40 when centred
    // and at 80 when right-aligned. Text that needs 260 gives -60, and the box grows out to the
    // left instead.
    double shrink = m_width - fieldWidth();
    switch (m_autoSize) {
    case TextFieldAutoSize::Center:
        return shrink / 2;
    case TextFieldAutoSize::Right:
        return shrink;
    default:
        return 0;
    }
}

void TextField::setWordWrap(bool value)
{
    m_wordWrap = value;
    changed();
}

void TextField::setAutoSize(TextFieldAutoSize value)
{
    m_autoSize = value;
    changed();
}

void TextField::setBorder(bool value)
{
    m_border = value;
    // A border does not move any text, so the cached layout stays valid.
    ++m_revision;
}

void TextField::setBorderColor(std::uint32_t value)
{
    m_borderColor = value & 0xFFFFFF;
    ++m_revision;
}

void TextField::setBackground(bool value)
{
    m_background = value;
    ++m_revision;
}

void TextField::setBackgroundColor(std::uint32_t value)
{
    m_backgroundColor = value & 0xFFFFFF;
    ++m_revision;
}

void TextField::setDisplayAsPassword(bool value)
{
    m_displayAsPassword = value;
    changed();
}

TextLayout const& TextField::layout() const
{
    if (m_layout)
        return *m_layout;
    bool sizesWidth = m_autoSize != TextFieldAutoSize::None && !m_wordWrap;
    // Built from m_width and m_height directly; fieldWidth() and fieldHeight() call this method
    // and would recurse without end under auto-size.
    m_layout = TextLayout::compute(m_content,
        { .width = m_width, .wordWrap = m_wordWrap, .displayAsPassword = m_displayAsPassword }, *m_fonts);
    m_autoWidth = m_width;
    if (sizesWidth) {
        m_autoWidth = m_layout->textWidth() + 2 * TextLayout::s_gutter;
        // The final width is known only once the text is measured, so the lines are aligned a
        // second time, now within the box that fits them plus a gutter on both sides.
        m_layout->realign(m_content, m_autoWidth);
    }
    m_autoHeight = m_autoSize == TextFieldAutoSize::None ? m_height
                                                         : m_layout->textHeight() + 2 * TextLayout::s_gutter;
    return *m_layout;
}

void TextField::typeText(std::string_view typed)
{
    std::u32string text = normalizeBreaks(typed);
    // Pasted or typed breaks are removed before the length limit is applied, so they do not use up
    // room.
    if (!m_multiline)
        std::erase(text, StyledText::s_paragraphBreak);
    std::size_t begin = std::min(m_selectionBegin, length());
    std::size_t end = std::min(m_selectionEnd, length());
    if (m_maxChars > 0) {
        // The selected characters are about to go, so they count as free room: with 10 characters,
        // 3 selected and a limit of 12, 7 are kept and 5 may be typed. The comparison below avoids
        // an unsigned wrap when the text is already over the limit.
        std::size_t kept = length() - (end - begin);
        text.resize(std::min(text.size(), m_maxChars > kept ? m_maxChars - kept : 0));
    }
    // Empty text with a selection still goes on, and deletes the selection.
    if (text.empty() && begin == end)
        return;
    // Typing continues the format to the left of the caret, unlike replaceText(), which looks at
    // the character at the position first.
    TextFormat format = begin > 0 ? m_content.formatAt(begin - 1) : m_defaultFormat;
    StyledText replacement;
    replacement.append(text, format);
    m_content.replace(begin, end, replacement);
    m_selectionBegin = m_selectionEnd = begin + text.size();
    changed();
    // Sent last, so that a listener reading the text, the selection or the layout sees the
    // finished edit.
    dispatchEvent(Event(EventType::Change, { .bubbles = true, .cancelable = false }));
}

void TextField::deleteBackward()
{
    std::size_t begin = std::min(m_selectionBegin, length());
    std::size_t end = std::min(m_selectionEnd, length());
    // Without a selection, the one code point before the caret is taken; at the start of the text
    // nothing is left to delete and no event is sent.
    if (begin == end && begin > 0)
        --begin;
    if (begin == end)
        return;
    m_content.erase(begin, end);
    m_selectionBegin = m_selectionEnd = begin;
    changed();
    dispatchEvent(Event(EventType::Change, { .bubbles = true, .cancelable = false }));
}

void TextField::setSelection(std::size_t begin, std::size_t end)
{
    // The ends may come in either order and may lie past the text: (5, 2) in a text of 4 becomes 2
    // to 4.
    m_selectionBegin = std::min({ begin, end, length() });
    m_selectionEnd = std::min(std::max(begin, end), length());
}

std::optional<LineMetrics> TextField::lineMetrics(std::size_t line) const
{
    auto const& lines = layout().lines();
    if (line >= lines.size())
        return std::nullopt;
    return lines[line];
}

std::size_t TextField::lineOffset(std::size_t line) const
{
    auto metrics = lineMetrics(line);
    // A line past the last one starts at the end of the text, and lineLength() gives it no
    // characters.
    return metrics ? metrics->begin : length();
}

std::size_t TextField::lineLength(std::size_t line) const
{
    auto metrics = lineMetrics(line);
    return metrics ? metrics->end - metrics->begin : 0;
}

std::string TextField::lineText(std::size_t line) const
{
    auto metrics = lineMetrics(line);
    if (!metrics)
        return {};
    return Utf8::encode(
        std::u32string_view(m_content.text()).substr(metrics->begin, metrics->end - metrics->begin));
}

std::optional<CharacterBox> TextField::charBoundaries(std::size_t index) const
{
    TextLayout const& laidOut = layout();
    // A paragraph break has no box to report. For other characters the box is in layout
    // coordinates, with no scrolling taken off.
    if (index >= length() || m_content.at(index) == StyledText::s_paragraphBreak)
        return std::nullopt;
    PlacedCharacter const& placed = laidOut.characters()[index];
    LineMetrics const& line = laidOut.lines()[placed.line];
    return CharacterBox { placed.x, line.y, placed.advance, line.ascent + line.descent };
}

std::optional<std::size_t> TextField::charIndexAtPoint(double x, double y) const
{
    TextLayout const& laidOut = layout();
    auto const& lines = laidOut.lines();
    if (lines.empty())
        return std::nullopt;
    // The first visible line is shown one gutter below the field's top edge, so this is the layout
    // position of that edge. The index is within the list because scrollV() is clamped to 1 up to
    // a maximum that does not exceed the line count.
    double top = lines[scrollV() - 1].y - TextLayout::s_gutter;
    double contentX = x + scrollH();
    double contentY = y + top;
    for (auto const& line : lines) {
        if (contentY < line.y || contentY >= line.y + line.height())
            continue;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            PlacedCharacter const& placed = laidOut.characters()[i];
            // Half-open, so a point on the border of two characters belongs to the right one. A
            // point beyond a line's last character finds nothing, not the nearest character.
            if (contentX >= placed.x && contentX < placed.x + placed.advance)
                return i;
        }
    }
    return std::nullopt;
}

// Clamped on reading, not on setting, so the setter needs no layout and a position past the end
// can take effect once the text has grown.
std::size_t TextField::scrollV() const { return std::clamp<std::size_t>(m_scrollV, 1, maxScrollV()); }

void TextField::setScrollV(std::size_t line)
{
    m_scrollV = std::max<std::size_t>(1, line);
    ++m_revision;
}

std::size_t TextField::maxScrollV() const
{
    auto const& lines = layout().lines();
    if (lines.empty())
        return 1;
    double visible = fieldHeight() - 2 * TextLayout::s_gutter;
    double bottom = lines.back().y + lines.back().ascent + lines.back().descent;
    std::size_t first = lines.size();
    while (first > 1 && bottom - lines[first - 2].y <= visible + 1e-9)
        --first;
    return first;
}

std::size_t TextField::bottomScrollV() const
{
    auto const& lines = layout().lines();
    if (lines.empty())
        return 1;
    std::size_t first = scrollV() - 1;
    double limit = lines[first].y + fieldHeight() - 2 * TextLayout::s_gutter;
    std::size_t last = first;
    while (last + 1 < lines.size()
        && lines[last + 1].y + lines[last + 1].ascent + lines[last + 1].descent <= limit + 1e-9)
        ++last;
    return last + 1;
}

void TextField::setScrollH(double value)
{
    m_scrollH = std::max(0.0, value);
    ++m_revision;
}

double TextField::maxScrollH() const
{
    // Text of 300 in a visible width of 200 can scroll by 100; text that fits gives 0, not a
    // negative value.
    return std::max(0.0, textWidth() - (fieldWidth() - 2 * TextLayout::s_gutter));
}

std::string TextField::linkAt(double x, double y) const
{
    auto index = charIndexAtPoint(x, y);
    if (!index)
        return {};
    return m_content.formatAt(*index).url.value_or("");
}

bool TextField::clickAt(double x, double y)
{
    std::string url = linkAt(x, y);
    if (url.empty())
        return false;
    if (auto* stage = this->stage())
        stage->openLink(url);
    // True means that the point was on a link, even if the field is on no stage and nothing was
    // opened.
    return true;
}

}
