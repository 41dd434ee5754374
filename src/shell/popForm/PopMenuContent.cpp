/*
 * Describes one dialog and works out what the back key answers for a button entry. The constructor
 * brings the frame list to at least the length of the button list, so that both can be read with
 * the same index.
 */
#include "src/shell/popForm/PopMenuContent.h"

#include <stdexcept>

namespace app {

rt::Value PopMenuEntry::backID() const
{
    if (!m_record)
        return rt::Value(m_text);
    if (m_record->id.isUndefined())
        return rt::Value::null();
    return rt::Value(m_record->id.toText());
}

PopMenuContent::PopMenuContent(std::string mainText, std::optional<PopMenuFields> fields,
    std::optional<std::vector<PopMenuEntry>> buttons, std::shared_ptr<rt::DisplayObject> object,
    std::optional<std::vector<unsigned>> buttonFrames, PopMenuContentOptions options)
    : mainTXT(std::move(mainText))
    , fieldDatas(std::move(fields))
    , haveField(fieldDatas.has_value())
    , buttonList(buttons.value_or(std::vector<PopMenuEntry> {}))
    , displayObject(std::move(object))
    , resetScroll(options.resetScroll)
    , justify(options.justify)
{
    if (!buttonFrames) {
        buttonsInterface.assign(buttonList.size(), 1);
        return;
    }
    // The padding below repeats the last frame, so there has to be one.
    if (buttonFrames->empty())
        throw std::invalid_argument("PopMenuContent: a list of button frames needs at least one frame.");
    buttonsInterface = std::move(*buttonFrames);
    // Frames {2, 3} with four buttons become {2, 3, 3, 3}; a list longer than the buttons keeps
    // its extra frames.
    if (buttons && buttonsInterface.size() < buttonList.size())
        buttonsInterface.resize(buttonList.size(), buttonsInterface.back());
}

}
