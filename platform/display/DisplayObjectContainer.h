#pragma once

#include "platform/display/InteractiveObject.h"

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace rt {

// A display object with children in drawing order: child 0 is drawn first, at the back.
// Adding a child that has a parent elsewhere moves it; an index out of range or an add that
// would make an object its own ancestor throws std::out_of_range / std::invalid_argument.
class DisplayObjectContainer : public InteractiveObject {
public:
    using Child = std::shared_ptr<DisplayObject>;

    DisplayObjectContainer() = default;
    // Children that outlive their container find their parent pointer cleared.
    ~DisplayObjectContainer() override;

    // Puts the child on top (re-adding a child moves it to the top).
    void addChild(Child child);
    void addChildAt(Child child, int index);
    // Removing an object that is not a child does nothing.
    void removeChild(DisplayObject const& child);
    Child removeChildAt(int index);
    void removeChildren();

    int numChildren() const { return static_cast<int>(m_children.size()); }
    Child const& childAt(int index) const;
    std::span<Child const> children() const { return m_children; }
    // -1 when the object is not a child.
    int childIndex(DisplayObject const& child) const;
    void setChildIndex(DisplayObject const& child, int index);
    void swapChildren(DisplayObject const& first, DisplayObject const& second);
    void swapChildrenAt(int first, int second);
    // The first child (in drawing order) of that instance name.
    Child childByName(std::string_view name) const;
    // Whether the object is this container or lies anywhere inside it.
    bool contains(DisplayObject const& object) const;

    // Whether children may take pointer input (this container may still take it as a whole).
    bool mouseChildren() const { return m_mouseChildren; }
    void setMouseChildren(bool enabled) { m_mouseChildren = enabled; }

    // Every drawn object under a point in the root's space, in drawing order (back first).
    // Hidden objects, masks and what a mask cuts away are left out; containers are listed
    // only for content they draw themselves.
    std::vector<Child> objectsUnderPoint(Point global) const;

    bool isContainer() const override { return true; }

protected:
    // Clears the stage pointers of a subtree without events (the stage itself is going).
    static void forgetStage(DisplayObject& object);

private:
    friend class DisplayObject;
    friend class PointerPicker;
    void insertChild(Child child, std::size_t index);
    void collectUnderPoint(Point local, Point global, std::vector<Child>& found) const;
    static void announceStage(DisplayObject& object, Stage* stage);
    static void announceLeavingStage(DisplayObject& object);

    // The children's boundsInParent() side by side, refreshed with localBounds(), so that
    // point searches scan one compact array.
    std::vector<Rectangle> const& childBounds() const;

    std::vector<Child> m_children;
    mutable std::vector<Rectangle> m_childBounds;
    bool m_mouseChildren { true };
};

}
