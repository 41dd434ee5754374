#pragma once

#include "src/shell/popForm/PopButtonData.h"
#include "src/shell/popForm/PopMenuFields.h"

#include "platform/core/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class DisplayObject;
}

namespace app {

// One entry of a dialog's button list: a text (a button with that title), a record, or the
// empty text, a 20-unit gap without a button.
class PopMenuEntry {
public:
    PopMenuEntry(std::string text)
        : m_text(std::move(text))
    {
    }
    PopMenuEntry(char const* text)
        : m_text(text)
    {
    }
    PopMenuEntry(std::shared_ptr<PopButtonData> record)
        : m_record(std::move(record))
    {
    }

    std::shared_ptr<PopButtonData> const& record() const { return m_record; }
    bool isGap() const { return !m_record && m_text.empty(); }
    // The record's title or the text itself.
    std::string title() const { return m_record ? m_record->title.value_or("") : m_text; }
    // What the back key answers when it picks this entry: the text itself, or the record's id
    // as text (null while unset).
    rt::Value backID() const;
    // Frame 0: no button is drawn and no room is taken.
    bool isHidden() const { return m_record && m_record->buttonFrame == 0; }

private:
    std::string m_text;
    std::shared_ptr<PopButtonData> m_record;
};

struct PopMenuContentOptions {
    // Open scrolled to the top; otherwise keep the scroll of the dialog shown before.
    bool resetScroll = true;
    // The main text as justified rich text, else plain shaped lines.
    bool justify = false;
};

// The description of one dialog: its main text, input fields, buttons, an embedded display
// object and the frames (looks) of the text buttons.
struct PopMenuContent {
    // `buttonFrames`, when given, holds at least one frame (std::invalid_argument otherwise):
    // it is padded with its last frame to the length of the button list.
    explicit PopMenuContent(std::string mainText = "", std::optional<PopMenuFields> fields = std::nullopt,
        std::optional<std::vector<PopMenuEntry>> buttons = std::nullopt,
        std::shared_ptr<rt::DisplayObject> object = nullptr,
        std::optional<std::vector<unsigned>> buttonFrames = std::nullopt, PopMenuContentOptions options = {});

    std::string mainTXT;
    std::optional<PopMenuFields> fieldDatas;
    bool haveField = false;
    std::vector<PopMenuEntry> buttonList;
    std::vector<unsigned> buttonsInterface;
    std::shared_ptr<rt::DisplayObject> displayObject;
    bool resetScroll = true;
    bool justify = false;
};

}
