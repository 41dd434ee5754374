#pragma once

#include "platform/core/ClassRegistry.h"
#include "platform/core/EventType.h"
#include "platform/core/Record.h"
#include "platform/core/Subscription.h"
#include "platform/core/Value.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Point.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct FindClassOptions {
    bool searchOnGrandChilds = false;
};

struct MouseAccessOptions {
    bool ignoreAllTextsOnTheStage = true;
    // The test point in stage coordinates; the centre of the object's bounds when unset.
    std::optional<rt::Point> conrollPosition {};
};

// Display-tree helpers used everywhere: parts by instance name or class, detaching, buttons,
// visibility and scale up to the root, classes by qualified name, the covered-by-something
// test of native overlays, and the plain copy of a record.
class Obj {
public:
    Obj() = delete;

    // A class found by its qualified name in the closed class registry.
    struct Class {
        std::string qualifiedName;
        std::shared_ptr<rt::Object> create() const
        {
            return rt::ClassRegistry::shared().create(qualifiedName);
        }
        bool isInstance(rt::Object const& object) const
        {
            return rt::ClassRegistry::shared().isA(object, qualifiedName);
        }
    };

    // The first direct child of that name; none when it is not a T.
    template <typename T = rt::DisplayObject>
    static std::shared_ptr<T> get(std::string_view name, rt::DisplayObjectContainer const* container)
    {
        if (!container)
            return nullptr;
        return std::dynamic_pointer_cast<T>(container->childByName(name));
    }

    template <typename T>
    static std::shared_ptr<T> findThisClass(
        rt::DisplayObjectContainer const* container, FindClassOptions options = {})
    {
        if (!container)
            return nullptr;
        for (auto const& child : container->children()) {
            if (auto match = std::dynamic_pointer_cast<T>(child))
                return match;
            if (!options.searchOnGrandChilds)
                continue;
            if (auto const* clip = dynamic_cast<rt::MovieClip const*>(child.get())) {
                if (auto found = findThisClass<T>(clip, options))
                    return found;
            }
        }
        return nullptr;
    }

    template <typename T>
    static std::vector<std::shared_ptr<T>> findAllClass(rt::DisplayObjectContainer const* container)
    {
        std::vector<std::shared_ptr<T>> found;
        if (container)
            collectClass(*container, found);
        return found;
    }

    // Every container of that name in the subtree, the given one last; one none entry when
    // nothing matches. Throws std::invalid_argument without a container.
    static std::vector<std::shared_ptr<rt::DisplayObjectContainer>> getAllChilds(
        std::string_view name, rt::DisplayObjectContainer* container);

    static void remove(rt::DisplayObject* object);

    // Wires the click handler exactly once however often it is called.
    template <typename Owner, typename E>
    [[nodiscard]] static rt::Subscription setButton(
        rt::DisplayObject* object, Owner* owner, void (Owner::*handler)(E&))
    {
        if (!object)
            return {};
        if (auto* clip = dynamic_cast<rt::MovieClip*>(object)) {
            clip->setMouseChildren(false);
            clip->setButtonMode(true);
        }
        object->removeEventListener(rt::EventType::Click, owner, handler);
        return object->addEventListener(rt::EventType::Click, owner, handler);
    }

    static bool getVisible(rt::DisplayObject const* object);
    static bool getImOnStage(rt::DisplayObject const*) { return true; }
    static double getScale(rt::DisplayObject const* object);

    static std::optional<Class> generateClass(std::string_view qualifiedName);
    static std::optional<Class> getObjectClass(rt::Object const& object);

    // A class-free key-value copy of the record's fields; vectors become plain lists.
    static rt::Value createReadAbleObject(rt::Record const& record);

    static bool isAccesibleByMouse(rt::DisplayObject const* object, MouseAccessOptions const& options = {});

    static bool imInStage(rt::DisplayObject const* object);
    static void moveToFront(rt::DisplayObject* clip);
    static void moveFront(rt::DisplayObject* object);
    // Calls back with the clip and every clip nested in it whenever anything is added inside
    // it, until the clip leaves the stage.
    static void onAddSomething(
        std::shared_ptr<rt::MovieClip> const& clip, std::function<void(rt::MovieClip&)> callback);
    static void setPosition(rt::DisplayObject* object, rt::Point point);
    static std::vector<std::shared_ptr<rt::MovieClip>> getChildIn(
        std::string_view name, rt::DisplayObjectContainer const* container);
    static void playAll(rt::MovieClip* clip);
    static void stopAll(rt::MovieClip* clip);
    static std::string displayObjectInfo(rt::DisplayObject const* object);

private:
    template <typename T>
    static void collectClass(
        rt::DisplayObjectContainer const& container, std::vector<std::shared_ptr<T>>& found)
    {
        for (auto const& child : container.children()) {
            if (auto match = std::dynamic_pointer_cast<T>(child))
                found.push_back(std::move(match));
            if (auto const* inner = dynamic_cast<rt::DisplayObjectContainer const*>(child.get()))
                collectClass(*inner, found);
        }
    }
};

}
