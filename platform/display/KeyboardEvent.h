#pragma once

#include "platform/core/Event.h"

#include <cstdint>

namespace rt {

// Key codes the app listens for.
namespace KeyCode {
    inline constexpr uint32_t Backspace = 8;
    inline constexpr uint32_t Enter = 13;
    inline constexpr uint32_t PageUp = 33;
    inline constexpr uint32_t Home = 36;
    // The hardware back key of a phone.
    inline constexpr uint32_t Back = 0x01000016;
}

// A key going down or up; bubbles from the focused object to the stage. Preventing the
// default of the back key keeps the app from being left.
class KeyboardEvent : public Event {
public:
    struct Data {
        uint32_t keyCode { 0 };
        uint32_t charCode { 0 };
        double timestamp { 0 };
    };

    KeyboardEvent(std::string type, Data data)
        : Event(std::move(type), { .bubbles = true, .cancelable = true })
        , m_data(data)
    {
    }

    uint32_t keyCode() const { return m_data.keyCode; }
    uint32_t charCode() const { return m_data.charCode; }
    double timestamp() const { return m_data.timestamp; }

    std::shared_ptr<Event> clone() const override { return std::make_shared<KeyboardEvent>(type(), m_data); }

private:
    Data m_data;
};

}
