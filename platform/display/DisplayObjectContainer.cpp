/*
 * Keeps a list of children and the links that go with it, telling listeners as objects join or
 * leave, and searches the tree for objects under a point. Adding runs from addChild through
 * addChildAt to insertChild, which links the child first and then sends the events. Removing works
 * the other way round: events go out while the links still stand, and the links are cut last.
 * Listeners may change the tree in the middle of either, so the code holds its own references,
 * walks copied lists and looks at the links again afterwards. A child's position is its drawing
 * order and also pairs it with its box in m_childBounds.
 */
#include "platform/display/DisplayObjectContainer.h"

#include "platform/core/EventType.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <stdexcept>

namespace rt {

namespace {

    // Right and bottom edges count as inside: a box from 0 to 10 takes x = 10. Empty boxes are
    // refused first, as a zero-sized one at the origin would otherwise match the point (0, 0).
    bool containsInclusive(Rectangle const& box, Point p)
    {
        return !box.isEmpty() && p.x >= box.left() && p.x <= box.right() && p.y >= box.top()
            && p.y <= box.bottom();
    }

    // The limit itself is accepted. With three children, an insertion passes 3 and may append,
    // while access to an existing child passes 2.
    void checkIndex(int index, std::size_t limit)
    {
        if (index < 0 || static_cast<std::size_t>(index) > limit)
            throw std::out_of_range(
                "child index " + std::to_string(index) + " is outside 0.." + std::to_string(limit));
    }

}

DisplayObjectContainer::~DisplayObjectContainer()
{
    for (auto const& child : m_children)
        child->m_parent = nullptr;
}

// Loops over the live list, which is possible because no listener runs here; the announcing
// functions below need a copy.
void DisplayObjectContainer::forgetStage(DisplayObject& object)
{
    object.m_stage = nullptr;
    if (object.isContainer()) {
        for (auto const& child : static_cast<DisplayObjectContainer&>(object).m_children)
            forgetStage(*child);
    }
}

void DisplayObjectContainer::addChild(Child child)
{
    if (!child)
        throw std::invalid_argument("addChild needs an object");
    // Re-adding moves to the top, so count this child out of the size.
    std::size_t index = m_children.size() - (child->m_parent == this ? 1 : 0);
    // With A, B, C, re-adding A gives index 2 and the order B, C, A; a new child gets index 3.
    addChildAt(std::move(child), static_cast<int>(index));
}

void DisplayObjectContainer::addChildAt(Child child, int index)
{
    if (!child)
        throw std::invalid_argument("addChildAt needs an object");
    // Without this test the parent pointers could form a ring, and the upward walk in contains()
    // would never end.
    if (child.get() == this
        || (child->isContainer() && static_cast<DisplayObjectContainer&>(*child).contains(*this)))
        throw std::invalid_argument("an object cannot be added inside itself");
    // A move within the same parent only reorders the list, so no removed or added events are
    // sent.
    if (child->m_parent == this) {
        checkIndex(index, m_children.size() - 1);
        setChildIndex(*child, index);
        return;
    }
    // Checked before the child leaves its old parent, so a bad index throws with the child still
    // in place there.
    checkIndex(index, m_children.size());
    if (child->m_parent)
        child->m_parent->removeChild(*child);
    // A listener of the removal may have put the child somewhere else again.
    if (child->m_parent)
        return;
    // Removal listeners may have shrunk this list since the check: index 3 of three children
    // becomes 2 if one has gone.
    insertChild(child, std::min<std::size_t>(index, m_children.size()));
}

void DisplayObjectContainer::insertChild(Child child, std::size_t index)
{
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), child);
    child->m_parent = this;
    invalidateLocalBounds();

    Event added(EventType::Added, { .bubbles = true });
    child->dispatchEvent(added);
    // A listener of the added event may have taken the child away again, in which case it must not
    // be told about this stage.
    if (m_stage && child->m_parent == this)
        announceStage(*child, m_stage);
}

void DisplayObjectContainer::announceStage(DisplayObject& object, Stage* stage)
{
    // Hold the object: a listener may remove it while its subtree is announced.
    auto keep = object.strongReference();
    // Set before the event so that listeners can already use stage(). Parents are announced before
    // their children.
    object.m_stage = stage;
    Event event(EventType::AddedToStage);
    object.dispatchEvent(event);
    if (!object.isContainer())
        return;
    auto& container = static_cast<DisplayObjectContainer&>(object);
    std::vector<Child> snapshot = container.m_children;
    for (auto const& child : snapshot) {
        // Skips children that a listener moved away, and those it added, which insertChild has
        // already announced. If the container itself left the stage, the remaining children are
        // all passed over.
        if (child->m_parent == &container && object.m_stage == stage && !child->m_stage)
            announceStage(*child, stage);
    }
}

void DisplayObjectContainer::announceLeavingStage(DisplayObject& object)
{
    auto keep = object.strongReference();
    Event event(EventType::RemovedFromStage);
    object.dispatchEvent(event);
    if (object.isContainer()) {
        std::vector<Child> snapshot = static_cast<DisplayObjectContainer&>(object).m_children;
        for (auto const& child : snapshot) {
            if (child->m_stage)
                announceLeavingStage(*child);
        }
    }
    // Cleared only after the descendants are done, so listeners throughout the subtree can still
    // reach the stage through this object.
    object.m_stage = nullptr;
}

