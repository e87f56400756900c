/*
 * Checks when coroutines started on a component resume and what ends them. The routines of Stepper
 * record their progress in its counters and flags, and the tests advance the engine frame by frame
 * with Step or Steps, reading those fields in between to tell in which frame a routine moved.
 * Handles returned by StartRoutine show whether a routine is still running. The fixture starts the
 * engine before it creates the stepper that the tests share.
 */
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::EngineTest;

namespace {

// Counts the steps of its routines; each routine is a member function, as the game writes them.
class Stepper : public Component {
public:
    // Counts before it waits, so the start call already adds one. Frames(2) reaches 1 at the start
    // and 2 after one frame, and sets done in the frame after that.
    Routine Frames(int count) {
        for (int i = 0; i < count; ++i) {
            ++steps;
            co_await WaitFrame();
        }
        done = true;
    }
    Routine GameSeconds(double seconds) {
        co_await WaitSeconds(seconds);
        ++steps;
        done = true;
    }
    Routine RealSeconds(double seconds) {
        co_await WaitRealSeconds(seconds);
        ++steps;
        done = true;
    }
    Routine Until() {
        // The lambda reads the flag through the component at each check, so a test can change it
        // while the routine waits.
        co_await WaitUntil([this] { return flag; });
        done = true;
    }
    // Counts after each wait, unlike Frames, so starting it adds nothing.
    Routine FixedSteps(int count) {
        for (int i = 0; i < count; ++i) {
            co_await WaitFixedStep();
            ++steps;
        }
        done = true;
    }
    Routine Inner() {
        ++steps;
        co_await WaitFrame();
        ++steps;
    }
    Routine Outer() {
        // Awaiting the routine directly runs it as part of this one, without a StartRoutine call
        // or a handle of its own.
        co_await Inner();
        co_await Inner();
        done = true;
    }
    // Stops `other` when it is ended itself (by a stop, or by its object's deactivation).
    Routine StopsOnEnd(const RoutineHandle* other) {
        // Lives in the coroutine's frame, so its destructor runs when the frame is destroyed, even
        // while the routine is suspended. It keeps a pointer to the caller's handle and reads it
        // only then: the handle must outlive the routine, and assigning to it changes which
        // routine gets stopped.
        struct OnEnd {
            const RoutineHandle* other;
            ~OnEnd() { other->Stop(); }
        } guard{other};
        for (;;)
            co_await WaitFrame();
    }
    Routine MarksUpdateOrder(std::vector<std::string>* into) {
        for (;;) {
            // Waiting first keeps the start call from adding an entry outside the frame's own
            // order.
            co_await WaitFrame();
            into->push_back("routine");
        }
    }
    void OnUpdate() override {
        if (order)
            order->push_back("update");
    }
    void OnLateUpdate() override {
        if (order)
            order->push_back("late");
    }
    int steps = 0;
    bool done = false;
    bool flag = false;
    // Null except in the test of the update order, which points it at its own list.
    std::vector<std::string>* order = nullptr;
};

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        stepper = &GameObject::Create("stepper").AddComponent<Stepper>();
    }
    // Not to be used once its object has been destroyed: the tests that destroy it go on to look
    // only at handles.
    Stepper* stepper = nullptr;
};

} // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStartAndEachWaitLastsToTheNextFrame) {
    RoutineHandle handle = stepper->StartRoutine(stepper->Frames(2));
    EXPECT_EQ(stepper->steps, 1) << "the first step runs inside the start call";
    EXPECT_TRUE(handle.IsRunning());
    Step();
    EXPECT_EQ(stepper->steps, 2);
    Step();
    EXPECT_TRUE(stepper->done);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, WaitsOfZeroOrLessEndNextFrame) {
    for (double seconds : {0.0, -1.0}) {
        stepper->done = false;
        stepper->StartRoutine(stepper->GameSeconds(seconds));
        // Still false right after the start, so even a wait of zero or a negative time gives up
        // the rest of the current frame.
        EXPECT_FALSE(stepper->done) << seconds;
        stepper->StartRoutine(stepper->RealSeconds(seconds));
        EXPECT_FALSE(stepper->done) << seconds;
        Step();
        EXPECT_TRUE(stepper->done) << seconds;
    }
}

TEST_F(RoutineTest, GameTimeWaitsStandWhileTimeIsStoppedRealTimeWaitsGoOn) {
    Time::SetTimeScale(0);
    stepper->StartRoutine(stepper->GameSeconds(0.5));
    // One second of real time passes, twice the length of the wait.
    Steps(10, 0.1);
    EXPECT_EQ(stepper->steps, 0) << "a game-time wait must not run at time scale 0";
    stepper->StartRoutine(stepper->RealSeconds(0.5));
    // Four frames make 0.4 seconds, just short of the wait; the fifth completes it.
    Steps(4, 0.1);
    EXPECT_EQ(stepper->steps, 0);
    Step(0.1);
    EXPECT_EQ(stepper->steps, 1) << "real time advances while time is stopped";
    Time::SetTimeScale(1);
    // The game-time wait needs its whole 0.5 seconds now, since nothing was counted towards it
    // while time was stopped.
    Steps(4, 0.1);
    EXPECT_EQ(stepper->steps, 1);
    Step(0.1);
    EXPECT_EQ(stepper->steps, 2);
}

