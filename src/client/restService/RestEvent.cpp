/*
 * Builds an event that owns copies of its messages; clone goes through the same constructor, so a
 * clone shares no message object with its source.
 */
#include "src/client/restService/RestEvent.h"

#include <string>

namespace app::restService {

RestEvent::RestEvent(std::string_view type, int code, Messages const& given)
    : rt::Event(std::string(type))
    , errorCode(code)
{
    for (auto const& message : given) {
        // Null entries are dropped, so messages can be shorter than the list given.
        if (message)
            messages.push_back(std::make_shared<ClientMessageViewModel>(*message));
    }
}

std::shared_ptr<rt::Event> RestEvent::clone() const
{
    return std::make_shared<RestEvent>(type(), errorCode, messages);
}

}
