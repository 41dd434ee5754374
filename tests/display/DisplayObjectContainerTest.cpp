/*
 * Checks the child list of a display container and the events and links that follow from changing
 * it. Children keep an order that serves both as index and as drawing order, and a child has one
 * parent at a time. Adding a subtree to the stage first announces "added", which bubbles upwards,
 * and then tells the subtree's objects, parents first, that they are on the stage. EventLog notes
 * which object heard each event, so the expected lines also fix the order. Parent and stage links
 * must be cleared when the container or stage is destroyed before its children.
 */
#include "tests/display/DisplayTestSupport.h"

#include "platform/core/EventType.h"

#include <gtest/gtest.h>

using namespace rt;
using namespace rt::test;

namespace {

// Reduces the children to their names, first to last, so that one comparison checks both
// membership and order.
std::vector<std::string> names(DisplayObjectContainer const& container)
{
    std::vector<std::string> result;
    for (auto const& child : container.children())
        result.push_back(child->name());
    return result;
}

}

TEST(DisplayObjectContainer, keepsChildrenInOrderThroughEveryOperation)
{
    auto box = named("box");
    auto a = named("a"), b = named("b"), c = named("c");
    box->addChild(a);
    box->addChild(b);
    // Inserting at 0 pushes the others up: a, b becomes c, a, b.
    box->addChildAt(c, 0);
    EXPECT_EQ(names(*box), (std::vector<std::string> { "c", "a", "b" }));
    box->addChild(c); // re-adding moves to the top
    EXPECT_EQ(names(*box), (std::vector<std::string> { "a", "b", "c" }));
    // Only the two named children trade places, so b stays in the middle.
    box->swapChildren(*a, *c);
    EXPECT_EQ(names(*box), (std::vector<std::string> { "c", "b", "a" }));
    // Unlike a swap, this takes the child out and inserts it at the index, so the others shift: c,
    // b, a becomes a, c, b.
    box->setChildIndex(*a, 0);
    EXPECT_EQ(names(*box), (std::vector<std::string> { "a", "c", "b" }));
    box->swapChildrenAt(0, 2);
    EXPECT_EQ(names(*box), (std::vector<std::string> { "b", "c", "a" }));
    EXPECT_EQ(box->childIndex(*a), 2);
    EXPECT_EQ(box->numChildren(), 3);
    EXPECT_EQ(box->childAt(1), c);

    // After removal the child has no parent, and asking for its index gives -1 rather than an
    // exception.
    box->removeChild(*c);
    EXPECT_EQ(names(*box), (std::vector<std::string> { "b", "a" }));
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_EQ(box->childIndex(*c), -1);
    EXPECT_EQ(box->removeChildAt(0), b);
    box->removeChildren();
    EXPECT_EQ(box->numChildren(), 0);
}

TEST(DisplayObjectContainer, addingElsewhereMovesTheChild)
{
    auto first = named("first"), second = named("second"), child = named("child");
    first->addChild(child);
    // No explicit removal from the first container is needed; adding to the second one takes the
    // child out of it.
    second->addChild(child);
    EXPECT_EQ(first->numChildren(), 0);
    EXPECT_EQ(child->parent(), second.get());
}

TEST(DisplayObjectContainer, childByNameGivesTheEarlierOfTwoAndContainsIncludesItself)
{
    auto box = named("box");
    auto first = named("twin"), second = named("twin"), deep = named("deep");
    box->addChild(first);
    box->addChild(second);
    second->addChild(deep);
    // The name lookup covers direct children only and returns the lower index, so "deep" is not
    // found from the box. contains() does search the whole subtree and counts the container as
    // part of itself.
    EXPECT_EQ(box->childByName("twin"), first);
    EXPECT_EQ(box->childByName("deep"), nullptr);
    EXPECT_TRUE(box->contains(*deep));
    EXPECT_TRUE(box->contains(*box));
    EXPECT_FALSE(first->contains(*deep));
}

TEST(DisplayObjectContainer, rejectsBadIndexesAndCycles)
{
    auto box = named("box"), child = named("child");
    box->addChild(child);
    EXPECT_THROW(box->addChildAt(named("x"), 5), std::out_of_range);
    // With one child the only valid index is 0, so 1 is already past the end.
    EXPECT_THROW(box->childAt(1), std::out_of_range);
    EXPECT_THROW(box->removeChildAt(-1), std::out_of_range);
    // The box is the parent of this child, and accepting it would close a loop that walks up or
    // down the tree could not leave.
    EXPECT_THROW(child->addChild(box), std::invalid_argument);
    EXPECT_THROW(box->addChild(box), std::invalid_argument);
    EXPECT_THROW(box->addChild(nullptr), std::invalid_argument);
    // The refused calls must leave the list as it was, with the one original child.
    EXPECT_EQ(box->numChildren(), 1);
}

