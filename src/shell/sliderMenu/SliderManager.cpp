/*
 * Turns presses, releases and frame ticks on the stage into the sliding of up to four edge menus.
 * Two values in the shared SliderState decide the picture: current, the edge that is open or being
 * dragged (empty when closed), and pressPoint, set while a drag lasts. Presses, releases and the
 * public calls change these two, and frameStep turns them into positions and clip frames, so an
 * opening or closing shows over the following ticks. setMenu must come first, since it supplies
 * the stage that the pointer is read from.
 */
#include "src/shell/sliderMenu/SliderManager.h"

#include "src/host/AppContext.h"

#include "platform/core/EventType.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

namespace app {

namespace {

    struct Slot {
        // Weak, so registering a menu does not keep its clip alive; presses and placing skip a
        // clip that is gone.
        std::weak_ptr<rt::MovieClip> menu;
        // How far the root or the menu travels when fully open. It must not be negative, because
        // targetOffset clamps between 0 and this value.
        double distance = 0;
        // Where the clip stood at registration: its closed position when the menus move instead of
        // the root.
        rt::Point rest;
    };

    struct Excluded {
        std::weak_ptr<rt::DisplayObject> object;
        rt::Point place;
    };

    struct SliderState {
        std::array<std::optional<Slot>, 4> slots;
        std::string current;
        // Set from a grabbing press until its release. For a left or right menu that is already
        // open it is shifted, so that pointer minus pressPoint gives the whole offset and not just
        // the drag.
        std::optional<rt::Point> pressPoint;
        bool moveStage = true;
        bool manageFrames = true;
        bool locked = false;
        std::weak_ptr<rt::DisplayObject> root;
        rt::Stage* stage = nullptr;
        std::vector<Excluded> excluded;
        // The remaining way is divided by this on each step: 2 covers half of it, 1 lands at once.
        double easing = 2;
        rt::SubscriptionBag subscriptions;
    };

    // A position in this list is also the index into slots, and openMenu without an edge searches
    // in this order.
    constexpr std::array<std::string_view, 4> edges { SliderManager::LEFT_MENU, SliderManager::RIGHT_MENU,
        SliderManager::TOP_MENU, SliderManager::BOTTOM_MENU };
    constexpr std::array<std::size_t, 4> tickOrder { 0, 2, 1, 3 }; // left, top, right, bottom

    SliderState& state() { return AppContext::current().facadeState<SliderState>(); }

    std::size_t indexOf(std::string_view edge)
    {
        auto found = std::ranges::find(edges, edge);
        if (found == edges.end())
            throw std::invalid_argument("No slide-out menu edge named " + std::string(edge));
        return std::size_t(found - edges.begin());
    }

    // Null for the empty edge and for an edge without a menu; an unknown name throws from indexOf.
    Slot* slotOf(std::string_view edge)
    {
        if (edge.empty())
            return nullptr;
        auto& slot = state().slots[indexOf(edge)];
        return slot ? &*slot : nullptr;
    }

    std::shared_ptr<rt::MovieClip> clipOf(std::string_view edge)
    {
        auto* slot = slotOf(edge);
        return slot ? slot->menu.lock() : nullptr;
    }

    // The topmost ancestor below the stage: the app's main clip.
    std::shared_ptr<rt::DisplayObject> rootOf(rt::DisplayObject& object)
    {
        rt::DisplayObject* top = &object;
        while (top->parent() && top->parent() != top->stage())
            top = top->parent();
        return top->strongReference();
    }

    rt::Point stagePointer() { return state().stage->input().pointerPosition(); }

    rt::Point rootPointer()
    {
        auto root = state().root.lock();
        return root ? root->globalToLocal(stagePointer()) : stagePointer();
    }

    double distanceOf(std::string_view edge)
    {
        auto* slot = slotOf(edge);
        return slot ? slot->distance : 0;
    }

    void close() { state().current.clear(); }

    // The name is stored unchecked, so callers must pass one of the four edges: the next frame
    // step looks it up and throws on an unknown one.
    void takeEdge(std::string_view edge) { state().current = std::string(edge); }

