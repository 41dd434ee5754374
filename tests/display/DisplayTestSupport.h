/*
 * Gives the display tests a stage driven by a virtual loop, a rectangle comparison with a
 * tolerance, small builders for shapes and named objects, and a log that turns heard events into
 * text. A test hangs built objects on the fixture's stage, feeds it ticks or input, and compares
 * what came out.
 */
#pragma once

#include "platform/core/VirtualEventLoop.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

#include "tests/support/EventRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rt::test {

// A stage on a virtual loop, design and screen both 768 by 1024 unless told otherwise.
struct StageFixture {
    // Must stay above the stage: members are built in this order, and the stage's initializer
    // takes the loop.
    VirtualEventLoop loop;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(loop, Size { 768, 1024 }, Size { 768, 1024 });
};

inline void expectRect(Rectangle const& actual, Rectangle const& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

inline std::shared_ptr<Shape> filledRect(double x, double y, double width, double height, double alpha = 1)
{
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0x336699, alpha);
    shape->graphics().drawRect(x, y, width, height);
    shape->graphics().endFill();
    return shape;
}

template <typename T = Sprite> std::shared_ptr<T> named(std::string name)
{
    auto object = std::make_shared<T>();
    object->setName(std::move(name));
    return object;
}

// Lines of "<type> <currentTarget name>" in the order listeners heard them.
class EventLog : public EventRecorder {
public:
    EventLog()
        : EventRecorder([](Event const& event) {
            // The cast yields null for a dispatcher that is not a display object, which is then
            // logged as "?".
            auto* object = dynamic_cast<DisplayObject*>(event.currentTarget());
            return event.type() + " " + (object ? object->name() : std::string("?"));
        })
    {
    }
};

}
