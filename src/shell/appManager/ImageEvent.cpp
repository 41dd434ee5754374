/*
 * Builds the bubbling picture event; a clone goes through the same constructor, so it bubbles too.
 */
#include "src/shell/appManager/ImageEvent.h"

namespace app {

ImageEvent::ImageEvent(std::string type, std::string url)
    : rt::Event(std::move(type), { .bubbles = true })
    , url(std::move(url))
{
}

std::shared_ptr<rt::Event> ImageEvent::clone() const { return std::make_shared<ImageEvent>(type(), url); }

}
