/*
 * Exercises event dispatch: the path through parents, the order of listeners, stopping, and what
 * happens when listeners, owners or dispatchers go away or throw. Most tests build a dispatcher or
 * a three-node chain, register listeners, dispatch one or two events and compare what was recorded
 * with an expected list. Subscriptions are kept in variables or in a bag for as long as the
 * listeners are needed, since dropping one ends its listener. The later tests cover redispatch of
 * an event that is already being dispatched, return values, and the listener counts.
 */
#include "platform/core/EventDispatcher.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/core/Trace.h"

#include "tests/support/EventRecorder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A dispatcher with a parent, standing in for a display object.
class Node : public rt::EventDispatcher {
public:
    explicit Node(std::string name, Node* parent = nullptr)
        : m_name(std::move(name))
        , m_parent(parent)
    {
    }
    std::string debugName() const override { return m_name; }
    void setParent(Node* parent) { m_parent = parent; }

protected:
    // This override links the nodes into a path: the dispatcher asks for it to find the ancestors,
    // and a null result ends the path at the root.
    rt::EventDispatcher* parentDispatcher() const override { return m_parent; }

private:
    std::string m_name;
    // A plain pointer that keeps nothing alive, so the parent has to outlive the dispatches that
    // go through this node.
    Node* m_parent;
};

// Three linked nodes for the path tests. The member order matters: middle takes its parent from
// root and leaf from middle, so each parent has to be initialized first, and destruction in
// reverse order ends children before parents. Shared pointers let a test drop the leaf alone.
struct Chain {
    std::shared_ptr<Node> root = std::make_shared<Node>("root");
    std::shared_ptr<Node> middle = std::make_shared<Node>("middle", root.get());
    std::shared_ptr<Node> leaf = std::make_shared<Node>("leaf", middle.get());
};

using Recorder = rt::test::EventRecorder;

TEST(EventDispatcher, capturesDownThenTargetThenBubblesUp)
{
    Chain chain;
    Recorder recorder;
    // Declared after the chain and the recorder so that it is destroyed first, which ends the
    // listeners before the things they refer to.
    rt::SubscriptionBag bag;
    for (auto* node : { chain.root.get(), chain.middle.get(), chain.leaf.get() }) {
        // Each node gets two listeners under separate names, one for the capture phase and one
        // with default options, so the recorded line tells which of them ran as well as in which
        // phase.
        bag += node->addEventListener("ping", recorder.listener(node->debugName() + "-capture"),
            { .phase = rt::ListenerPhase::Capture });
        bag += node->addEventListener("ping", recorder.listener(node->debugName()));
    }

    chain.leaf->dispatchEvent(rt::Event("ping", { .bubbles = true }));

    // There is no "leaf-capture" line although that listener was registered: a capture listener is
    // not called on the target itself.
    std::vector<std::string> expected { "root-capture:capture", "middle-capture:capture", "leaf:target",
        "middle:bubble", "root:bubble" };
    EXPECT_EQ(recorder.lines(), expected);
}

TEST(EventDispatcher, nonBubblingEventStopsAtTarget)
{
    Chain chain;
    Recorder recorder;
    rt::SubscriptionBag bag;
    bag += chain.root->addEventListener(
        "ping", recorder.listener("root-capture"), { .phase = rt::ListenerPhase::Capture });
    bag += chain.root->addEventListener("ping", recorder.listener("root"));
    bag += chain.leaf->addEventListener("ping", recorder.listener("leaf"));

    // Without the bubbles option the way down still happens, so the capture listener on root hears
    // the event, while the default listener on root does not.
    chain.leaf->dispatchEvent(rt::Event("ping"));

    EXPECT_EQ(recorder.lines(), (std::vector<std::string> { "root-capture:capture", "leaf:target" }));
}

