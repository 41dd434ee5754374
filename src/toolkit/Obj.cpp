/*
 * Implements helpers that walk the display tree: downwards to find, play, stop or watch nested
 * clips, and upwards through the parents to work out visibility, scale and location. Separate
 * recursive functions turn records into plain values. The pointer test combines both directions,
 * looking for the nearest shared container of two objects and comparing the draw order of their
 * branches. The one piece of state kept between calls is the index of watches on added children.
 */
#include "src/toolkit/Obj.h"

#include "platform/core/Number.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace app {

namespace {

    // Tests the container before its children, so outer matches precede the ones nested in them.
    // Matches are searched inside too, as containers of the same name may be nested.
    void collectNamedContainers(rt::DisplayObjectContainer& container, std::string_view name,
        std::vector<std::shared_ptr<rt::DisplayObjectContainer>>& found)
    {
        if (container.name() == name) {
            auto self = std::static_pointer_cast<rt::DisplayObjectContainer>(container.strongReference());
            found.push_back(std::move(self));
        }
        for (auto const& child : container.children()) {
            if (auto* inner = dynamic_cast<rt::DisplayObjectContainer*>(child.get()))
                collectNamedContainers(*inner, name, found);
        }
    }

    // Runs the action on the clip first, then descends through child clips only: a clip inside a
    // container that is not itself a MovieClip is not reached.
    void forEachClip(rt::MovieClip& clip, std::function<void(rt::MovieClip&)> const& action)
    {
        action(clip);
        for (auto const& child : clip.children()) {
            if (auto* inner = dynamic_cast<rt::MovieClip*>(child.get()))
                forEachClip(*inner, action);
        }
    }

    // The child of `ancestor` that holds `object` (the object itself when it is a direct child).
    rt::DisplayObject const* childOnTheWay(
        rt::DisplayObject const& object, rt::DisplayObjectContainer const& ancestor)
    {
        rt::DisplayObject const* step = &object;
        // Ends with null when the ancestor is not above the object, so callers that dereference
        // the result must pass a container that really holds it.
        while (step && step->parent() != &ancestor)
            step = step->parent();
        return step;
    }

    bool takesPointerInput(rt::DisplayObject const& hit, rt::DisplayObject const& branch,
        rt::DisplayObjectContainer const& common)
    {
        // An interactive branch decides by its own flag alone. For any other branch, each
        // container from the hit's parent up to and including the common one must let its children
        // take the mouse.
        if (auto const* interactive = dynamic_cast<rt::InteractiveObject const*>(&branch))
            return interactive->mouseEnabled();
        for (auto const* container = hit.parent(); container; container = container->parent()) {
            if (!container->mouseChildren())
                return false;
            if (container == &common)
                break;
        }
        return true;
    }

    bool isTextField(rt::DisplayObject const* object)
    {
        return dynamic_cast<rt::TextField const*>(object) != nullptr;
    }

    rt::Value readableCopy(rt::Value const& value);

    rt::Value readableRecord(rt::Record const& record)
    {
        rt::ValueObject plain;
        for (auto const& field : record.recordType().fields()) {
            // Read-only fields are left out of the copy.
            if (!field.readOnly)
                plain.set(field.name, readableCopy(field.get(record)));
        }
        return plain;
    }

    // What a write and read back through object serialisation gives: no classes, only plain
    // objects and lists.
    rt::Value readableCopy(rt::Value const& value)
    {
        // Records are tested before other instances, because the next test would turn them into
        // empty objects as well.
        if (auto record = value.instanceAs<rt::Record>())
            return readableRecord(*record);
        if (value.isInstance())
            return rt::ValueObject();
        if (value.isList()) {
            rt::ValueList items;
            items.reserve(value.asList().size());
            for (rt::Value const& item : value.asList())
                items.push_back(readableCopy(item));
            return items;
        }
        if (value.isObject()) {
            rt::ValueObject copy;
            auto const& object = value.asObject();
            for (std::size_t i = 0; i < object.size(); ++i)
                copy.set(object.keyAt(i), readableCopy(object.valueAt(i)));
            return copy;
        }
        // What is left is neither an instance, a list nor an object, so it needs no conversion.
        return value;
    }

    // A watch lives in its clip's own "added" listener, so it ends with the clip, when the clip
    // leaves the stage, or when a newer watch of the clip replaces it.
    struct AddWatch {
        std::function<void(rt::MovieClip&)> callback;
        rt::Subscription added;
        rt::Subscription leftStage;
    };

    // The watch of each watched clip, held weakly: it keeps neither clips nor callbacks.
    std::map<rt::MovieClip const*, std::weak_ptr<AddWatch>>& watchIndex()
    {
        static std::map<rt::MovieClip const*, std::weak_ptr<AddWatch>> s_index;
        return s_index;
    }

}

