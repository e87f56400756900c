/*
 * Steps a headless engine frame by frame with injected time deltas and checks in which frame
 * easing routines deliver values, run finish actions and change what their handles report. The
 * fixture puts a live host on its own object before each test, because the factories are static
 * and reach the host through EasingManager::instance(). A test starts routines, lets callbacks
 * append to shared vectors while Step or Steps runs whole frames, then compares the records with
 * the frame count read at creation. Later tests take the host away, add a second one, destroy
 * targets, and end or start routines inside a pass to check that handles still reach their own
 * routine.
 */
#include "core/easing/EasingManager.h"

#include "core/easing/ColorEasingCoroutine.h"
#include "core/easing/EasingCurve.h"
#include "core/easing/VectorEasingCoroutine3.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Quellhorn::Core::Easing;
using namespace Quellhorn::Engine;
using Quellhorn::Testing::EngineTest;

namespace {

// One value a tween delivered, with the frame it came in.
struct Delivery {
    // Absolute frame count when recorded through the fixture, but counted from the tween's
    // creation in the expected table of the first test, which adds the creation frame before
    // comparing.
    int64_t frame;
    float value;
};

// A headless engine with one live host on its own object.
class EasingManagerTest : public EngineTest {
protected:
    // The base set-up comes first and the host last, so each test body begins with a live
    // instance() and no routine started.
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        hostObject = &GameObject::Create("Easing Host");
        host = &hostObject->AddComponent<EasingManager>();
    }

    // A per-step callback that records each value with its frame.
    std::function<void(float)> Record() {
        // The lambda captures the fixture and appends to one shared vector, so a test that loops
        // over cases has to clear the vector and stop the earlier tween, or values from two tweens
        // mix.
        return [this](float value) { delivered.push_back({Time::frameCount(), value}); };
    }
    // A finish action that records the frame it ran in.
    std::function<void()> RecordFinish() {
        return [this] { finished.push_back(Time::frameCount()); };
    }

    // Plain pointers that dangle once the host object is destroyed; a test that goes on after that
    // has to assign both again.
    GameObject* hostObject = nullptr;
    EasingManager* host = nullptr;
    std::vector<Delivery> delivered;
    std::vector<int64_t> finished;
};

// Calls its hooks from the frame update and the after-frame pass.
class Hooks : public Component {
public:
    // The hook is emptied by the exchange before it is called, so each assignment runs once, and a
    // hook can install its successor while it is still running.
    void OnUpdate() override {
        if (onUpdate)
            std::exchange(onUpdate, {})();
    }
    void OnLateUpdate() override {
        if (onLateUpdate)
            std::exchange(onLateUpdate, {})();
    }
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;
};

TEST_F(EasingManagerTest, TweenAtInjectedFramesDeliversEachStepThenEndValueAndFinish) {
    bool activeDuringFinish = false;
    std::shared_ptr<IEasingCoroutine> tween = EasingManager::DoFloat(0, 10, 1, Record());
    // The action reads the handle by reference, which works because DoFloat has already returned
    // and assigned it before the action is attached.
    tween->SetEasing(EasingType::QuadIn)->SetOnFinish([&] {
        activeDuringFinish = tween->IsActive();
        finished.push_back(Time::frameCount());
    });
    // Creation itself delivers nothing for a positive duration; the first value comes with the
    // first frame stepped afterwards.
    EXPECT_TRUE(tween->IsActive());
    EXPECT_TRUE(delivered.empty());

    int64_t created = Time::frameCount();
    Steps(4, 0.3);

    // p = 0.3, 0.6, 0.9, then the curve at 1.2 (not clamped) and the end value in frame 4.
    const Delivery expected[] = {{1, 0.9f}, {2, 3.6f}, {3, 8.1f}, {4, 14.4f}, {4, 10.0f}};
    ASSERT_EQ(delivered.size(), std::size(expected));
    for (size_t i = 0; i < delivered.size(); ++i) {
        EXPECT_EQ(delivered[i].frame, created + expected[i].frame) << i;
        EXPECT_NEAR(delivered[i].value, expected[i].value, 1e-4f) << i;
    }
    // Exact comparison, unlike the tolerance above: the last delivery is the end value as it was
    // passed in, while the earlier ones come from summed time run through the curve.
    EXPECT_EQ(delivered.back().value, 10.0f);
    EXPECT_EQ(finished, std::vector<int64_t>{created + 4});
    // The handle still reads active while the finish action runs and turns inactive only
    // afterwards, so an action must not take IsActive() as a sign that its tween goes on.
    EXPECT_TRUE(activeDuringFinish);
    EXPECT_FALSE(tween->IsActive());

    // Further frames show that an ended tween neither delivers again nor repeats its finish
    // action.
    Steps(3, 0.3);
    EXPECT_EQ(delivered.size(), std::size(expected));
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(EasingManagerTest, StepsComeAfterTheFrameUpdateAndBeforeTheAfterFramePass) {
    std::vector<std::string> order;
    auto& hooks = GameObject::Create("Hooks").AddComponent<Hooks>();
    // A whole frame passes before the hooks are set, so the new component has been through its
    // first frame when the recorded one begins.
    Step(0.1);
    hooks.onUpdate = [&] { order.push_back("update"); };
    hooks.onLateUpdate = [&] { order.push_back("after frame"); };
    auto tween = EasingManager::DoFloat(0, 1, 1, [&](float) { order.push_back("step"); });
    Step(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "step", "after frame"}));
}