    // Grabs the left menu and reports whether it did. A closed menu is taken from the zone at the
    // edge. An open one is taken by a press beyond openLimit, which with moveStage is the root's
    // own left border, so a press on the strip that the slid root leaves free is no grab.
    bool pressOnLeft(rt::Point point)
    {
        auto& kept = state();
        auto menu = clipOf(SliderManager::LEFT_MENU);
        if (!menu)
            return false;
        bool current = kept.current == SliderManager::LEFT_MENU;
        double x = kept.moveStage ? rootPointer().x : point.x;
        double openLimit = kept.moveStage ? 0 : menu->x();
        if (!((!current && x < SliderManager::grabZone) || (current && x > openLimit)))
            return false;
        // The press is moved back by the way already slid. With the root at 200 and a press at
        // 250, pressPoint.x becomes 50; a pointer moved to 230 then gives offset 180, so the root
        // does not jump when it is grabbed.
        if (current) {
            auto root = kept.root.lock();
            kept.pressPoint->x -= kept.moveStage ? (root ? root->x() : 0) : menu->x();
        }
        takeEdge(SliderManager::LEFT_MENU);
        return true;
    }

    bool pressOnRight(rt::Point point)
    {
        auto& kept = state();
        auto menu = clipOf(SliderManager::RIGHT_MENU);
        if (!menu)
            return false;
        bool current = kept.current == SliderManager::RIGHT_MENU;
        double x = kept.moveStage ? rootPointer().x : point.x;
        if (!((!current && x > menu->x() - SliderManager::grabZone)
                || (current && x < menu->x() + SliderManager::grabZone)))
            return false;
        // Offsets are negative on this side. With a distance of 200, a press at 100 on a fully
        // open menu is stored as 300, and 100 - 300 gives back -200, the open offset.
        if (current) {
            auto root = kept.root.lock();
            if (kept.moveStage)
                kept.pressPoint->x -= root ? root->x() : 0;
            else
                kept.pressPoint->x += distanceOf(SliderManager::RIGHT_MENU);
        }
        takeEdge(SliderManager::RIGHT_MENU);
        return true;
    }

    // Works in stage coordinates and takes an edge only while it is not current. An open top or
    // bottom menu is therefore not dragged again; a press that finds no other edge goes on to the
    // closing check in onPress.
    bool pressOnTopOrBottom(rt::Point point)
    {
        auto& kept = state();
        if (clipOf(SliderManager::TOP_MENU) && point.y < SliderManager::grabZone
            && kept.current != SliderManager::TOP_MENU) {
            takeEdge(SliderManager::TOP_MENU);
            return true;
        }
        auto bottom = clipOf(SliderManager::BOTTOM_MENU);
        if (bottom && point.y > bottom->y() - SliderManager::grabZone
            && kept.current != SliderManager::BOTTOM_MENU) {
            takeEdge(SliderManager::BOTTOM_MENU);
            return true;
        }
        return false;
    }

    void onPress()
    {
        auto& kept = state();
        if (kept.locked)
            return;
        auto point = stagePointer();
        // Has to be set before the tests, since the left and right ones shift it in place.
        kept.pressPoint = point;
        // The first edge that accepts wins, so in a corner left and right come before top and
        // bottom.
        if (pressOnLeft(point) || pressOnRight(point) || pressOnTopOrBottom(point))
            return;
        // Nothing was grabbed: without pressPoint the coming release is ignored and a menu that
        // stays open keeps aiming at its full distance.
        kept.pressPoint.reset();
        auto menu = clipOf(kept.current);
        if (!(menu && menu->bounds(kept.stage).containsPoint(rootPointer())))
            close();
    }