std::vector<std::shared_ptr<rt::DisplayObjectContainer>> Obj::getAllChilds(
    std::string_view name, rt::DisplayObjectContainer* container)
{
    if (!container)
        throw std::invalid_argument("whattt???");
    std::vector<std::shared_ptr<rt::DisplayObjectContainer>> found;
    collectNamedContainers(*container, name, found);
    // Collected outermost first, handed out in reverse: a match nested inside a matching container
    // comes before it.
    std::reverse(found.begin(), found.end());
    // The result is never empty, so a caller may read the first entry but has to check it for
    // null.
    if (found.empty())
        found.push_back(nullptr);
    return found;
}

void Obj::remove(rt::DisplayObject* object)
{
    if (!object)
        return;
    if (auto* clip = dynamic_cast<rt::MovieClip*>(object)) {
        // A failure while stopping the timelines is only traced, so that the object is still
        // detached below.
        try {
            stopAll(clip);
        } catch (std::exception const& error) {
            rt::trace("Obj.remove could not stop the timelines:", error.what());
        }
    }
    if (auto* parent = object->parent())
        parent->removeChild(*object);
}

bool Obj::getVisible(rt::DisplayObject const* object)
{
    // One hidden ancestor is enough to hide the object. Null gives true, and being on the stage is
    // not required.
    for (auto const* step = object; step; step = step->parent()) {
        if (!step->isVisible())
            return false;
    }
    return true;
}

double Obj::getScale(rt::DisplayObject const* object)
{
    double scale = 1;
    // Only the horizontal scale counts: 0.5 inside a parent of 2 gives 1. Null gives 1.
    for (auto const* step = object; step; step = step->parent())
        scale *= step->scaleX();
    return scale;
}

std::optional<Obj::Class> Obj::generateClass(std::string_view qualifiedName)
{
    // Checking the registry here means that a returned Class names a type that was registered at
    // this moment.
    if (qualifiedName.empty() || !rt::ClassRegistry::shared().has(qualifiedName))
        return std::nullopt;
    return Class { std::string(qualifiedName) };
}

std::optional<Obj::Class> Obj::getObjectClass(rt::Object const& object)
{
    return generateClass(rt::ClassRegistry::shared().qualifiedName(object));
}

rt::Value Obj::createReadAbleObject(rt::Record const& record) { return readableRecord(record); }

// Compares the object with each thing under one test point. Only that point is examined, so an
// object covered elsewhere still counts as reachable.
bool Obj::isAccesibleByMouse(rt::DisplayObject const* object, MouseAccessOptions const& options)
{
    // 1. Only an object on the stage can be reached.
    if (!object || !object->isOnStage())
        return false;
    auto const* stage = object->stage();
    // 2. and 3. The test point, in stage coordinates.
    rt::Point const point
        = options.conrollPosition ? *options.conrollPosition : object->bounds(stage).centre();
    auto const* testedContainer = dynamic_cast<rt::DisplayObjectContainer const*>(object);
    // 4. Every object under the point covers the tested one when its branch is drawn later.
    for (auto const& hit : stage->objectsUnderPoint(point)) {
        // Parts of the tested container do not cover it.
        if (testedContainer && testedContainer->contains(*hit))
            continue;
        rt::DisplayObjectContainer const* common = object->parent();
        // Climbs to the nearest container holding both objects. The hit itself is passed over, so
        // a hit on an ancestor of the object is compared one level higher, where both lie in the
        // same branch and the hit is ignored.
        while (common && (!common->contains(*hit) || common == hit.get()))
            common = common->parent();
        // Nothing lies above the hit when it is the stage itself, so it cannot cover the object.
        if (!common)
            continue;
        auto const* tested = childOnTheWay(*object, *common);
        auto const* branch = childOnTheWay(*hit, *common);
        if (branch == tested || !takesPointerInput(*hit, *branch, *common))
            continue;
        // Only text fields placed directly on the stage are meant here; text nested in another
        // container can still cover the object.
        bool const isStageText = isTextField(branch) && branch->parent() == stage;
        if (isStageText && (options.ignoreAllTextsOnTheStage || isTextField(object)))
            continue;
        // Child order is draw order: a hit in branch 5 covers an object in branch 2, while one in
        // branch 1 lies beneath it.
        if (common->childIndex(*branch) > common->childIndex(*tested))
            return false;
    }
    // 5. Nothing covers it.
    return true;
}

bool Obj::imInStage(rt::DisplayObject const* object)
{
    for (auto const* step = object; step; step = step->parent()) {
        if (dynamic_cast<rt::Stage const*>(step))
            return true;
    }
    return false;
}