TEST_F(EasingManagerTest, DelayHoldsTheTweenAndItsLastFrameCountsWhole) {
    struct Case {
        float delay;
        bool chained;
        // Counted from creation. With steps of 0.3 a delay of 0.5 still holds at 0.3 and is over
        // at 0.6, which is frame 2.
        int64_t firstFrame;
    };
    // The 0.6 row is used up exactly by two steps, and that second frame already delivers. The
    // last row sets its delay through SetDelay after creation and must act like the second row,
    // which passes it to the factory.
    const Case cases[] = {{0.1f, false, 1}, {0.5f, false, 2}, {0.6f, false, 2}, {0.5f, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        delivered.clear();
        int64_t created = Time::frameCount();
        auto tween = EasingManager::DoFloat(0, 10, 1, Record(), c.chained ? 0 : c.delay);
        if (c.chained)
            tween->SetDelay(c.delay);
        Steps(static_cast<int>(c.firstFrame), 0.3);
        ASSERT_EQ(delivered.size(), 1u);
        EXPECT_EQ(delivered[0].frame, created + c.firstFrame);
        // Every row gives 10 * 0.3 = 3, because the frame that ends the delay counts with its full
        // delta. If only the time beyond the delay counted, the 0.5 row would give 10 * (0.6 -
        // 0.5) = 1.
        EXPECT_NEAR(delivered[0].value, 3.0f, 1e-4f);
        // Left running, this tween would add its own values to the vector during the steps of the
        // next case.
        tween->Stop();
    }
}

TEST_F(EasingManagerTest, NonPositiveDurationDeliversEndValueInsideTheCall) {
    struct Case {
        float duration;
        float delay;
    };
    // A delay does not postpone the end value when the duration is zero or negative: the last two
    // rows deliver inside the call just like the first two.
    for (Case c : {Case{0, 0}, Case{-1, 0}, Case{0, 0.5f}, Case{-0.25f, 2}}) {
        SCOPED_TRACE(c.duration);
        delivered.clear();
        finished.clear();
        auto tween = EasingManager::DoFloat(3, 7, c.duration, Record(), c.delay);
        ASSERT_EQ(delivered.size(), 1u);
        EXPECT_EQ(delivered[0].value, 7.0f);
        EXPECT_FALSE(tween->IsActive());
        // The tween has ended by the time the factory returns, so a finish action attached now
        // comes too late and is not run in the frames that follow.
        tween->SetOnFinish(RecordFinish());
        Steps(4, 0.3);
        EXPECT_EQ(delivered.size(), 1u);
        EXPECT_TRUE(finished.empty());
    }
}

TEST_F(EasingManagerTest, WaitFinishesWhenSummedDeltasReachDuration) {
    struct Case {
        float seconds;
        double delta;
        int64_t frames;
    };
    // With steps of 0.2 the sum passes 0.5 in frame 3, at 0.6. Zero and negative waits still take
    // one frame, unlike a tween of such a duration, which completes inside its call.
    for (Case c : {Case{0.5f, 0.2, 3}, Case{0.6f, 0.3, 2}, Case{0, 0.3, 1}, Case{-1, 0.3, 1}}) {
        SCOPED_TRACE(c.seconds);
        finished.clear();
        int64_t created = Time::frameCount();
        auto wait = EasingManager::DoAfter(c.seconds, RecordFinish());
        EXPECT_TRUE(wait->IsActive());
        EXPECT_TRUE(finished.empty());
        // Four frames are more than any row needs, so a finish action that ran twice would leave a
        // second entry in the vector.
        Steps(4, c.delta);
        EXPECT_EQ(finished, std::vector<int64_t>{created + c.frames});
        EXPECT_FALSE(wait->IsActive());
    }
}

TEST_F(EasingManagerTest, RealTimeRoutinesRunWhileGameTimeOnesStand) {
    // With the scale at zero, frames go on but game time adds nothing; only routines set to
    // unscaled time see the injected 0.3 per step.
    Time::SetTimeScale(0);
    std::vector<float> gameValues, realValues;
    bool gameWaitDone = false, realWaitDone = false, switchedWaitDone = false;
    auto gameTween = EasingManager::DoFloat(0, 1, 1, [&](float v) { gameValues.push_back(v); });
    auto realTween =
        EasingManager::DoFloat(0, 1, 1, [&](float v) { realValues.push_back(v); })->SetUnscaledTime(true);
    auto gameWait = EasingManager::DoAfter(0.5f, [&] { gameWaitDone = true; });
    auto realWait = EasingManager::DoAfter(
        0.5f, [&] { realWaitDone = true; }, true);
    // A time kind chosen right after creation applies to the whole wait.
    auto switched = EasingManager::DoAfter(
                        0.5f, [&] { switchedWaitDone = true; }, false)
                        ->SetUnscaledTime(true);

    // Real time stands at 0.3 after this step, short of the 0.5 wait, which shows that the
    // unscaled waits measure time and do not simply end on the next frame.
    Step(0.3);
    EXPECT_FALSE(realWaitDone);
    EXPECT_FALSE(switchedWaitDone);
    Steps(3, 0.3);

    EXPECT_TRUE(realWaitDone);
    EXPECT_TRUE(switchedWaitDone);
    EXPECT_FALSE(gameWaitDone);
    EXPECT_TRUE(gameWait->IsActive());
    EXPECT_TRUE(gameTween->IsActive());
    EXPECT_FALSE(realTween->IsActive());
    EXPECT_EQ(realValues.back(), 1.0f);
    // The game-time tween is still stepped in each of the four frames, with a delta of zero, so it
    // delivers its start value four times instead of falling silent.
    EXPECT_EQ(gameValues, std::vector<float>(4, 0.0f));

    Time::SetTimeScale(1);
    // Two steps bring game time from 0 to 0.6, past the 0.5 wait that stood still until now.
    Steps(2, 0.3);
    EXPECT_TRUE(gameWaitDone);
}

TEST_F(EasingManagerTest, StopDeliversNothingMore) {
    auto tween = EasingManager::DoFloat(0, 10, 1, Record())->SetOnFinish(RecordFinish());
    Step(0.3);
    tween->Stop();
    EXPECT_FALSE(tween->IsActive());
    Steps(5, 0.3);
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_TRUE(finished.empty());

    // Stopped from inside its own callback: neither the end value nor the finish action follows.
    delivered.clear();
    // Declared ahead of the assignment because the callback has to reach its own handle. The
    // callback first runs in a later frame, when the handle is already set.
    std::shared_ptr<IEasingCoroutine> self;
    self = EasingManager::DoFloat(0, 10, 0.5f, [&](float v) {
        delivered.push_back({Time::frameCount(), v});
        self->Stop();
    });
    self->SetOnFinish(RecordFinish());
    // Three steps of 0.3 pass the 0.5 duration, so a tween that ignored the stop would have
    // delivered more values and finished within them.
    Steps(3, 0.3);
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_TRUE(finished.empty());

    bool waited = false;
    auto wait = EasingManager::DoAfter(0.3f, [&] { waited = true; });
    wait->Stop();
    Steps(3, 0.3);
    EXPECT_FALSE(waited);

    // Stopping a routine that already ended only reads inactive.
    auto done = EasingManager::DoNextFrame(RecordFinish());
    Step(0.3);
    done->Stop();
    EXPECT_FALSE(done->IsActive());
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(EasingManagerTest, DoNextFrameNeverRunsInsideTheCreatingCall) {
    auto& hooks = hostObject->AddComponent<Hooks>();
    Step(0.1);
    enum class Where { BetweenFrames, FrameUpdate, RoutinePass, AfterFrame };
    for (Where where : {Where::BetweenFrames, Where::FrameUpdate, Where::RoutinePass, Where::AfterFrame}) {
        SCOPED_TRACE(static_cast<int>(where));
        finished.clear();
        int64_t createdIn = -1;
        bool ranInsideCall = false;
        // The lambda notes its frame and looks at the record straight after creating, so a routine
        // that ran inside the call would be caught there. It refers to locals of this iteration,
        // and the hooks holding copies of it fire in the steps below.
        auto create = [&] {
            createdIn = Time::frameCount();
            EasingManager::DoNextFrame(RecordFinish());
            ranInsideCall = !finished.empty();
        };
        switch (where) {
        case Where::BetweenFrames:
            create();
            break;
        case Where::FrameUpdate:
            hooks.onUpdate = create;
            break;
        case Where::RoutinePass:
            // Made by another routine's finish action, in the routine pass of the next frame.
            EasingManager::DoNextFrame()->SetOnFinish(create);
            break;
        case Where::AfterFrame:
            hooks.onLateUpdate = create;
            break;
        }
        // The routine-pass case needs two frames, one for the outer routine and one for the
        // routine its finish action makes. The third shows that nothing repeats.
        Steps(3, 0.1);
        EXPECT_FALSE(ranInsideCall);
        // Measured from the frame the creation really happened in, since that differs by case:
        // made between frames n and n + 1 it runs in n + 1, while made during frame n + 1 it runs
        // in n + 2.
        EXPECT_EQ(finished, std::vector<int64_t>{createdIn + 1});
    }
}

TEST_F(EasingManagerTest, ConditionIsTestedFromTheNextFrameOn) {
    int tests = 0;
    bool ready = false;
    // The predicate counts its own calls, so the test sees how often it is asked as well as when
    // it ends the wait.
    auto wait = EasingManager::DoAfter([&] {
                    ++tests;
                    return ready;
                })->SetOnFinish(RecordFinish());
    EXPECT_EQ(tests, 0);
    EXPECT_TRUE(wait->IsActive());
    Steps(2, 0.1);
    EXPECT_EQ(tests, 2);
    EXPECT_TRUE(finished.empty());
    ready = true;
    Step(0.1);
    EXPECT_EQ(finished.size(), 1u);
    Steps(2, 0.1);
    // Two failed tests and the one that succeeded make three; once it has returned true, the
    // condition is not asked again in the two extra frames.
    EXPECT_EQ(tests, 3);
    EXPECT_FALSE(wait->IsActive());
}

TEST_F(EasingManagerTest, NextFixedFrameWaitsForAPhysicsStep) {
    auto fixed = EasingManager::DoNextFixedFrame()->SetOnFinish(RecordFinish());
    // One frame of 0.01 is not enough to end the wait; the next one, at 0.02 in all, ends it. A
    // frame alone therefore does not count as a fixed frame.
    Step(0.01);
    EXPECT_TRUE(finished.empty());
    Step(0.01);
    EXPECT_EQ(finished.size(), 1u);

    Time::SetTimeScale(0);
    auto stalled = EasingManager::DoNextFixedFrame();
    // At time scale zero the wait stays active however many frames pass, here five.
    Steps(5, 0.1);
    EXPECT_TRUE(stalled->IsActive());
}

TEST_F(EasingManagerTest, HostGoneEndsRoutinesSilentlyAndHandlesReadActive) {
    // The host also goes from inside a step of its own pass, ahead of routines not yet stepped.
    enum class Teardown { Destroyed, Deactivated, DestroyedByAStep };
    for (Teardown way : {Teardown::Destroyed, Teardown::Deactivated, Teardown::DestroyedByAStep}) {
        SCOPED_TRACE(static_cast<int>(way));
        // Destroying the host clears instance(), so the following iteration needs a new one. The
        // first iteration uses the host made by the fixture.
        if (!EasingManager::instance()) {
            hostObject = &GameObject::Create("Easing Host");
            host = &hostObject->AddComponent<EasingManager>();
        }
        delivered.clear();
        finished.clear();
        auto tween = EasingManager::DoFloat(0, 1, 1, Record())->SetOnFinish(RecordFinish());
        auto wait = EasingManager::DoAfter(0.2f, RecordFinish());
        Step(0.3);
        // The wait of 0.2 ended in the step of 0.3, so the count starts at one and any later
        // finish action would raise it.
        ASSERT_EQ(finished.size(), 1u);
        std::shared_ptr<IEasingCoroutine> destroyer;
        // Started between the tween and the pending routine on purpose: a pass goes in starting
        // order, so the tween is stepped, then the host goes, and the pending routine is not
        // reached.
        if (way == Teardown::DestroyedByAStep)
            destroyer = EasingManager::DoNextFrame([this] { engine->DestroyImmediate(*hostObject); });
        auto pending = EasingManager::DoNextFrame(RecordFinish());
        size_t before = delivered.size();

        if (way == Teardown::Destroyed)
            engine->DestroyImmediate(*hostObject);
        else if (way == Teardown::Deactivated)
            hostObject->SetActive(false);
        Steps(5, 0.3);
        if (way != Teardown::Deactivated) {
            EXPECT_EQ(EasingManager::instance(), nullptr);
        }

        // The tween started ahead of the destroyer still takes the step of that pass.
        EXPECT_EQ(delivered.size(), before + (way == Teardown::DestroyedByAStep ? 1 : 0));
        EXPECT_EQ(finished.size(), 1u);
        // Losing the host does not mark a routine as ended, so code that polls IsActive() on such
        // a handle would wait without end unless it calls Stop itself.
        EXPECT_TRUE(tween->IsActive());
        EXPECT_TRUE(pending->IsActive());
        tween->Stop();
        EXPECT_FALSE(tween->IsActive());

        if (way == Teardown::Deactivated) {
            // Back on, the host runs new routines; the ones it dropped stay silent.
            hostObject->SetActive(true);
            auto next = EasingManager::DoNextFrame(RecordFinish());
            Steps(2, 0.3);
            // The second entry comes from the new routine; the pending one, had it been resumed,
            // would have made three.
            EXPECT_EQ(finished.size(), 2u);
            EXPECT_TRUE(pending->IsActive());
            // Removes the reactivated host, so the next iteration starts from a fresh one with no
            // routines left over.
            engine->DestroyImmediate(*hostObject);
        }
    }
}

TEST_F(EasingManagerTest, SecondHostRemovesItself) {
    GameObject& other = GameObject::Create("Second Host");
    auto& second = other.AddComponent<EasingManager>();
    EXPECT_EQ(EasingManager::instance(), host);
    // The Ref is taken while the component exists and reads as empty once it is gone; the plain
    // reference would dangle and could not be asked.
    Ref<EasingManager> secondRef(&second);
    auto wait = EasingManager::DoAfter(0.1f, RecordFinish());
    // The surplus component is gone after this frame, while the object that carried it stays
    // alive. The wait started while both existed runs on the first host.
    Step(0.1);
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(other.IsAlive());
    EXPECT_EQ(EasingManager::instance(), host);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(EasingManagerTest, StartingWithoutHostLogsAndReturnsInactiveHandle) {
    engine->DestroyImmediate(*hostObject);
    LogCapture log;
    // A duration of zero would normally deliver the end value inside this call; without a host
    // even that value is withheld, though the handle returned is not null.
    auto tween = EasingManager::DoFloat(0, 1, 0, Record());
    ASSERT_NE(tween, nullptr);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "EasingManager"));
    // Chaining and stopping stay harmless.
    tween->SetOnFinish(RecordFinish())->SetEasing(EasingType::BackIn)->Stop();
    Steps(2, 0.1);
    EXPECT_TRUE(finished.empty());
}

TEST_F(EasingManagerTest, DestroyedTargetEndsRoutineWithoutValueOrFinish) {
    GameObject& target = GameObject::Create("Target");
    auto tween = EasingManager::DoFloat(0, 1, 1, Record())->SetTarget(target)->SetOnFinish(RecordFinish());
    bool waited = false;
    auto wait = EasingManager::DoAfter(1, [&] { waited = true; })->SetTarget(target);
    Step(0.3);
    ASSERT_EQ(delivered.size(), 1u);
    Destroy(target);
    Step(0.3); // destruction takes effect at the end of this frame
    // Counted only after the frame in which the target goes, since the tween may still deliver a
    // step in that frame.
    size_t before = delivered.size();
    // These steps bring the time to 2.1 in all, beyond the 1 s of both routines, so either would
    // have finished by now if it were still running.
    Steps(5, 0.3);
    EXPECT_EQ(delivered.size(), before);
    EXPECT_TRUE(finished.empty());
    EXPECT_FALSE(waited);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FALSE(wait->IsActive());
}

TEST_F(EasingManagerTest, AuthoredCurveReplacesNamedCurveUntilSetEasing) {
    // A single key makes the curve 0.25 at any progress, so the first step gives 8 * 0.25 = 2,
    // where QuadIn would give 8 * 0.0625 = 0.5.
    EasingCurve flat({EasingKeyframe{0, 0.25f, 0, 0}});
    auto tween =
        EasingManager::DoFloat(0, 8, 1, Record())->SetEasing(EasingType::QuadIn)->SetEasingCurve(flat);
    Step(0.25);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_FLOAT_EQ(delivered[0].value, 2.0f);
    // Changing the curve leaves the clock alone: the next step stands at progress 0.5 and gives 4,
    // not a restart at 0.25.
    tween->SetEasing(EasingType::Linear);
    Step(0.25);
    EXPECT_FLOAT_EQ(delivered.back().value, 4.0f);
    Step(0.25);
    EXPECT_FLOAT_EQ(delivered.back().value, 6.0f);
}

TEST_F(EasingManagerTest, VectorAndColourTweensLerpEachComponentUnclamped) {
    Vector3 lastPosition;
    Color lastColour;
    auto move = EmptyCoroutine::Create<VectorEasingCoroutine3>(
        Vector3{1, 2, 3}, Vector3{11, 22, 33}, 0.5f, [&](Vector3 v) { lastPosition = v; }, 0.0f);
    auto tint = EmptyCoroutine::Create<ColorEasingCoroutine>(
        Color{0, 0, 0, 1}, Color{1, 0.5f, 0.25f, 0}, 0.5f, [&](Color c) { lastColour = c; }, 0.0f);
    move->SetEasing(EasingType::BackIn);
    tint->SetEasing(EasingType::BackIn);
    Step(0.25);
    // BackIn(0.5) is -0.375: both go backwards past their start.
    EXPECT_FLOAT_EQ(lastPosition.x, 1 - 3.75f);
    EXPECT_FLOAT_EQ(lastPosition.y, 2 - 7.5f);
    EXPECT_FLOAT_EQ(lastPosition.z, 3 - 11.25f);
    EXPECT_FLOAT_EQ(lastColour.r, -0.375f);
    EXPECT_FLOAT_EQ(lastColour.g, -0.1875f);
    // Alpha runs from 1 to 0, so going backwards lifts it above 1: 1 + (0 - 1) * -0.375 = 1.375. A
    // clamped lerp would give 1.
    EXPECT_FLOAT_EQ(lastColour.a, 1.375f);
    Step(0.25);
    EXPECT_EQ(lastPosition, (Vector3{11, 22, 33}));
    EXPECT_EQ(lastColour, (Color{1, 0.5f, 0.25f, 0}));
}

// The host keeps every running routine's step state in one list that closes up as routines end;
// a handle must keep reaching its own routine's state wherever it has moved to.
TEST_F(EasingManagerTest, HandlesReachTheirRoutineAfterOthersEndOrStartDuringThePass) {
    std::vector<std::string> order;
    // Keeps only the pointer to the name, so callers must pass something that outlives the tween,
    // such as the literals used here.
    auto note = [&](const char* name) { return [&order, name](float) { order.push_back(name); }; };
    auto first = EasingManager::DoFloat(0, 1, 0.2f, note("first"));
    auto second = EasingManager::DoFloat(0, 1, 0.2f, note("second"));
    auto kept = EasingManager::DoFloat(0, 8, 1, Record());
    std::shared_ptr<IEasingCoroutine> late;
    std::vector<float> lateValues;
    // This callback runs twice in one frame, for the curve value at 1.25 and for the end value, so
    // the check on `late` keeps it from starting a second set.
    auto starter = EasingManager::DoFloat(0, 1, 0.2f, [&](float) {
        if (late)
            return;
        // Started, set and stopped inside the pass that steps its starter.
        late = EasingManager::DoFloat(0, 1, 1, [&](float v) {
            order.push_back("late");
            lateValues.push_back(v);
        });
        // The last delay set wins; if the 10 s remained, the tween would stay silent for the whole
        // test.
        late->SetDelay(10)->SetDelay(0)->SetEasing(EasingType::QuadIn);
        auto stopped = EasingManager::DoFloat(0, 1, 1, note("stopped"));
        stopped->Stop();
    });
    Step(0.25);
    // The 0.2 s tweens deliver a curve value and an end value in this one step. Neither "late" nor
    // "stopped" appears, so a routine started during a pass is not stepped in that same pass.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "first", "second", "second"}));
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_FLOAT_EQ(delivered[0].value, 2.0f);

    // Three routines ahead of `kept` have ended and left the list.
    kept->SetEasing(EasingType::QuadIn)->SetOnFinish(RecordFinish());
    order.clear();
    Step(0.25);
    EXPECT_FLOAT_EQ(delivered.back().value, 2.0f); // QuadIn(0.5) * 8
    EXPECT_EQ(order, std::vector<std::string>{"late"});
    EXPECT_EQ(lateValues, std::vector<float>{0.0625f}); // QuadIn(0.25), no delay
    // Set in the middle of the run, the delay counts from this call and not from the tween's
    // start: the next step uses up 0.25 of the 0.3, so no value is delivered.
    kept->SetDelay(0.3f);
    Step(0.25);
    EXPECT_EQ(delivered.size(), 2u);
    kept->Stop();
    Steps(4, 0.25);
    EXPECT_EQ(delivered.size(), 2u);
    EXPECT_TRUE(finished.empty());
    EXPECT_FALSE(late->IsActive());
    // The late tween delivers at 0.25, 0.5, 0.75 and 1, and then once more for its end value,
    // which makes five.
    EXPECT_EQ(order.size(), 5u);
}

// An ended routine leaves a hole that later passes skip until enough have ended to close them
// up: what its action captured goes at once, and the routines behind keep their order and their
// handles reach them, before and after the list closes.
TEST_F(EasingManagerTest, RoutinesBehindEndedOnesKeepTheirOrderAndHandles) {
    std::vector<int> order;
    // The use count tells when the callback holding the second reference has been destroyed.
    auto captured = std::make_shared<int>(0);
    std::vector<std::shared_ptr<IEasingCoroutine>> tweens;
    tweens.push_back(EasingManager::DoFloat(0, 1, 0.1f, [captured](float) {}));
    for (int i = 1; i < 8; ++i)
        tweens.push_back(EasingManager::DoFloat(0, 1, 10, [&order, i](float) { order.push_back(i); }));
    Step(0.25);
    // The callback is released although the handle in `tweens` is still held, so a kept handle
    // does not keep captured objects alive.
    EXPECT_EQ(captured.use_count(), 1);

    // One hole in eight stays open.
    order.clear();
    // Silences only the last routine, which proves that its handle reaches the right entry behind
    // the hole left by the first.
    tweens[7]->SetDelay(100);
    Step(0.25);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    // Three in eight are closed up.
    tweens[1]->Stop();
    tweens[2]->Stop();
    Step(0.25);
    order.clear();
    // After the list has closed up, these two calls must find entries that have moved: the last
    // routine speaks again once its 100 s delay is dropped, and the third falls silent.
    tweens[7]->SetDelay(0);
    tweens[3]->Stop();
    Step(0.25);
    EXPECT_EQ(order, (std::vector<int>{4, 5, 6, 7}));
}

} // namespace
