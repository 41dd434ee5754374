#pragma once

#include "platform/core/Event.h"
#include "platform/core/Value.h"

#include <memory>
#include <string_view>

namespace app {

// The value-changed event of text boxes and check-box groups: a text box sends its text, a
// check-box group a list of the toggled box's name and its new state.
class ThumbnailEvent : public rt::Event {
public:
    static constexpr std::string_view THUMB_CLICKED = "thumbClicked";

    ThumbnailEvent(std::string_view type, rt::Value url, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::string(type), { .bubbles = bubbles, .cancelable = cancelable })
        , m_url(std::move(url))
    {
    }

    rt::Value const& url() const { return m_url; }
    std::shared_ptr<rt::Event> clone() const override { return std::make_shared<ThumbnailEvent>(*this); }

private:
    rt::Value m_url;
};

}
