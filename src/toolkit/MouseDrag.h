#pragma once

#include "platform/display/Rectangle.h"
#include "platform/display/Stage.h"

#include <functional>
#include <memory>

namespace app {

// The stage-wide detector of quick horizontal swipes: at each release, a horizontal speed
// above the threshold calls the previous handler of every pair whose area holds the release
// point (a swipe to the right), one below minus the threshold the next handler.
class MouseDrag {
public:
    MouseDrag() = delete;

    // The first call hooks the given stage for the run; every call sets the threshold in
    // pixels per millisecond.
    static void setUp(rt::Stage& getStage, double sens = 0.7);
    // The area is kept by reference, so its owner may move it later; none means anywhere.
    static void addFunctions(std::function<void()> next, std::function<void()> prev,
        std::shared_ptr<rt::Rectangle const> rect = nullptr);
    static void reset();

    static double mouseDragDelta();
    static bool isSetUp();
};

}