    // Decides whether a drag ends open or closed by comparing it with half the slide distance. For
    // a left menu of distance 200, a release at dx 80 closes it, while at dx 120 it stays current
    // and the ticks carry it on to 200.
    void onRelease()
    {
        auto& kept = state();
        if (!kept.pressPoint || kept.locked)
            return;
        auto point = stagePointer();
        double half = distanceOf(kept.current) / 2;
        double dx = point.x - kept.pressPoint->x;
        double dy = std::abs(point.y - kept.pressPoint->y);
        bool closes = (kept.current == SliderManager::LEFT_MENU && dx < half)
            || (kept.current == SliderManager::RIGHT_MENU && dx > -half)
            || ((kept.current == SliderManager::TOP_MENU || kept.current == SliderManager::BOTTOM_MENU)
                && dy < half);
        if (closes)
            close();
        // Without this, targetOffset would go on following the pointer after the release.
        kept.pressPoint.reset();
    }

    // The offset that the current edge asks for: pointer minus pressPoint during a drag, otherwise
    // the full distance, and zero when no edge is current. Right and bottom menus count downwards,
    // so a right menu of distance 200 ranges from -200 to 0.
    rt::Point targetOffset()
    {
        auto& kept = state();
        double d = distanceOf(kept.current);
        rt::Point offset;
        auto pointer = stagePointer();
        if (kept.current == SliderManager::LEFT_MENU || kept.current == SliderManager::RIGHT_MENU) {
            double sign = kept.current == SliderManager::LEFT_MENU ? 1 : -1;
            offset.x = kept.pressPoint ? pointer.x - kept.pressPoint->x : sign * d;
            // Stops a drag from pulling past fully open or pushing past closed.
            offset.x = sign > 0 ? std::clamp(offset.x, 0.0, d) : std::clamp(offset.x, -d, 0.0);
        } else if (!kept.current.empty()) {
            double sign = kept.current == SliderManager::TOP_MENU ? 1 : -1;
            offset.y = kept.pressPoint ? pointer.y - kept.pressPoint->y : sign * d;
            offset.y = sign > 0 ? std::clamp(offset.y, 0.0, d) : std::clamp(offset.y, -d, 0.0);
        }
        return offset;
    }

    // offset is the target, rootOffset the place where the root stands now. A menu that is not
    // current goes to frame 1 and, when the root stays put, is eased back to its rest.
    void placeMenus(rt::Point offset, rt::Point rootOffset)
    {
        auto& kept = state();
        for (auto index : tickOrder) {
            auto& slot = kept.slots[index];
            auto menu = slot ? slot->menu.lock() : nullptr;
            if (!menu)
                continue;
            bool current = edges[index] == kept.current;
            if (kept.manageFrames) {
                int frame = 1;
                if (current) {
                    // With moveStage the frame follows the eased root, otherwise the target. At 55
                    // of 200 with 20 frames the share is 0.275, which makes 5.5 and is rounded up
                    // to frame 6.
                    auto p = kept.moveStage ? rootOffset : offset;
                    double share = std::min(1.0, std::hypot(p.x, p.y) / slot->distance);
                    frame = std::max(1, int(std::ceil(share * menu->totalFrames())));
                }
                menu->gotoAndStop(frame);
            }
            if (!kept.moveStage) {
                rt::Point target
                    = current ? rt::Point { slot->rest.x + offset.x, slot->rest.y + offset.y } : slot->rest;
                menu->setX(menu->x() + (target.x - menu->x()) / kept.easing);
                menu->setY(menu->y() + (target.y - menu->y()) / kept.easing);
            }
        }
    }

    void frameStep()
    {
        auto& kept = state();
        auto offset = targetOffset();
        auto root = kept.root.lock();
        if (kept.moveStage && root) {
            // A root at 0 with target 200 goes to 100, 150, 175 on successive ticks.
            root->setX(root->x() + (offset.x - root->x()) / kept.easing);
            root->setY(root->y() + (offset.y - root->y()) / kept.easing);
        }
        // Read after the root has moved, so that frames and excluded objects match this tick's
        // position.
        rt::Point rootOffset = root ? rt::Point { root->x(), root->y() } : rt::Point {};
        if (kept.manageFrames || !kept.moveStage)
            placeMenus(offset, rootOffset);
        // For a direct child of the root recorded at 40, a root at 100 gives -60, which is still
        // 40 on the stage.
        for (auto const& excluded : kept.excluded) {
            if (auto object = excluded.object.lock())
                object->setPosition({ excluded.place.x - rootOffset.x, excluded.place.y - rootOffset.y });
        }
    }