TEST(DisplayObjectContainer, nestedAddAnnouncesAddedThenStageParentsFirst)
{
    StageFixture f;
    auto page = named("page"), row = named("row"), icon = named("icon");
    page->addChild(row);
    row->addChild(icon);

    EventLog log;
    // The subtree is joined before anything listens, so its own "added" events stay out of the
    // log.
    for (auto* object : std::initializer_list<DisplayObject*> { page.get(), row.get(), icon.get() }) {
        log.listen(*object, EventType::Added);
        log.listen(*object, EventType::AddedToStage);
        log.listen(*object, EventType::RemovedFromStage);
        log.listen(*object, EventType::Removed);
    }
    // The stage listens to "added" only, which is why no stage line appears on removal even though
    // "added" was heard there.
    log.listen(*f.stage, EventType::Added);

    // Only the page changes its parent, so "added" starts there and bubbles to the stage; row and
    // icon do not report it. Each object in the subtree then gets its own "addedToStage".
    f.stage->addChild(page);
    EXPECT_EQ(log.lines(),
        (std::vector<std::string> {
            "added page", "added stage", "addedToStage page", "addedToStage row", "addedToStage icon" }));
    EXPECT_EQ(icon->stage(), f.stage.get());

    log.clear();
    // "removed" comes before the stage events, which again run from the page down to the icon.
    f.stage->removeChild(*page);
    EXPECT_EQ(log.lines(),
        (std::vector<std::string> {
            "removed page", "removedFromStage page", "removedFromStage row", "removedFromStage icon" }));
    EXPECT_EQ(icon->stage(), nullptr);

    // Adding below an object off the stage bubbles "added" but says nothing of the stage.
    log.clear();
    // The badge listens only for stage entry, so the missing badge lines show that it did not
    // enter one: its new parent, the icon, is off the stage at this point.
    auto badge = named("badge");
    log.listen(*badge, EventType::AddedToStage);
    icon->addChild(badge);
    EXPECT_EQ(log.lines(), (std::vector<std::string> { "added icon", "added row", "added page" }));
}

TEST(DisplayObjectContainer, addedBubblesToListenersAnywhereAbove)
{
    StageFixture f;
    auto page = named("page");
    f.stage->addChild(page);
    EventLog log;
    log.listen(*f.stage, EventType::Added);
    // The listener was added after the page, so this is the only event it can have heard. A log
    // line names the object that listened, hence "stage" and not "late".
    page->addChild(named("late"));
    // The stage hears the child's "added" through bubbling; its target is the child.
    EXPECT_EQ(log.lines(), (std::vector<std::string> { "added stage" }));
}

TEST(DisplayObjectContainer, listenerThatRemovesTheChildDuringStageEntryStopsTheWalk)
{
    StageFixture f;
    auto page = named("page"), inner = named("inner");
    page->addChild(inner);
    EventLog log;
    log.listen(*inner, EventType::AddedToStage);
    // Takes the page off the stage from inside its own entry event, before the walk has reached
    // the inner object. Going on with the walk would tell the inner object it is on a stage it has
    // already left.
    auto subscription
        = page->addEventListener(EventType::AddedToStage, [&](Event&) { f.stage->removeChild(*page); });
    f.stage->addChild(page);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(page->parent(), nullptr);
    EXPECT_EQ(inner->stage(), nullptr);
}

TEST(DisplayObjectContainer, objectsUnderPointInDrawingOrder)
{
    StageFixture f;
    auto back = filledRect(0, 0, 100, 100);
    back->setName("back");
    auto group = named("group");
    // Filled with (0, 0), yet the group's own drawing still counts as being under the point.
    group->graphics().beginFill(0, 0);
    group->graphics().drawRect(0, 0, 60, 60);
    auto inGroup = filledRect(10, 10, 30, 30);
    inGroup->setName("inGroup");
    group->addChild(inGroup);
    auto front = filledRect(20, 20, 10, 10);
    front->setName("front");
    auto elsewhere = filledRect(200, 200, 10, 10);
    elsewhere->setName("elsewhere");
    f.stage->addChild(back);
    f.stage->addChild(group);
    f.stage->addChild(front);
    f.stage->addChild(elsewhere);

    auto namesAt = [&](Point p) {
        std::vector<std::string> result;
        for (auto const& object : f.stage->objectsUnderPoint(p))
            result.push_back(object->name());
        return result;
    };
    // At (25, 25) the four overlapping shapes come back to front, a container's own drawing before
    // its children. (50, 50) is past inGroup, which ends at 40, but within the group's 60. (90,
    // 90) is covered by the back only.
    EXPECT_EQ(namesAt({ 25, 25 }), (std::vector<std::string> { "back", "group", "inGroup", "front" }));
    EXPECT_EQ(namesAt({ 50, 50 }), (std::vector<std::string> { "back", "group" }));
    EXPECT_EQ(namesAt({ 90, 90 }), (std::vector<std::string> { "back" }));
    EXPECT_TRUE(namesAt({ 150, 150 }).empty());
    // Asked of a container, only what lies inside it counts.
    auto inside = group->objectsUnderPoint({ 25, 25 });
    // The group's own drawing covers the point as well, but the container that is asked does not
    // list itself.
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0], inGroup);
}

TEST(DisplayObjectContainer, childrenThatOutliveTheirContainerOrStageLetGo)
{
    auto child = named("child");
    auto grandchild = named("grandchild");
    child->addChild(grandchild);
    {
        // The only owner of the parent is this block, so the parent is destroyed at its end while
        // the test still holds the child. A parent link left behind would then point to freed
        // memory.
        auto parent = named("parent");
        parent->addChild(child);
    }
    EXPECT_EQ(child->parent(), nullptr);
    {
        StageFixture f;
        f.stage->addChild(child);
        EXPECT_EQ(grandchild->stage(), f.stage.get());
        // The fixture's stage ends here while the test still holds its children.
    }
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->stage(), nullptr);
    // The grandchild is not a direct child of the stage, so clearing the stage link has to reach
    // the whole subtree.
    EXPECT_EQ(grandchild->stage(), nullptr);
}
