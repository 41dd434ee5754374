/*
 * Stores listeners by event type and carries events along the parent path to them. Each type has
 * an immutable list sorted by priority, and adding or removing swaps in a changed copy, so a
 * running dispatch can go on with the list it took. An entry's removed flag is shared by the old
 * and new lists and silences it in both. Subscriptions reach back through a weak anchor and the
 * entry's id. dispatchEvent() fixes the path first, then calls invokeListeners() on each node,
 * phase by phase.
 */
#include "platform/core/EventDispatcher.h"

#include "platform/core/ClassRegistry.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace rt {

namespace {

    // Atomic: the sample listing service runs its handlers on threads of the same process.
    std::atomic<std::size_t> s_liveListeners { 0 };

}

EventDispatcher::EventDispatcher()
    : m_anchor(std::make_shared<Anchor>(Anchor { this }))
{
}

EventDispatcher::~EventDispatcher()
{
    // Outstanding subscriptions see the anchor gone and do nothing.
    for (auto& typeListeners : m_listeners) {
        // A dispatch may still hold this list after the node is gone; the flag stops it from
        // calling the rest.
        for (auto& entry : *typeListeners.entries)
            entry->removed = true;
        s_liveListeners -= typeListeners.entries->size();
    }
}

EventDispatcher::TypeListeners* EventDispatcher::listenersOf(std::string_view type)
{
    for (auto& typeListeners : m_listeners) {
        if (typeListeners.type == type)
            return &typeListeners;
    }
    return nullptr;
}

EventDispatcher::TypeListeners const* EventDispatcher::listenersOf(std::string_view type) const
{
    for (auto const& typeListeners : m_listeners) {
        if (typeListeners.type == type)
            return &typeListeners;
    }
    return nullptr;
}

Subscription EventDispatcher::addEventListener(
    std::string_view type, Listener listener, ListenerOptions options)
{
    return addEntry(type, std::move(listener), options, std::nullopt);
}

bool EventDispatcher::acceptsOwner(
    std::string_view type, std::weak_ptr<Object const> const& life, std::type_info const& ownerType)
{
    if (!life.expired())
        return true;
    trace("Listener refused: the member-function listener of \"" + std::string(type) + "\" needs an owner "
        + "held by a std::shared_ptr, and this " + typeName(ownerType)
        + " is not (on the stack, a member, or still being constructed); use a lambda and keep its "
          "subscription");
    assert(false && "a member-function listener needs a shared rt::Object owner");
    return false;
}

Subscription EventDispatcher::addEntry(std::string_view type, Listener listener, ListenerOptions options,
    std::optional<ListenerKey> key, std::string ownerClass)
{
    TypeListeners* typeListeners = listenersOf(type);
    if (!typeListeners)
        typeListeners = &m_listeners.emplace_back(
            TypeListeners { std::string(type), std::make_shared<EntryList const>() });
    EntryList const& current = *typeListeners->entries;
    if (key) {
        // Priority is not part of the key, so adding the same listener with another priority
        // changes nothing. Entries added without a key never match.
        bool known = std::any_of(
            current.begin(), current.end(), [&](auto const& entry) { return entry->key == key; });
        if (known)
            return {};
    }

    auto entry = std::make_shared<Entry>(Entry { std::move(listener), options.priority,
        options.phase == ListenerPhase::Capture, key, m_nextId++, std::move(ownerClass) });
    // Lists are copied on change, so a dispatch in progress keeps iterating its own copy.
    auto updated = std::make_shared<EntryList>(current);
    // Inserts before the first entry of lower priority, which keeps equal ones in the order added:
    // a new 5 in the list 5, 0 goes between them.
    auto position = std::find_if(updated->begin(), updated->end(),
        [&](auto const& other) { return other->priority < entry->priority; });
    updated->insert(position, entry);
    typeListeners->entries = std::move(updated);
    ++s_liveListeners;

    std::weak_ptr<Anchor> anchor = m_anchor;
    // The type is copied because the string_view may not outlive this call, and the subscription
    // does.
    return Subscription([anchor, type = std::string(type), id = entry->id] {
        if (auto alive = anchor.lock())
            alive->self->removeById(type, id);
    });
}

void EventDispatcher::removeById(std::string_view type, std::uint64_t id)
{
    TypeListeners* typeListeners = listenersOf(type);
    if (!typeListeners)
        return;
    // Works on a copy, as the current list may be in use by a dispatch.
    auto updated = std::make_shared<EntryList>(*typeListeners->entries);
    auto found
        = std::find_if(updated->begin(), updated->end(), [&](auto const& entry) { return entry->id == id; });
    if (found == updated->end())
        return;
    (*found)->removed = true;
    updated->erase(found);
    typeListeners->entries = std::move(updated);
    --s_liveListeners;
}

bool EventDispatcher::removeByKey(std::string_view type, ListenerKey const& key)
{
    TypeListeners* typeListeners = listenersOf(type);
    if (!typeListeners)
        return false;
    for (auto const& entry : *typeListeners->entries) {
        if (entry->key == key) {
            // removeById() replaces the list this loop walks, so the loop has to end here.
            removeById(type, entry->id);
            return true;
        }
    }
    return false;
}

