#pragma once

#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Value.h"

#include <memory>

namespace app {

// What the optional native video-gallery extension offers, looked up by its class name in the
// class registry: a browse operation and a selection event whose data holds the chosen video's
// "id", "url", "rawPath", "resultCode" and "title".
class NativeVideoGallery : public rt::EventDispatcher {
public:
    static constexpr char const* className = "com.zorvane.extensions.VideoGalleryManager";
    static constexpr char const* SELECT = "select";

    class SelectEvent : public rt::Event {
    public:
        explicit SelectEvent(rt::Value Data)
            : rt::Event(SELECT)
            , data(std::move(Data))
        {
        }
        rt::Value data;
        std::shared_ptr<rt::Event> clone() const override { return std::make_shared<SelectEvent>(data); }
    };

    virtual void browseForVideo() = 0;
};

}
