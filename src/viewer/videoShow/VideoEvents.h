#pragma once

#include "platform/core/Event.h"

#include <memory>
#include <string>

namespace app {

// The bubbling event of a video surface with the play flag.
class VideoEvents : public rt::Event {
public:
    static constexpr char const* VIDEO_LOADED = "VIDEO_LOADED";
    static constexpr char const* VIDEO_NOT_FOUND = "VIDEO_NOT_FOUND";
    static constexpr char const* VIDEO_STATUS_CHANGED = "VIDEO_STATUS_CHANGED";

    explicit VideoEvents(std::string type, bool StatusPlay = false);

    bool statusPlay = false;

    std::shared_ptr<rt::Event> clone() const override;
};

}
