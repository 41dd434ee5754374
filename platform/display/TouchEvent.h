/*
 * Carries one touch sample through event dispatch. The constructor fixes the flags, bubbling and
 * not cancelable, and stores the data, which the accessors only read. clone passes the same type
 * and data to that constructor, so a copy reports the same values and flags as the event it came
 * from.
 */
#pragma once

#include "platform/core/Event.h"
#include "platform/display/Point.h"

namespace rt {

// One raw touch point beginning, moving or ending; bubbles. `local` is in the target's space.
class TouchEvent : public Event {
public:
    struct Data {
        int touchPointId { 0 };
        bool isPrimaryTouchPoint { false };
        Point stage {};
        Point local {};
        double timestamp { 0 };
    };

    TouchEvent(std::string type, Data data)
        : Event(std::move(type), { .bubbles = true, .cancelable = false })
        , m_data(data)
    {
    }

    int touchPointId() const { return m_data.touchPointId; }
    bool isPrimaryTouchPoint() const { return m_data.isPrimaryTouchPoint; }
    double stageX() const { return m_data.stage.x; }
    double stageY() const { return m_data.stage.y; }
    double localX() const { return m_data.local.x; }
    double localY() const { return m_data.local.y; }
    double timestamp() const { return m_data.timestamp; }

    std::shared_ptr<Event> clone() const override { return std::make_shared<TouchEvent>(type(), m_data); }

private:
    // Set once by the constructor; no method here changes it.
    Data m_data;
};

}
