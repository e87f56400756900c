/*
 * Checks how an event orders, removes and calls its handlers, above all when handlers change the
 * event from inside a call. Each call walks a snapshot of the handlers subscribed when it began,
 * so additions and removals take effect for calls and snapshots that begin later. Handlers are
 * removed either by the token Add returned or by the same object and method, or function, they
 * were added with. Handlers tied to a destroyed owner are skipped.
 */
#include "engine/Event.h"

#include "engine/Engine.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::EngineTest;

namespace {

class Listener : public Component {
public:
    void OnHit(int amount) { received.push_back(amount); }
    std::vector<int> received;
};

// Not a component, so it covers member handlers on ordinary objects, which must outlive their
// subscription.
struct PlainListener {
    void OnHit(int amount) { total += amount; }
    int total = 0;
};

// A plain function can capture nothing, so its calls are counted here, and the count is reset
// before use.
int freeCalls = 0;
void FreeHandler(int) {
    ++freeCalls;
}

class EventTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
    }
};

} // namespace

TEST_F(EventTest, CallsInSubscriptionOrderAndRemovesByIdentity) {
    Event<int> event;
    std::vector<std::string> order;
    Listener& listener = GameObject::Create().AddComponent<Listener>();
    PlainListener plain;
    event.Add([&](int) { order.push_back("first"); });
    event.Add(&listener, &Listener::OnHit);
    event.Add(&listener, &Listener::OnHit); // duplicates are allowed
    event.Add(&plain, &PlainListener::OnHit);
    event.Add([&](int) { order.push_back("last"); });
    event.Invoke(2);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(listener.received, (std::vector<int>{2, 2}));
    EXPECT_EQ(plain.total, 2);

    event.Remove(&listener, &Listener::OnHit); // takes one of the two
    event.Remove(&plain, &PlainListener::OnHit);
    event.Remove(&plain, &PlainListener::OnHit); // unknown now: nothing happens
    event.Invoke(3);
    EXPECT_EQ(listener.received, (std::vector<int>{2, 2, 3}));
    EXPECT_EQ(plain.total, 2);

    freeCalls = 0;
    event.Add(&FreeHandler);
    event.Invoke(1);
    event.Remove(&FreeHandler);
    event.Invoke(1);
    EXPECT_EQ(freeCalls, 1);
}

TEST_F(EventTest, CallWalksTheSnapshotTakenWhenItBegan) {
    Event<> event;
    int added = 0, removedCalls = 0;
    // Captured by reference because the token exists only after the second Add; the first handler
    // reads it once the event is invoked.
    EventToken removable = 0;
    event.Add([&] {
        event.Add([&] { ++added; });
        event.Remove(removable);
    });
    removable = event.Add([&] { ++removedCalls; });
    event.Invoke();
    EXPECT_EQ(added, 0) << "a handler added during the call is not called";
    EXPECT_EQ(removedCalls, 1) << "a handler removed during the call still is";
    event.Invoke();
    // The second call runs the handler added by the first and adds another, which has to wait for
    // a third call, so the count is 1 and not 2.
    EXPECT_EQ(added, 1);
    EXPECT_EQ(removedCalls, 1);
}

// Removals during a call only mark the handler: a call that began earlier still reaches it, one
// that begins later (nested inside the first) does not, and the count drops at once.
TEST_F(EventTest, AHandlerRemovedDuringACallIsSkippedByCallsThatBeginAfter) {
    Event<int> event;
    std::vector<std::string> calls;
    EventToken later = 0;
    event.Add([&](int depth) {
        calls.push_back("first " + std::to_string(depth));
        // Only the outermost call removes and nests; without this check the handler would invoke
        // itself without end.
        if (depth == 0) {
            event.Remove(later);
            EXPECT_EQ(event.Count(), 1);
            event.Invoke(1);
        }
    });
    later = event.Add([&](int depth) { calls.push_back("later " + std::to_string(depth)); });
    event.Invoke(0);
    // The nested call begins after the removal and reaches only the first handler. The outer call
    // then goes on through its older snapshot, so "later 0" comes last.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 0", "first 1", "later 0"}));
    calls.clear();
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2"}));
    EXPECT_EQ(event.Count(), 1);
}

// A snapshot taken while a removal is marked holds only the handlers still subscribed.
TEST_F(EventTest, ASnapshotTakenDuringACallLeavesOutHandlersRemovedInIt) {
    Event<> event;
    int removedCalls = 0;
    Event<>::Snapshot snapshot;
    EventToken removable = 0;
    event.Add([&] {
        event.Remove(removable);
        snapshot = event.TakeSnapshot();
    });
    removable = event.Add([&] { ++removedCalls; });
    event.Invoke();
    // The running call began before the removal and still reaches this handler once; invoking the
    // inner snapshot below must leave the count at 1.
    EXPECT_EQ(removedCalls, 1);
    Event<>::InvokeSnapshot(snapshot);
    EXPECT_EQ(removedCalls, 1);
}

// Room made up front changes nothing a call sees, and leaves a snapshot taken before it alone.
TEST_F(EventTest, ReservingRoomKeepsTheHandlersAndEarlierSnapshots) {
    Event<> empty;
    empty.Reserve(4);
    EXPECT_EQ(empty.Count(), 0);
    empty.Invoke();
    Event<>::InvokeSnapshot(empty.TakeSnapshot());

    Event<> event;
    std::vector<std::string> calls;
    event.Add([&] { calls.push_back("first"); });
    Event<>::Snapshot before = event.TakeSnapshot();
    event.Reserve(3);
    event.Add([&] { calls.push_back("second"); });
    EXPECT_EQ(event.Count(), 2);
    event.Invoke();
    Event<>::InvokeSnapshot(before);
    // The event's own call gives "first" and "second"; the earlier snapshot then adds only
    // "first", although the event has grown since.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));
}

TEST_F(EventTest, SkipsHandlersOfDestroyedOwners) {
    Event<int> event;
    Listener& listener = GameObject::Create().AddComponent<Listener>();
    int lambdaCalls = 0;
    event.Add(&listener, &Listener::OnHit);
    // The lambda never touches the listener, so its count staying at 0 shows that the owner
    // reference alone decides whether it runs.
    event.Add(Ref<Listener>(&listener), [&](int) { ++lambdaCalls; });
    Destroy(listener.gameObject());
    Step();
    event.Invoke(5); // must not touch the freed listener
    EXPECT_EQ(lambdaCalls, 0);
}
