#pragma once

#include "platform/core/Event.h"
#include "platform/display/Point.h"

namespace rt {

enum class GesturePhase { Begin, Update, End, All };

// A two-finger pan, zoom or rotate step; bubbles. Offsets, scales and rotation are the change
// since the previous event of the gesture; `local` is in the target's space.
class TransformGestureEvent : public Event {
public:
    struct Data {
        GesturePhase phase { GesturePhase::Update };
        Point stage {};
        Point local {};
        double offsetX { 0 };
        double offsetY { 0 };
        double scaleX { 1 };
        double scaleY { 1 };
        double rotation { 0 }; // degrees
        double timestamp { 0 };
    };

    TransformGestureEvent(std::string type, Data data)
        : Event(std::move(type), { .bubbles = true, .cancelable = false })
        , m_data(data)
    {
    }

    GesturePhase phase() const { return m_data.phase; }
    double stageX() const { return m_data.stage.x; }
    double stageY() const { return m_data.stage.y; }
    double localX() const { return m_data.local.x; }
    double localY() const { return m_data.local.y; }
    double offsetX() const { return m_data.offsetX; }
    double offsetY() const { return m_data.offsetY; }
    double scaleX() const { return m_data.scaleX; }
    double scaleY() const { return m_data.scaleY; }
    double rotation() const { return m_data.rotation; }
    double timestamp() const { return m_data.timestamp; }

    std::shared_ptr<Event> clone() const override
    {
        return std::make_shared<TransformGestureEvent>(type(), m_data);
    }

private:
    Data m_data;
};

}