// A larger priority runs earlier and equal ones keep the order of registration. Here 5 gives b5
// then e5, the default 0 gives a0 then c0, and -1 puts d-1 last although it was added before e5.
TEST(EventDispatcher, higherPriorityFirstThenRegistrationOrder)
{
    rt::EventDispatcher dispatcher;
    Recorder recorder;
    rt::SubscriptionBag bag;
    bag += dispatcher.addEventListener("ping", recorder.listener("a0"));
    bag += dispatcher.addEventListener("ping", recorder.listener("b5"), { .priority = 5 });
    bag += dispatcher.addEventListener("ping", recorder.listener("c0"));
    bag += dispatcher.addEventListener("ping", recorder.listener("d-1"), { .priority = -1 });
    bag += dispatcher.addEventListener("ping", recorder.listener("e5"), { .priority = 5 });

    dispatcher.dispatchEvent(rt::Event("ping"));

    EXPECT_EQ(recorder.lines(),
        (std::vector<std::string> { "b5:target", "e5:target", "a0:target", "c0:target", "d-1:target" }));
}

// Both ways of stopping keep the event from root. They differ only on the node where they are
// called: stopPropagation still lets middle2 run, stopImmediatePropagation does not.
TEST(EventDispatcher, stopPropagationFinishesCurrentNodeAndImmediateStopsAtOnce)
{
    struct Case {
        bool immediate;
        std::vector<std::string> expected;
    };
    for (Case const& c :
        { Case { false, { "middle1:bubble", "middle2:bubble" } }, Case { true, { "middle1:bubble" } } }) {
        Chain chain;
        Recorder recorder;
        rt::SubscriptionBag bag;
        bag += chain.middle->addEventListener("ping", [&](rt::Event& event) {
            // The recorder makes a listener that is called on the spot, so that this lambda can
            // both record the event and stop it.
            recorder.listener("middle1")(event);
            c.immediate ? event.stopImmediatePropagation() : event.stopPropagation();
        });
        bag += chain.middle->addEventListener("ping", recorder.listener("middle2"));
        bag += chain.root->addEventListener("ping", recorder.listener("root"));

        chain.leaf->dispatchEvent(rt::Event("ping", { .bubbles = true }));

        EXPECT_EQ(recorder.lines(), c.expected) << "immediate=" << c.immediate;
    }
}

TEST(EventDispatcher, listenerRemovedDuringDispatchIsNotCalledAndAddedOneWaitsForNextEvent)
{
    rt::EventDispatcher dispatcher;
    Recorder recorder;
    // These two are declared ahead of the first listener because its lambda refers to them, and
    // they are filled in later.
    rt::Subscription second;
    rt::Subscription added;
    rt::Subscription first = dispatcher.addEventListener("ping", [&](rt::Event& event) {
        recorder.listener("first")(event);
        second.cancel();
        // Registers once only. On the second event the added listener is active already and has to
        // be left in place to be called; without the check another registration would take its
        // place.
        if (!added.isActive())
            added = dispatcher.addEventListener("ping", recorder.listener("added"));
    });
    second = dispatcher.addEventListener("ping", recorder.listener("second"));

    dispatcher.dispatchEvent(rt::Event("ping"));
    EXPECT_EQ(recorder.lines(), (std::vector<std::string> { "first:target" }));

    dispatcher.dispatchEvent(rt::Event("ping"));
    // The list accumulates over both events: the first dispatch gave one entry, the second gives
    // "first" and then "added". "second" never appears, since it was cancelled before its turn.
    EXPECT_EQ(
        recorder.lines(), (std::vector<std::string> { "first:target", "first:target", "added:target" }));
}

// Counts its calls. It derives from rt::Object because member-function listeners need such an
// owner, held by a shared pointer.
class Owner : public rt::Object {
public:
    void onPing(rt::Event&) { ++calls; }
    int calls { 0 };
};