void DisplayObjectContainer::removeChild(DisplayObject const& child)
{
    int index = childIndex(child);
    if (index >= 0)
        removeChildAt(index);
}

DisplayObjectContainer::Child DisplayObjectContainer::removeChildAt(int index)
{
    checkIndex(index, m_children.size() - 1);
    // A copy rather than a reference, because the erase or a listener may drop the list's own hold
    // on the child.
    Child child = m_children[static_cast<std::size_t>(index)];
    Event removed(EventType::Removed, { .bubbles = true });
    child->dispatchEvent(removed);
    if (child->m_stage)
        announceLeavingStage(*child);
    // Listeners may have moved the child already; find it again.
    auto position = std::find(m_children.begin(), m_children.end(), child);
    // Whoever took the child out has already updated its links, so they must not be overwritten
    // here.
    if (position == m_children.end())
        return child;
    m_children.erase(position);
    child->m_parent = nullptr;
    child->m_parentBoundsValid = false;
    invalidateLocalBounds();
    return child;
}

void DisplayObjectContainer::removeChildren()
{
    // Reads the size afresh each round, since listeners may change the list; children they add
    // meanwhile are removed too.
    while (!m_children.empty())
        removeChildAt(numChildren() - 1);
}

// The reference points into the list, so copy the pointer before changing the children.
DisplayObjectContainer::Child const& DisplayObjectContainer::childAt(int index) const
{
    checkIndex(index, m_children.size() - 1);
    return m_children[static_cast<std::size_t>(index)];
}

int DisplayObjectContainer::childIndex(DisplayObject const& child) const
{
    auto position = std::find_if(
        m_children.begin(), m_children.end(), [&child](Child const& c) { return c.get() == &child; });
    return position == m_children.end() ? -1 : static_cast<int>(position - m_children.begin());
}

void DisplayObjectContainer::setChildIndex(DisplayObject const& child, int index)
{
    int current = childIndex(child);
    if (current < 0)
        throw std::invalid_argument("setChildIndex: the object is not a child");
    checkIndex(index, m_children.size() - 1);
    Child moved = m_children[static_cast<std::size_t>(current)];
    m_children.erase(m_children.begin() + current);
    // The index counts positions after the erase, so the child ends up exactly there: moving A to
    // 2 in A, B, C gives B, C, A.
    m_children.insert(m_children.begin() + index, std::move(moved));
    // Reordering leaves the total bounds alone, but the boxes in m_childBounds must follow the new
    // order.
    invalidateLocalBounds();
}

void DisplayObjectContainer::swapChildren(DisplayObject const& first, DisplayObject const& second)
{
    int a = childIndex(first), b = childIndex(second);
    if (a < 0 || b < 0)
        throw std::invalid_argument("swapChildren: both objects must be children");
    swapChildrenAt(a, b);
}

void DisplayObjectContainer::swapChildrenAt(int first, int second)
{
    checkIndex(first, m_children.size() - 1);
    checkIndex(second, m_children.size() - 1);
    std::swap(m_children[static_cast<std::size_t>(first)], m_children[static_cast<std::size_t>(second)]);
    invalidateLocalBounds();
}

DisplayObjectContainer::Child DisplayObjectContainer::childByName(std::string_view name) const
{
    for (auto const& child : m_children) {
        if (child->name() == name)
            return child;
    }
    return nullptr;
}

// Climbs from the object through its parents, so the cost depends on depth and not on the number
// of children.
bool DisplayObjectContainer::contains(DisplayObject const& object) const
{
    for (DisplayObject const* node = &object; node; node = node->m_parent) {
        if (node == this)
            return true;
    }
    return false;
}

std::vector<DisplayObjectContainer::Child> DisplayObjectContainer::objectsUnderPoint(Point global) const
{
    std::vector<Child> found;
    collectUnderPoint(globalToLocal(global), global, found);
    return found;
}

std::vector<Rectangle> const& DisplayObjectContainer::childBounds() const
{
    // Called for its side effect of refreshing m_childBounds; the result is not needed.
    localBounds();
    return m_childBounds;
}

// `local` is in this container's space, like the boxes, and `global` stays in the root's space for
// the mask tests. A child that fails any test is skipped with its whole subtree.
void DisplayObjectContainer::collectUnderPoint(Point local, Point global, std::vector<Child>& found) const
{
    auto const& boxes = childBounds();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!containsInclusive(boxes[i], local))
            continue;
        auto const& child = m_children[i];
        if (!child->m_visible || child->isMask())
            continue;
        if (!child->maskAllows(global))
            continue;
        Point childLocal = child->m_inverse.transformPoint(local);
        // The child goes in before its descendants, which keeps the result in back-to-front order.
        if (child->hitTestContent(childLocal))
            found.push_back(child);
        if (child->isContainer())
            static_cast<DisplayObjectContainer const&>(*child).collectUnderPoint(childLocal, global, found);
    }
}

}
