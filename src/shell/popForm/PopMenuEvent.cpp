/*
 * Carries a dialog's answer and puts the note under "0" when a field set comes without that tag;
 * with no field set, field stays empty.
 */
#include "src/shell/popForm/PopMenuEvent.h"

namespace app {

PopMenuEvent::PopMenuEvent(std::string type, rt::Value id, std::optional<rt::ValueObject> fields,
    std::string title, PopMenuEventOptions options)
    : rt::Event(std::move(type), { .bubbles = options.bubbles })
    , buttonID(std::move(id))
    , buttonTitle(std::move(title))
{
    if (!fields)
        return;
    field = std::move(*fields);
    if (!field.has("0"))
        field.set("0", rt::Value(fieldsNote));
}

std::shared_ptr<rt::Event> PopMenuEvent::clone() const
{
    // Passing no fields skips the note, so the copy's field equals this one's even when that is
    // empty.
    auto copy = std::make_shared<PopMenuEvent>(
        type(), buttonID, std::nullopt, buttonTitle, PopMenuEventOptions { .bubbles = bubbles() });
    copy->field = field;
    return copy;
}

}