void Obj::moveToFront(rt::DisplayObject* clip)
{
    if (!clip || !clip->parent())
        return;
    auto* parent = clip->parent();
    // Swapping moves the former front child into the clip's old place: A B C D with B brought
    // forward becomes A D C B.
    parent->swapChildren(*clip, *parent->childAt(parent->numChildren() - 1));
}

void Obj::moveFront(rt::DisplayObject* object)
{
    if (!object || !object->parent())
        return;
    // Adds the object to its own parent again instead of swapping it with the front child.
    object->parent()->addChild(object->strongReference());
}

void Obj::onAddSomething(
    std::shared_ptr<rt::MovieClip> const& clip, std::function<void(rt::MovieClip&)> callback)
{
    if (!clip)
        return;
    auto& index = watchIndex();
    // Drops the entries of ended watches, so the index does not keep growing with raw pointers to
    // clips that may be gone.
    std::erase_if(index, [](auto const& entry) { return entry.second.expired(); });
    // The local strong reference keeps the earlier watch alive while its own subscriptions are
    // cancelled.
    if (auto earlier = index[clip.get()].lock()) {
        earlier->leftStage.cancel();
        earlier->added.cancel();
    }
    auto watch = std::make_shared<AddWatch>(
        AddWatch { .callback = std::move(callback), .added = {}, .leftStage = {} });
    // The listener belongs to the clip, so a strong reference here would make the clip keep itself
    // alive.
    std::weak_ptr<rt::MovieClip> weakClip = clip;
    // This capture is the lasting owner of the watch; the index and the other listener hold it
    // weakly. Cancelling this subscription therefore ends the watch.
    watch->added = clip->addEventListener(rt::EventType::Added, [weakClip, watch](rt::Event&) {
        if (auto owner = weakClip.lock())
            forEachClip(*owner, watch->callback);
    });
    std::weak_ptr<AddWatch> weakWatch = watch;
    watch->leftStage = clip->addEventListener(rt::EventType::RemovedFromStage, [weakWatch](rt::Event& event) {
        auto const ending = weakWatch.lock();
        // Only the clip's own removal ends the watch, not an event that concerns a clip nested in
        // it.
        if (ending && event.target() == event.currentTarget())
            ending->added.cancel();
    });
    index[clip.get()] = watch;
}

void Obj::setPosition(rt::DisplayObject* object, rt::Point point)
{
    if (object)
        object->setPosition(point);
}

// Lists matching clips at any depth, parents before their children. The given container is not
// tested itself, and the search passes through movie clips only. Null gives an empty list.
std::vector<std::shared_ptr<rt::MovieClip>> Obj::getChildIn(
    std::string_view name, rt::DisplayObjectContainer const* container)
{
    std::vector<std::shared_ptr<rt::MovieClip>> found;
    if (!container)
        return found;
    // A lambda cannot name itself, so it recurses through this variable, captured by reference; it
    // must not outlive the call.
    std::function<void(rt::DisplayObjectContainer const&)> visit
        = [&found, &visit, name](rt::DisplayObjectContainer const& parent) {
              for (auto const& child : parent.children()) {
                  auto clip = std::dynamic_pointer_cast<rt::MovieClip>(child);
                  if (!clip)
                      continue;
                  if (clip->name() == name)
                      found.push_back(clip);
                  visit(*clip);
              }
          };
    visit(*container);
    return found;
}

void Obj::playAll(rt::MovieClip* clip)
{
    if (clip)
        forEachClip(*clip, [](rt::MovieClip& each) { each.play(); });
}

void Obj::stopAll(rt::MovieClip* clip)
{
    if (clip)
        forEachClip(*clip, [](rt::MovieClip& each) { each.stop(); });
}

std::string Obj::displayObjectInfo(rt::DisplayObject const* object)
{
    if (!object)
        return "\tnull";
    std::string info = "\tname: " + object->name() + "\n";
    info += "\tclass: " + rt::ClassRegistry::shared().qualifiedName(*object) + "\n";
    // Bounds are given in stage coordinates, so they are left out for an object that is off the
    // stage.
    if (object->isOnStage()) {
        auto const bounds = object->bounds(object->stage());
        info += "\tbounds: x=" + rt::numberToText(bounds.x) + " y=" + rt::numberToText(bounds.y) + " width="
            + rt::numberToText(bounds.width) + " height=" + rt::numberToText(bounds.height) + "\n";
    }
    std::vector<std::string> names;
    for (auto const* step = object; step; step = step->parent())
        names.push_back(step->name());
    std::string location;
    // Names were gathered from the object upwards; reading them backwards puts the root first, as
    // in "root.menu.button." with a closing dot.
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        location += *name + ".";
    return info + "\tlocation: " + location;
}

}