// A registration is identified by type, owner, method and phase. Repeating all of them adds
// nothing and returns an inactive subscription, while a different phase makes a separate listener.
TEST(EventDispatcher, sameOwnerMethodTwiceIsOneListenerAndCanBeRemovedByName)
{
    rt::EventDispatcher dispatcher;
    auto owner = std::make_shared<Owner>();
    auto first = dispatcher.addEventListener("ping", owner.get(), &Owner::onPing);
    auto second = dispatcher.addEventListener("ping", owner.get(), &Owner::onPing);
    EXPECT_FALSE(second.isActive());
    auto capture = dispatcher.addEventListener(
        "ping", owner.get(), &Owner::onPing, { .phase = rt::ListenerPhase::Capture });
    EXPECT_TRUE(capture.isActive()) << "capture and bubble registrations are distinct";

    dispatcher.dispatchEvent(rt::Event("ping"));
    EXPECT_EQ(owner->calls, 1);

    // Called without options, this removes the default registration and leaves the capture one.
    EXPECT_TRUE(dispatcher.removeEventListener("ping", owner.get(), &Owner::onPing));
    dispatcher.dispatchEvent(rt::Event("ping"));
    // Still 1, because the dispatcher is the target here and the remaining capture listener is not
    // called at the target.
    EXPECT_EQ(owner->calls, 1);
    EXPECT_TRUE(dispatcher.hasEventListener("ping")) << "the capture registration remains";
}

TEST(EventDispatcher, ownerGoneIsNeverCalled)
{
    rt::EventDispatcher dispatcher;
    // The bag ends with its owner; the shared owner is also checked at each call.
    struct BagOwner {
        int* calls;
        rt::SubscriptionBag bag;
    };
    int calls = 0;
    {
        BagOwner owner { &calls, {} };
        // The subscription goes into a bag inside the owner, so the end of the block cancels the
        // listener. The event sent inside the block counts and the one after it does not, which
        // leaves calls at 1.
        owner.bag += dispatcher.addEventListener("ping", [&calls](rt::Event&) { ++calls; });
        dispatcher.dispatchEvent(rt::Event("ping"));
    }
    dispatcher.dispatchEvent(rt::Event("ping"));
    EXPECT_EQ(calls, 1);

    auto shared = std::make_shared<Owner>();
    auto kept = dispatcher.addEventListener("ping", shared.get(), &Owner::onPing);
    shared.reset();
    dispatcher.dispatchEvent(rt::Event("ping")); // must not touch the destroyed owner
    // The end of an owner is not a cancellation: the subscription stays active although its
    // listener can no longer be called. Do not read isActive as a sign that the owner lives.
    EXPECT_TRUE(kept.isActive());
}

// Tries an owner on the stack and one that is a member of a shared struct. In the second case a
// shared pointer holds the Holder but not the Owner itself, so it is refused as well.
TEST(EventDispatcher, aMemberListenerWhoseOwnerNoSharedPointerHoldsIsRefused)
{
    // This style runs the death test in a freshly started copy of the test program instead of
    // continuing from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Holder {
        Owner part;
    };
    auto holder = std::make_shared<Holder>();
    Owner onTheStack;
    for (Owner* owner : { &onTheStack, &holder->part }) {
        rt::EventDispatcher dispatcher;
        rt::TraceCapture traces;
        rt::Subscription refused;
        EXPECT_DEBUG_DEATH(refused = dispatcher.addEventListener("ping", owner, &Owner::onPing),
            "needs a shared rt::Object owner");
        // Holds in both builds for different reasons. In a debug build the assignment ran in the
        // child process, so this variable was never set; in a release build it received an
        // inactive subscription.
        EXPECT_FALSE(refused.isActive());
        EXPECT_FALSE(dispatcher.hasEventListener("ping"));
        dispatcher.dispatchEvent(rt::Event("ping"));
        EXPECT_EQ(owner->calls, 0);
#ifdef NDEBUG
        // Only a release build refuses the listener in this process, so only there can its trace
        // be captured. The rfind call with position 0 tests for a prefix.
        ASSERT_EQ(traces.lines().size(), 1u);
        EXPECT_EQ(
            traces.lines()[0].rfind("Listener refused: the member-function listener of \"ping\"", 0), 0u)
            << traces.lines()[0];
#endif
    }
}

