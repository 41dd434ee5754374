/*
 * Turns a click into an image event carrying the current URL, or an empty string when there is
 * none.
 */
#include "src/shell/appManager/Image.h"

#include "src/shell/appManager/ImageEvent.h"

#include "platform/core/EventType.h"

namespace app {

Image::Image()
{
    m_imageSubscriptions.add(addEventListener(rt::EventType::Click, [this](rt::Event&) { selected(); }));
}

// Ignores both arguments; a derived class has to set URL.
void Image::setUp(std::optional<std::string>, ImageArea) { }

void Image::selected()
{
    ImageEvent event(ImageEvent::IMAGE_SELECTED, URL.value_or(""));
    dispatchEvent(event);
}

}
