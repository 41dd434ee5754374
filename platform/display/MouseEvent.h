#pragma once

#include "platform/core/Event.h"
#include "platform/display/Point.h"

namespace rt {

// Press, move, release, click and wheel; bubbles. `local` is in the target's space.
class MouseEvent : public Event {
public:
    struct Data {
        Point stage {};
        Point local {};
        int delta { 0 };
        bool buttonDown { false };
        double timestamp { 0 };
    };

    MouseEvent(std::string type, Data data)
        : Event(std::move(type), { .bubbles = true, .cancelable = false })
        , m_data(data)
    {
    }

    double stageX() const { return m_data.stage.x; }
    double stageY() const { return m_data.stage.y; }
    double localX() const { return m_data.local.x; }
    double localY() const { return m_data.local.y; }
    // Wheel notches; positive turns away from the user.
    int delta() const { return m_data.delta; }
    bool buttonDown() const { return m_data.buttonDown; }
    // Milliseconds on the loop's clock when the input arrived.
    double timestamp() const { return m_data.timestamp; }

    std::shared_ptr<Event> clone() const override { return std::make_shared<MouseEvent>(type(), m_data); }

private:
    Data m_data;
};

}