TEST(EventDispatcher, subscriptionOutlivingDispatcherIsHarmless)
{
    rt::Subscription subscription;
    {
        rt::EventDispatcher dispatcher;
        subscription = dispatcher.addEventListener("ping", [](rt::Event&) {});
        EXPECT_TRUE(dispatcher.hasEventListener("ping"));
    }
    // The end of the dispatcher does not change the state of the subscription; only cancel does.
    EXPECT_TRUE(subscription.isActive());
    subscription.cancel(); // reaches a dispatcher that is gone: nothing happens (ASan watches)
    EXPECT_FALSE(subscription.isActive());
}

// Throws from a member function, so that the trace has an owner class to name.
class Thrower : public rt::Object {
public:
    void onPing(rt::Event&) { throw std::logic_error("method broke"); }
};

// Errors stay with the listener that threw them: the rest of the same node and the ancestors still
// run, so laterCalls reaches 2, once on leaf and once on root.
TEST(EventDispatcher, throwingListenerIsTracedAndNextListenerRuns)
{
    Chain chain;
    rt::TraceCapture traces;
    auto thrower = std::make_shared<Thrower>();
    int laterCalls = 0;
    rt::SubscriptionBag bag;
    bag += chain.leaf->addEventListener("ping", [](rt::Event&) { throw std::runtime_error("boom"); });
    bag += chain.leaf->addEventListener("ping", [&](rt::Event&) { ++laterCalls; });
    bag += chain.middle->addEventListener("ping", thrower.get(), &Thrower::onPing);
    bag += chain.root->addEventListener("ping", [&](rt::Event&) { ++laterCalls; });

    chain.leaf->dispatchEvent(rt::Event("ping", { .bubbles = true }));

    EXPECT_EQ(laterCalls, 2);
    ASSERT_EQ(traces.lines().size(), 2u);
    // The traces give the path from the root down. The node that heard the event is added only
    // when it is not the target, and the class only for a member-function listener.
    EXPECT_EQ(traces.lines()[0], "Error in a listener of \"ping\" on root > middle > leaf: boom");
    EXPECT_EQ(traces.lines()[1],
        "Error in a listener of \"ping\" on root > middle > leaf (heard at middle) in (anonymous "
        "namespace)::Thrower: method broke");
}

TEST(EventDispatcher, targetKeptAliveWhileListenersDropIt)
{
    Chain chain;
    // Observes the leaf without holding it, so the test can tell whether it still exists after
    // chain.leaf has been reset.
    std::weak_ptr<Node> weakLeaf = chain.leaf;
    bool parentReached = false;
    rt::SubscriptionBag bag;
    bag += chain.leaf->addEventListener("ping", [&](rt::Event&) { chain.leaf.reset(); });
    bag += chain.root->addEventListener("ping", [&](rt::Event& event) {
        parentReached = true;
        EXPECT_FALSE(weakLeaf.expired());
        EXPECT_EQ(event.target(), weakLeaf.lock().get());
    });

    weakLeaf.lock()->dispatchEvent(rt::Event("ping", { .bubbles = true }));

    EXPECT_TRUE(parentReached);
    // The listener's reset and the end of the dispatch statement have both let go of their
    // pointers by now, so nothing holds the leaf.
    EXPECT_TRUE(weakLeaf.expired());
}

// An event with data of its own. The clone copies the whole PayloadEvent, so the payload travels
// with a redispatched event and a listener that takes PayloadEvent& gets the right type.
class PayloadEvent : public rt::Event {
public:
    PayloadEvent(std::string type, int payload)
        : rt::Event(std::move(type), { .bubbles = true, .cancelable = true })
        , payload(payload)
    {
    }
    std::shared_ptr<rt::Event> clone() const override { return std::make_shared<PayloadEvent>(*this); }
    int payload;
};

