#pragma once

#include "platform/core/Event.h"

#include <memory>
#include <string>

namespace app {

// A tap on a picture widget; it always bubbles and carries the picture's address.
class ImageEvent : public rt::Event {
public:
    static constexpr char const* IMAGE_SELECTED = "IMAGE_SELECTED";

    explicit ImageEvent(std::string type, std::string url = {});

    std::string url;

    std::shared_ptr<rt::Event> clone() const override;
};

}
