#pragma once

#include "platform/core/Event.h"

#include <memory>
#include <string>
#include <string_view>

namespace app {

// The photo list's events: a row's edit and delete buttons (with the row's index as text) and
// the end of the photos' encoding.
class BitmapImageEvent : public rt::Event {
public:
    static constexpr std::string_view EDIT_IMAGE = "EDIT_IMAGE";
    static constexpr std::string_view DELET_IMAGE = "DELET_IMAGE";
    static constexpr std::string_view BASE64_COMPELETED = "BASE64_COMPELETED";

    explicit BitmapImageEvent(
        std::string_view type, std::string id = {}, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::string(type), { .bubbles = bubbles, .cancelable = cancelable })
        , m_id(std::move(id))
    {
    }

    std::string const& id() const { return m_id; }
    std::shared_ptr<rt::Event> clone() const override { return std::make_shared<BitmapImageEvent>(*this); }

private:
    std::string m_id;
};

}