class TypedOwner : public rt::Object {
public:
    void onPayload(PayloadEvent& event) { seen.push_back(event.payload); }
    std::vector<int> seen;
};

// The event is sent to the second dispatcher while the first is still handling it. The owner sees
// 7 from the original and 7 from the clone, and preventing the clone leaves the original
// unprevented, so the outer call returns true.
TEST(EventDispatcher, redispatchSendsACloneWithItsData)
{
    rt::EventDispatcher first;
    rt::EventDispatcher second;
    auto owner = std::make_shared<TypedOwner>();
    auto a = first.addEventListener("data", owner.get(), &TypedOwner::onPayload);
    auto b = second.addEventListener("data", owner.get(), &TypedOwner::onPayload);
    rt::Subscription forward = first.addEventListener("data", [&](rt::Event& event) {
        EXPECT_FALSE(second.dispatchEvent(event)); // prevented on the clone
        EXPECT_FALSE(event.isDefaultPrevented());
        // The inner dispatch has finished, yet the original still names the first dispatcher,
        // because only the clone went through the second.
        EXPECT_EQ(event.currentTarget(), &first);
    });
    rt::Subscription prevent
        = second.addEventListener("data", [](rt::Event& event) { event.preventDefault(); });

    // A named event rather than a temporary, so that its target and phase can be read after the
    // dispatch.
    PayloadEvent event("data", 7);
    EXPECT_TRUE(first.dispatchEvent(event));
    EXPECT_EQ(owner->seen, (std::vector<int> { 7, 7 }));
    EXPECT_EQ(event.target(), &first);
    EXPECT_EQ(event.eventPhase(), rt::EventPhase::None);
}

// The result is false only when the default was prevented, and an event that is not cancelable
// ignores preventDefault.
TEST(EventDispatcher, preventDefaultOnlyForCancelableEvents)
{
    rt::EventDispatcher dispatcher;
    auto prevent = dispatcher.addEventListener("ping", [](rt::Event& event) { event.preventDefault(); });
    EXPECT_TRUE(dispatcher.dispatchEvent(rt::Event("ping")));
    EXPECT_FALSE(dispatcher.dispatchEvent(rt::Event("ping", { .cancelable = true })));
}

// willTrigger also looks at the ancestors, so the leaf answers true for a listener on root, while
// hasEventListener looks at the node alone.
TEST(EventDispatcher, willTriggerLooksUpThePath)
{
    Chain chain;
    auto listen = chain.root->addEventListener("ping", [](rt::Event&) {});
    EXPECT_TRUE(chain.leaf->willTrigger("ping"));
    EXPECT_FALSE(chain.leaf->hasEventListener("ping"));
    EXPECT_FALSE(chain.leaf->willTrigger("pong"));
}

TEST(EventDispatcher, listenerCountsFollowAddsRemovalsAndGoneDispatchers)
{
    // The live count spans dispatchers, so the test compares against a starting value instead of
    // assuming 0.
    auto before = rt::EventDispatcher::liveListenerCount();
    auto kept = std::make_unique<rt::EventDispatcher>();
    auto first = kept->addEventListener("ping", [](rt::Event&) {});
    auto second = kept->addEventListener("pong", [](rt::Event&) {});
    EXPECT_EQ(kept->listenerCount(), 2u);
    EXPECT_EQ(rt::EventDispatcher::liveListenerCount(), before + 2);
    first.cancel();
    // A repeated cancel must not be counted twice: the total falls from before + 2 to before + 1
    // and stays there.
    first.cancel();
    EXPECT_EQ(kept->listenerCount(), 1u);
    EXPECT_EQ(rt::EventDispatcher::liveListenerCount(), before + 1);
    kept.reset();
    EXPECT_EQ(rt::EventDispatcher::liveListenerCount(), before) << "a gone dispatcher takes its listeners";
    // Its listener was already taken off the count with the dispatcher, so this cancel must leave
    // the total alone.
    second.cancel();
    EXPECT_EQ(rt::EventDispatcher::liveListenerCount(), before);
}

}