bool EventDispatcher::hasEventListener(std::string_view type) const
{
    TypeListeners const* typeListeners = listenersOf(type);
    // A type keeps its place with an empty list after its last listener goes, so finding the type
    // is not enough.
    return typeListeners && !typeListeners->entries->empty();
}

std::size_t EventDispatcher::listenerCount() const
{
    std::size_t count = 0;
    for (auto const& typeListeners : m_listeners)
        count += typeListeners.entries->size();
    return count;
}

std::size_t EventDispatcher::liveListenerCount() { return s_liveListeners; }

bool EventDispatcher::willTrigger(std::string_view type) const
{
    // Goes by type alone: a listener on an ancestor counts whatever its phase, even if the event
    // would not bubble up to it.
    for (EventDispatcher const* node = this; node; node = node->parentDispatcher()) {
        if (node->hasEventListener(type))
            return true;
    }
    return false;
}

bool EventDispatcher::dispatchEvent(Event& event)
{
    // The target stays set after a dispatch, which marks the event as used. Flags set by listeners
    // then land on the clone, so the caller learns of a prevented default from the result and not
    // from its own event.
    if (event.m_dispatching || event.m_target) {
        auto copy = event.clone();
        return dispatchEvent(*copy);
    }

    // 1. The path, held strongly for the whole dispatch: this node, then its ancestors.
    std::vector<EventDispatcher*> path;
    // A listener may drop the last reference to a node on the path; these keep shared nodes alive
    // until the end. The path is also fixed here, so moving a node during the dispatch does not
    // change the route.
    std::vector<std::shared_ptr<Object>> keepAlive;
    for (EventDispatcher* node = this; node; node = node->parentDispatcher()) {
        path.push_back(node);
        if (auto strong = node->weak_from_this().lock())
            keepAlive.push_back(std::move(strong));
    }

    event.m_target = this;
    event.m_targetLife = weak_from_this();
    // Recorded now because an expired pointer alone can't tell a target that died from one that
    // was never shared.
    event.m_targetShared = !event.m_targetLife.expired();
    event.m_dispatching = true;

    // 2. Capture from the root down to the parent, the target, then bubble up.
    for (std::size_t i = path.size(); i-- > 1 && !event.m_propagationStopped;)
        path[i]->invokeListeners(event, true, EventPhase::Capturing);
    // Only non-capture listeners run at the target; a capture listener there hears just the events
    // sent to nodes below it.
    if (!event.m_propagationStopped)
        invokeListeners(event, false, EventPhase::AtTarget);
    if (event.bubbles()) {
        for (std::size_t i = 1; i < path.size() && !event.m_propagationStopped; ++i)
            path[i]->invokeListeners(event, false, EventPhase::Bubbling);
    }

    event.m_dispatching = false;
    event.m_phase = EventPhase::None;
    event.m_currentTarget = nullptr;
    return !event.m_defaultPrevented;
}

void EventDispatcher::invokeListeners(Event& event, bool capture, EventPhase phase)
{
    TypeListeners const* typeListeners = listenersOf(event.type());
    if (!typeListeners || typeListeners->entries->empty())
        return;
    // Keeps the entries, and so the running function, alive if a listener removes itself.
    // typeListeners must not be used after the first call, as adding a new type can move the
    // vector it points into.
    std::shared_ptr<EntryList const> snapshot = typeListeners->entries;
    for (auto const& entry : *snapshot) {
        // The snapshot still holds entries removed since it was taken, so the flag is checked just
        // before each call.
        if (entry->removed || entry->capture != capture)
            continue;
        event.m_currentTarget = this;
        event.m_phase = phase;
        // An exception ends only the listener that threw it: it is traced, and the next ones still
        // run.
        try {
            entry->listener(event);
        } catch (std::exception const& error) {
            traceListenerError(event, *entry, error.what());
        } catch (...) {
            traceListenerError(event, *entry, "unknown exception");
        }
        // stopPropagation() alone lets the other listeners of this node finish; only the immediate
        // stop ends the loop.
        if (event.m_immediateStopped)
            break;
    }
}

void EventDispatcher::traceListenerError(Event const& event, Entry const& entry, std::string_view what) const
{
    // The path runs from the root to the target; the listener sits on this node.
    EventDispatcher const* target = event.target() ? event.target() : this;
    std::string path;
    // Each parent is put in front, giving "Root > Panel > Button". The parents are read anew, so a
    // node moved by a listener shows its present place.
    for (EventDispatcher const* node = target; node; node = node->parentDispatcher())
        path = node->debugName() + (path.empty() ? "" : " > ") + path;
    std::string line = "Error in a listener of \"" + event.type() + "\" on " + path;
    if (this != target)
        line += " (heard at " + debugName() + ")";
    if (!entry.ownerClass.empty())
        line += " in " + entry.ownerClass;
    trace(line + ": " + std::string(what));
}

std::string EventDispatcher::debugName() const
{
    std::string name = ClassRegistry::shared().qualifiedName(*this);
    if (!name.empty())
        return name;
    // The object is seen as its most derived class, except during construction and destruction.
    return typeName(typeid(*this));
}

}
