/*
 * Remembers each field's format at first sight and hands out copies of it until the field leaves
 * the stage.
 */
#include "src/shell/contents/TextManager.h"

#include "platform/core/EventType.h"
#include "platform/display/TextField.h"

namespace app {

rt::TextFormat TextManager::currentFormat(rt::TextField const& field)
{
    auto format = field.defaultTextFormat();
    if (field.length() > 0)
        format.apply(field.textFormat());
    return format;
}

rt::TextFormat TextManager::initialFormat(std::shared_ptr<rt::TextField> const& field)
{
    auto found = m_formats.find(field.get());
    if (found != m_formats.end())
        return found->second.format;
    auto const* key = field.get();
    // Entries are keyed by address, so one that outlived its field could pass an old format to a
    // new field at the same address.
    auto leaving = field->addEventListener(rt::EventType::RemovedFromStage, [this, key](rt::Event& event) {
        if (event.target() == key)
            m_formats.erase(key);
    });
    auto& entry = m_formats[key] = { currentFormat(*field), std::move(leaving) };
    return entry.format;
}

}
