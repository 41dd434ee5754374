/*
 * Builds page-change requests and recognises refreshes, which are marked by a special page type
 * and id.
 */
#include "src/shell/appManager/AppEvent.h"

#include "src/shell/appManager/AppEventContent.h"

namespace app {

AppEvent::AppEvent(
    std::string pageType, std::string_view eventType, std::string pageId, AppEventOptions options)
    : rt::Event(std::string(eventType), { .bubbles = true })
    , myType(std::move(pageType))
    , myID(pageId == id_not_set ? myType : std::move(pageId))
    , reload(options.reload)
{
}

std::shared_ptr<AppEvent> AppEvent::plainCopy() const
{
    // Copying a refresh event turns its unset id into the page type, yet isRefereshEvent still
    // knows it by type.
    auto copy = std::make_shared<AppEvent>(myType, type(), myID, AppEventOptions { .reload = reload });
    return copy;
}

std::shared_ptr<AppEvent> AppEvent::refreshEvent()
{
    auto event = std::make_shared<AppEventContent>();
    // Set after construction, because a linkless event starts with an empty type and id.
    event->myType = std::string(refresh);
    event->myID = std::string(id_not_set);
    return event;
}

bool AppEvent::isRefereshEvent(AppEvent const* event)
{
    return event && (event->myID == id_not_set || event->myType == refresh);
}

}
