/*
 * Builds an outcome event from a type and a code; clone makes a second one from the same two
 * values.
 */
#include "src/client/restZorvService/RestZorvEvent.h"

namespace app {

RestZorvEvent::RestZorvEvent(std::string_view type, int code)
    : rt::Event(std::string(type))
    , errorCode(code)
{
}

std::shared_ptr<rt::Event> RestZorvEvent::clone() const
{
    return std::make_shared<RestZorvEvent>(type(), errorCode);
}

}
