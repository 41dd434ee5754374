#pragma once

#include "src/host/AppContext.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/InteractiveObject.h"
#include "platform/display/Stage.h"
#include "platform/io/HttpClient.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace app::test {

// Drives a headless run of the app as a user does: finds the clips on show by their instance
// names, taps, drags and pinches at their places on the screen (in screen pixels), presses
// the back key, and waits as a user waits: frames pass and the service's answers arrive.
// Waiting drains the HTTP requests in flight before each frame, so an answer lands on the
// same frame however long the loopback service takes.
class UserHand {
public:
    explicit UserHand(rt::HeadlessBackend& backend)
        : m_backend(backend)
    {
    }

    rt::Stage& stage() const { return m_backend.stage(); }

    // Frames pass, each after the requests in flight have been answered (unless the hand is
    // told not to wait for answers: then they land whenever they come).
    void wait(std::uint64_t frames = 30)
    {
        for (std::uint64_t frame = 0; frame < frames; ++frame) {
            if (m_waitsForAnswers)
                drainRequests();
            if (m_frame)
                m_frame();
            else
                m_backend.runTicks(1);
        }
    }
    void setWaitsForAnswers(bool waits) { m_waitsForAnswers = waits; }
    // What moves one frame on (a benchmark times it and draws the screen); one tick unless set.
    void setFrame(std::function<void()> frame) { m_frame = std::move(frame); }
    // Frames pass until the condition holds; false when it still fails after maxFrames.
    bool waitUntil(std::function<bool()> const& condition, std::uint64_t maxFrames = 600)
    {
        for (std::uint64_t frame = 0; frame < maxFrames; ++frame) {
            if (condition())
                return true;
            wait(1);
        }
        return condition();
    }
    void drainRequests()
    {
        auto& http = AppContext::current().http();
        if (http.hasPendingWork())
            m_backend.loop().runUntil([&http] { return !http.hasPendingWork(); }, 20'000);
    }

    // The first object on show by that path of instance names: the first name anywhere in the
    // tree, each further name anywhere below the one before ("searchCaseBody_mc/kind_mc").
    // Objects hidden themselves or by a container are passed over.
    std::shared_ptr<rt::DisplayObject> find(std::string_view path) const
    {
        std::shared_ptr<rt::DisplayObject> found;
        rt::DisplayObjectContainer const* within = &stage();
        while (!path.empty()) {
            auto slash = path.find('/');
            auto name = path.substr(0, slash);
            found = findShown(*within, name);
            if (!found)
                return nullptr;
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            within = dynamic_cast<rt::DisplayObjectContainer const*>(found.get());
            if (!within && !path.empty())
                return nullptr;
        }
        return found;
    }
    bool isShown(std::string_view path) const { return find(path) != nullptr; }

    // Where a finger lands to hit the object: the first point of a grid over the part of it
    // that is on the screen whose press reaches it (reaches()). None when it is off the screen
    // or covered.
    std::optional<rt::Point> aimAt(rt::DisplayObject const& object) const
    {
        auto screen = stage().screenSize();
        auto topLeft = stage().screenToStage({ 0, 0 });
        auto bottomRight = stage().screenToStage({ screen.width, screen.height });
        auto visible = object.bounds(&stage()).intersection(
            rt::Rectangle::fromEdges(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y));
        if (visible.isEmpty())
            return std::nullopt;
        // The centre first, then a grid from the middle outwards.
        static constexpr double steps[] = { 0.5, 0.3, 0.7, 0.15, 0.85 };
        for (double fy : steps) {
            for (double fx : steps) {
                rt::Point point { visible.x + visible.width * fx, visible.y + visible.height * fy };
                if (reaches(point, object))
                    return stageToScreen(point);
            }
        }
        return std::nullopt;
    }

    // A tap on the object on show by that path; false when there is none or a finger cannot
    // reach it.
    bool tap(std::string_view path)
    {
        auto object = find(path);
        return object && tap(*object);
    }
    bool tap(rt::DisplayObject const& object)
    {
        auto point = aimAt(object);
        if (!point)
            return false;
        tapAt(*point);
        return true;
    }
    void tapAt(rt::Point screen)
    {
        m_backend.tap(screen);
        wait(2);
    }

    // One finger from `from` to `to` in `steps` moves, a frame apart; a fling is a short one.
    void drag(rt::Point from, rt::Point to, int steps = 10)
    {
        m_backend.pointerDown(from);
        wait(1);
        for (int step = 1; step <= steps; ++step) {
            double share = double(step) / steps;
            m_backend.pointerMove({ from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share });
            wait(1);
        }
        m_backend.pointerUp(to);
        wait(2);
    }
    void fling(rt::Point from, rt::Point to) { drag(from, to, 3); }

    // Two fingers about the centre, moving apart (or together) from one distance to the other
    // along the horizontal.
    void pinch(rt::Point centre, double fromDistance, double toDistance, int steps = 6)
    {
        auto& input = stage().input();
        auto finger = [this, centre](double distance, int side) {
            return stage().screenToStage({ centre.x + side * distance / 2, centre.y });
        };
        input.touchBegin(firstPinchFinger, finger(fromDistance, -1));
        input.touchBegin(firstPinchFinger + 1, finger(fromDistance, 1));
        wait(1);
        for (int step = 1; step <= steps; ++step) {
            double distance = fromDistance + (toDistance - fromDistance) * step / steps;
            input.touchMove(firstPinchFinger, finger(distance, -1));
            input.touchMove(firstPinchFinger + 1, finger(distance, 1));
            wait(1);
        }
        input.touchEnd(firstPinchFinger + 1, finger(toDistance, 1));
        input.touchEnd(firstPinchFinger, finger(toDistance, -1));
        wait(2);
    }

    // The hardware back key; answers whether the app left it to the device (leaving the app).
    bool back()
    {
        bool left = m_backend.pressBack();
        wait(2);
        return left;
    }

    rt::Point stageToScreen(rt::Point point) const { return stage().screenMatrix().transformPoint(point); }
    rt::Point screenCentre() const
    {
        auto screen = stage().screenSize();
        return { screen.width / 2, screen.height / 2 };
    }

    // Whether a press at that stage point reaches the object as a user sees it: the press goes
    // to the object or one of its children, or to the clip that holds it (a drawing inside a
    // button) while the object is what is drawn on top there. A drawing of that clip over the
    // object (a cover) takes the press.
    bool reaches(rt::Point stagePoint, rt::DisplayObject const& object) const
    {
        if (!object.hitTestPoint(stagePoint, rt::HitTest::Shape))
            return false;
        auto target = stage().input().pointerTargetAt(stagePoint);
        if (!target || target.get() == &stage())
            return false;
        if (holds(object, target.get()))
            return true;
        return holds(*target, &object) && holds(object, topmostDrawnAt(stagePoint).get());
    }

private:
    // The pointer finger is 0; pinches use two others.
    static constexpr int firstPinchFinger = 1;

    // Breadth first, so the shallowest match wins.
    static std::shared_ptr<rt::DisplayObject> findShown(
        rt::DisplayObjectContainer const& within, std::string_view name)
    {
        std::deque<rt::DisplayObjectContainer const*> queue { &within };
        while (!queue.empty()) {
            auto const* container = queue.front();
            queue.pop_front();
            for (auto const& child : container->children()) {
                if (!child->isVisible())
                    continue;
                if (child->name() == name)
                    return child;
                if (auto const* inner = dynamic_cast<rt::DisplayObjectContainer const*>(child.get()))
                    queue.push_back(inner);
            }
        }
        return nullptr;
    }
    std::shared_ptr<rt::DisplayObject> topmostDrawnAt(rt::Point stagePoint) const
    {
        auto under = stage().objectsUnderPoint(stagePoint);
        return under.empty() ? nullptr : under.back();
    }
    static bool holds(rt::DisplayObject const& outer, rt::DisplayObject const* inner)
    {
        for (rt::DisplayObject const* step = inner; step; step = step->parent()) {
            if (step == &outer)
                return true;
        }
        return false;
    }

    rt::HeadlessBackend& m_backend;
    bool m_waitsForAnswers { true };
    std::function<void()> m_frame;
};

}
