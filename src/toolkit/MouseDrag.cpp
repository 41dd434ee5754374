/*
 * Turns a mouse press and release on the stage into a horizontal swipe and calls the handlers
 * registered for it. The press stores a position and a time, and the release derives a speed from
 * them and compares it with the threshold. All of it works on one state object held by the current
 * application context, so setup has to come before handlers are added.
 */
#include "src/toolkit/MouseDrag.h"

#include "src/host/AppContext.h"

#include "platform/core/EventType.h"
#include "platform/display/MouseEvent.h"

#include <cmath>
#include <vector>

namespace app {

namespace {

    struct MouseDragState {
        rt::Stage* myStage = nullptr;
        std::vector<std::function<void()>> nextFunc;
        std::vector<std::function<void()>> prevFunc;
        // Runs parallel to the two handler lists: index i is one registration in all three.
        std::vector<std::shared_ptr<rt::Rectangle const>> myRect;
        double mouseFirstX = NAN;
        double dragTime = NAN;
        double mouseDragDelta = NAN;
        std::vector<rt::Subscription> hooks;
    };

    MouseDragState& state() { return AppContext::current().facadeState<MouseDragState>(); }

    void press(rt::MouseEvent& event)
    {
        auto& s = state();
        s.mouseFirstX = event.stageX();
        // Holds the press time until the release overwrites it with the duration.
        s.dragTime = s.myStage->loop().now();
    }

    void release(rt::MouseEvent& event)
    {
        auto& s = state();
        double dx = event.stageX() - s.mouseFirstX;
        s.dragTime = s.myStage->loop().now() - s.dragTime;
        // With a threshold of 0.7, moving from x 100 to 240 in 100 ms gives 1.4, a swipe to the
        // right.
        double speed = dx / s.dragTime;
        // No press yet, or no movement within the same millisecond: no speed at all.
        if (std::isnan(speed) || std::abs(speed) < s.mouseDragDelta)
            return;
        rt::Point at { event.stageX(), event.stageY() };
        // Handlers may register or reset: they run from a copy.
        auto nexts = s.nextFunc;
        auto prevs = s.prevFunc;
        auto rects = s.myRect;
        for (std::size_t i = 0; i < nexts.size(); ++i) {
            if (rects[i] && !rects[i]->containsPoint(at))
                continue;
            if (speed > s.mouseDragDelta)
                prevs[i]();
            else if (speed < -s.mouseDragDelta)
                nexts[i]();
        }
    }

}

void MouseDrag::setUp(rt::Stage& getStage, double sens)
{
    auto& s = state();
    // A later call with another stage changes only the threshold; the hooks stay on the first one.
    if (!s.myStage) {
        s.myStage = &getStage;
        s.hooks.push_back(getStage.addEventListener(rt::EventType::MouseDown, [](rt::Event& event) {
            if (auto* mouse = dynamic_cast<rt::MouseEvent*>(&event))
                press(*mouse);
        }));
        s.hooks.push_back(getStage.addEventListener(rt::EventType::MouseUp, [](rt::Event& event) {
            if (auto* mouse = dynamic_cast<rt::MouseEvent*>(&event))
                release(*mouse);
        }));
    }
    s.mouseDragDelta = sens;
}

void MouseDrag::addFunctions(
    std::function<void()> next, std::function<void()> prev, std::shared_ptr<rt::Rectangle const> rect)
{
    auto& s = state();
    if (!s.myStage)
        return;
    // Calling an empty std::function throws, so a missing handler becomes one that does nothing.
    s.nextFunc.push_back(next ? std::move(next) : [] {});
    s.prevFunc.push_back(prev ? std::move(prev) : [] {});
    s.myRect.push_back(std::move(rect));
}

void MouseDrag::reset()
{
    // Stage, hooks and threshold survive, so handlers can be added again without another setup.
    auto& s = state();
    s.nextFunc.clear();
    s.prevFunc.clear();
    s.myRect.clear();
}

double MouseDrag::mouseDragDelta() { return state().mouseDragDelta; }

bool MouseDrag::isSetUp() { return state().myStage != nullptr; }

}
