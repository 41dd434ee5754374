#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Subscription.h"
#include "platform/core/Trace.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rt {

enum class ListenerPhase { TargetAndBubble, Capture };

struct ListenerOptions {
    int priority { 0 }; // higher runs first; equal priorities run in the order added
    ListenerPhase phase { ListenerPhase::TargetAndBubble };
};

// Sends events to listeners: capture from the root down, then the target, then (for a
// bubbling event) back up. Any object can be one; the display layer supplies the path by
// overriding parentDispatcher(). Listeners added to a node while the event is at that node
// first hear the next event; removed ones are not called any more.
class EventDispatcher : public Object {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher();
    EventDispatcher(EventDispatcher const&) = delete;
    EventDispatcher& operator=(EventDispatcher const&) = delete;
    ~EventDispatcher() override;

    Subscription addEventListener(std::string_view type, Listener listener, ListenerOptions options = {});

    // A member function of `owner` as the listener. The owner must be a shared rt::Object (held
    // by a std::shared_ptr when the listener is added): it is checked before each call, so a
    // gone owner is never called. Any other owner is refused (an assertion in debug builds, a
    // trace and an empty subscription otherwise); use a lambda and keep the subscription. Adding
    // the same owner, method, type and phase again is a no-op (the subscription is then empty).
    template <typename Owner, typename E>
    Subscription addEventListener(
        std::string_view type, Owner* owner, void (Owner::*method)(E&), ListenerOptions options = {})
    {
        static_assert(std::is_base_of_v<Event, E>);
        static_assert(std::is_base_of_v<Object, Owner>,
            "a member-function listener needs an rt::Object owner; use a lambda otherwise");
        std::weak_ptr<Object const> life;
        if (owner)
            life = owner->weak_from_this();
        if (!acceptsOwner(type, life, typeid(Owner)))
            return {};
        Listener listener = [owner, method, life](Event& event) {
            auto const keep = life.lock();
            if (!keep)
                return;
            if constexpr (std::is_same_v<E, Event>) {
                (owner->*method)(event);
            } else if (auto typed = dynamic_cast<E*>(&event)) {
                (owner->*method)(*typed);
            } else {
                trace("Listener skipped: event", event.type(), "is not of the class it expects");
            }
        };
        return addEntry(
            type, std::move(listener), options, keyOf(owner, method, options.phase), typeName(typeid(Owner)));
    }

    template <typename Owner, typename E>
    bool removeEventListener(std::string_view type, Owner* owner, void (Owner::*method)(E&),
        ListenerPhase phase = ListenerPhase::TargetAndBubble)
    {
        return removeByKey(type, keyOf(owner, method, phase));
    }

    bool hasEventListener(std::string_view type) const;
    // Listeners of every type on this dispatcher.
    std::size_t listenerCount() const;
    // Listeners on every dispatcher of the process: what leak checks compare between two
    // moments that should hold the same set.
    static std::size_t liveListenerCount();
    // Whether this dispatcher or one on its path listens for the type.
    bool willTrigger(std::string_view type) const;

    // Returns false when a listener prevented the default. An event that has been
    // dispatched before is cloned and the clone is sent.
    bool dispatchEvent(Event& event);
    bool dispatchEvent(Event&& event) { return dispatchEvent(static_cast<Event&>(event)); }

    // Name of this node in traces (a display object gives its instance name).
    virtual std::string debugName() const;

protected:
    // The next dispatcher up the propagation path, or null.
    virtual EventDispatcher* parentDispatcher() const { return nullptr; }

private:
    struct ListenerKey {
        std::uintptr_t owner { 0 };
        std::array<unsigned char, 32> method {};
        ListenerPhase phase { ListenerPhase::TargetAndBubble };
        bool operator==(ListenerKey const&) const = default;
    };
    struct Entry {
        Listener listener;
        int priority;
        bool capture;
        std::optional<ListenerKey> key;
        std::uint64_t id;
        std::string ownerClass;
        bool removed { false };
    };
    using EntryList = std::vector<std::shared_ptr<Entry>>;
    struct TypeListeners {
        std::string type;
        std::shared_ptr<EntryList const> entries;
    };
    struct Anchor {
        EventDispatcher* self;
    };

    template <typename Owner, typename Method>
    static ListenerKey keyOf(Owner* owner, Method method, ListenerPhase phase)
    {
        static_assert(sizeof(Method) <= sizeof(ListenerKey::method));
        ListenerKey key;
        key.owner = reinterpret_cast<std::uintptr_t>(owner);
        std::memcpy(key.method.data(), &method, sizeof(Method));
        key.phase = phase;
        return key;
    }

    // False, with the trace and the debug assertion, for an owner no shared_ptr holds.
    static bool acceptsOwner(
        std::string_view type, std::weak_ptr<Object const> const& life, std::type_info const& ownerType);
    Subscription addEntry(std::string_view type, Listener listener, ListenerOptions options,
        std::optional<ListenerKey> key, std::string ownerClass = {});
    bool removeByKey(std::string_view type, ListenerKey const& key);
    void removeById(std::string_view type, std::uint64_t id);
    TypeListeners* listenersOf(std::string_view type);
    TypeListeners const* listenersOf(std::string_view type) const;
    void invokeListeners(Event& event, bool capture, EventPhase phase);
    void traceListenerError(Event const& event, Entry const& entry, std::string_view what) const;

    std::vector<TypeListeners> m_listeners;
    std::uint64_t m_nextId { 1 };
    std::shared_ptr<Anchor> m_anchor;
};

}