TEST_F(RoutineTest, FixedStepWaitsFollowPhysicsStepsAndStopWithTime) {
    stepper->StartRoutine(stepper->FixedSteps(3));
    Step(0.04); // two fixed steps of 0.02
    EXPECT_EQ(stepper->steps, 2);
    Time::SetTimeScale(0);
    Steps(5, 0.04);
    EXPECT_EQ(stepper->steps, 2) << "no fixed steps while time is stopped";
    Time::SetTimeScale(1);
    // One more fixed step of 0.02 is the third and last that the routine waits for.
    Step(0.02);
    EXPECT_TRUE(stepper->done);
}

TEST_F(RoutineTest, ConditionIsCheckedFromTheNextFrame) {
    stepper->flag = true;
    stepper->StartRoutine(stepper->Until());
    EXPECT_FALSE(stepper->done);
    // Cleared before any frame has run. Had the condition been checked inside the start call, the
    // routine would have finished already.
    stepper->flag = false;
    Steps(3);
    EXPECT_FALSE(stepper->done);
    stepper->flag = true;
    Step();
    EXPECT_TRUE(stepper->done);
}

TEST_F(RoutineTest, NestedRoutinesRunInlineAndEndWithTheirParent) {
    RoutineHandle handle = stepper->StartRoutine(stepper->Outer());
    EXPECT_EQ(stepper->steps, 1);
    // The first Inner resumes and counts 2, then Outer goes straight on to the second Inner, which
    // counts 3 before it waits.
    Step();
    EXPECT_EQ(stepper->steps, 3) << "the second nested step starts in the frame the first ends";
    handle.Stop();
    Steps(3);
    EXPECT_EQ(stepper->steps, 3) << "stopping the parent ends the nested step";
    EXPECT_FALSE(stepper->done);
}

TEST_F(RoutineTest, RoutinesStopOnDeactivationAndDestructionButNotOnDisable) {
    RoutineHandle survives = stepper->StartRoutine(stepper->Frames(100));
    stepper->SetEnabled(false);
    Step();
    EXPECT_TRUE(survives.IsRunning()) << "disabling a component keeps its routines";
    stepper->SetEnabled(true);
    // Takes effect inside the call: the handle is checked without a frame in between.
    stepper->gameObject().SetActive(false);
    EXPECT_FALSE(survives.IsRunning()) << "deactivating the object stops its routines";
    int steps = stepper->steps;
    // Reactivating does not bring the stopped routine back, so the count stays as noted before.
    stepper->gameObject().SetActive(true);
    Steps(3);
    EXPECT_EQ(stepper->steps, steps);

    RoutineHandle dies = stepper->StartRoutine(stepper->Frames(100));
    Destroy(stepper->gameObject());
    Step();
    EXPECT_FALSE(dies.IsRunning());
}

TEST_F(RoutineTest, DeactivationStopsExactlyTheRoutinesStillRunningWhateverOrderOthersEnded) {
    // Routines of one component end first, last and in the middle of the ones it started; the
    // rest must all be stopped by one deactivation, including one stopped by another's end.
    std::vector<RoutineHandle> handles;
    // Every third routine, four of the twelve, waits for one frame only; the other eight outlast
    // the test.
    for (int i = 0; i < 12; ++i)
        handles.push_back(stepper->StartRoutine(stepper->Frames(i % 3 == 0 ? 1 : 100)));
    handles.push_back(stepper->StartRoutine(stepper->Frames(100)));
    RoutineHandle stoppedBySibling = stepper->StartRoutine(stepper->Frames(100));
    handles.push_back(stepper->StartRoutine(stepper->StopsOnEnd(&stoppedBySibling)));
    // Ends the first one started, before its wait is over, and then the newest, whose guard stops
    // the sibling in turn.
    handles.front().Stop();
    handles.back().Stop();
    EXPECT_FALSE(stoppedBySibling.IsRunning()) << "ending a routine ran its frame's destructors";
    // Started before the routine it stops, so its end comes first in the deactivation's walk.
    handles.push_back(stepper->StartRoutine(stepper->StopsOnEnd(&stoppedBySibling)));
    // The guard points at this variable, so the routine started just above will now stop this new
    // one.
    stoppedBySibling = stepper->StartRoutine(stepper->Frames(100));
    Steps(2);
    int running = 0;
    for (const RoutineHandle& handle : handles)
        running += handle.IsRunning() ? 1 : 0;
    // Eight long routines from the loop, the single one added after it, and the second StopsOnEnd.
    // The handle of the sibling is not in the list.
    EXPECT_EQ(running, 10);

    // The guard calls Stop on another routine of the same component while these are being stopped,
    // so the walk must cope with its list changing underneath.
    stepper->gameObject().SetActive(false);
    for (const RoutineHandle& handle : handles)
        EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(stoppedBySibling.IsRunning());

    stepper->gameObject().SetActive(true);
    RoutineHandle again = stepper->StartRoutine(stepper->Frames(100));
    Step();
    EXPECT_TRUE(again.IsRunning()) << "the component's list takes routines again after a stop";
    Destroy(stepper->gameObject());
    Step();
    EXPECT_FALSE(again.IsRunning());
}

TEST_F(RoutineTest, RoutinePassRunsBetweenUpdateAndAfterFrame) {
    std::vector<std::string> order;
    stepper->order = &order;
    Step();
    stepper->StartRoutine(stepper->MarksUpdateOrder(&order));
    // Drops the entries of the first frame, leaving exactly one frame to compare.
    order.clear();
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"update", "routine", "late"}));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    stepper->gameObject().SetActive(false);
    LogCapture capture;
    RoutineHandle handle = stepper->StartRoutine(stepper->Frames(1));
    EXPECT_FALSE(handle.IsRunning());
    // Calling Frames only creates the coroutine. Its body has not run at all, not even up to the
    // first wait.
    EXPECT_EQ(stepper->steps, 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "inactive"));
}