    // A slot counts even after its clip is gone, so later setMenu calls do not add the stage
    // listeners again.
    bool anyRegistered()
    {
        return std::ranges::any_of(state().slots, [](auto const& slot) { return slot.has_value(); });
    }

}

void SliderManager::setMenu(
    std::shared_ptr<rt::MovieClip> const& menu, double slideDistance, SliderMenuOptions options)
{
    auto& kept = state();
    // These two settings are shared, so the latest call decides for all registered menus.
    kept.moveStage = options.moveStage;
    kept.manageFrames = options.manageFrames;
    if (options.manageFrames)
        menu->stop();
    if (!anyRegistered()) {
        // A detached clip has no stage to listen to, and rootOf would stop at the top of the
        // detached branch.
        if (!menu->stage())
            throw std::logic_error("A slide-out menu must be on the stage when it is registered.");
        kept.root = rootOf(*menu);
        kept.stage = menu->stage();
        kept.subscriptions.add(
            kept.stage->addEventListener(rt::EventType::MouseDown, [](rt::Event&) { onPress(); }));
        kept.subscriptions.add(
            kept.stage->addEventListener(rt::EventType::MouseUp, [](rt::Event&) { onRelease(); }));
        kept.subscriptions.add(
            kept.stage->addEventListener(rt::EventType::EnterFrame, [](rt::Event&) { frameStep(); }));
    }
    // Replaces an earlier menu of the same edge. The clip's present position becomes its rest, so
    // it has to be registered while closed.
    kept.slots[indexOf(options.edge)]
        = Slot { .menu = menu, .distance = slideDistance, .rest = { menu->x(), menu->y() } };
}

// Also lifts a lock and ends a drag, so that the ticks head for the full distance instead of the
// pointer.
void SliderManager::openMenu(std::string_view edge)
{
    auto& kept = state();
    kept.locked = false;
    kept.pressPoint.reset();
    if (edge.empty()) {
        auto first
            = std::ranges::find_if(edges, [](std::string_view name) { return slotOf(name) != nullptr; });
        if (first == edges.end())
            return;
        edge = *first;
    }
    takeEdge(edge);
}

void SliderManager::hide(bool atOnce)
{
    // Before the first setMenu there is no stage, and frameStep reads the pointer through it.
    if (!anyRegistered())
        return;
    auto& kept = state();
    kept.pressPoint.reset();
    close();
    if (!atOnce)
        return;
    // A divisor of 1 makes this single step cover the whole gap; the usual 2 is then put back for
    // the ticks.
    kept.easing = 1;
    frameStep();
    kept.easing = 2;
}

bool SliderManager::isOpen() { return !state().current.empty(); }

std::string const& SliderManager::currentEdge() { return state().current; }

// Naming the current edge closes it, and another edge takes over directly. Either way a lock is
// lifted and a drag ended.
void SliderManager::switchMenu(std::string_view edge)
{
    auto& kept = state();
    kept.locked = false;
    kept.pressPoint.reset();
    if (kept.current == edge)
        close();
    else
        takeEdge(edge);
}

// A lock holds off presses and releases, not the ticks, so a menu closed here still slides shut.
// openMenu and switchMenu lift it just as unLock does.
void SliderManager::lock(SliderLock options)
{
    if (options.closeFirst)
        close();
    state().locked = true;
}

void SliderManager::unLock() { state().locked = false; }

// The position of this moment is the one that will be held, so call it while the root is at its
// origin; otherwise the next tick shifts the object by the root's offset.
void SliderManager::doNotActOnThisObject(std::shared_ptr<rt::DisplayObject> const& object)
{
    state().excluded.push_back({ object, { object->x(), object->y() } });
}

bool SliderManager::moveStage() { return state().moveStage; }

}
