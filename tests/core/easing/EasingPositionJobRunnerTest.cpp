/*
 * Checks tweens that move one transform towards another through a batched job owned by the easing
 * host. Registering a tween gives it a record that is active at once or waits; the host's frame
 * update activates records that are due and schedules the job, and its after-frame pass places the
 * results, runs finish actions and removes finished records. The tests step whole frames and read
 * positions, the runner's active and waiting counts and the log. They also cover losses along the
 * way: destroyed movers, targets and hosts, records marked invalid, and a host put to sleep while
 * a job is in flight.
 */
#include "core/easing/EasingPositionJobRunner.h"

#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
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

// Records, in its frame update after the host's, whether the batched job was scheduled.
class JobProbe : public Component {
public:
    static constexpr int ExecutionOrder = 100;
    // Runs between the host's update, which schedules, and the after-frame pass, which completes
    // the job, so a running job seen here was scheduled for this frame.
    void OnUpdate() override {
        scheduled.push_back(EasingManager::instance()->PositionJobRunner().IsJobRunning());
    }
    std::vector<bool> scheduled;
};

// A headless engine with a live host, stepped in quarter seconds so that clocks stay exact.
class EasingPositionJobRunnerTest : public EngineTest {
protected:
    // A power of two, so four steps sum to exactly 1 without rounding, and most positions can be
    // compared for equality instead of within a tolerance.
    static constexpr double quarter = 0.25;

    void SetUp() override {
        EngineTest::SetUp();
        Start();
        host = &GameObject::Create("Easing Host").AddComponent<EasingManager>();
        // The depth of 3 differs from the plane at 0 on which tweens place their movers, so a
        // target depth copied by mistake would show.
        target = &Make("Target", {10, 20, 3});
    }

    GameObject& Make(std::string name, Vector3 position) {
        GameObject& object = GameObject::Create(std::move(name));
        object.transform().SetPosition(position);
        return object;
    }
    // Goes through the host pointer, so it must not be called once a test has destroyed the host.
    EasingPositionJobRunner& Runner() { return host->PositionJobRunner(); }

    EasingManager* host = nullptr;
    GameObject* target = nullptr;
};

TEST_F(EasingPositionJobRunnerTest, LandsExactlyOnTheTargetOnPlaneZeroAndFinishesAfterPlacing) {
    struct Case {
        Vector3 start;
        Vector3 goal;
        float duration;
        EasingType easing;
        int frames; // frame in which it lands and finishes
    };
    // The frame count is the duration in quarter steps, rounded up: 0.6 is first reached at 0.75,
    // in frame 3. A duration of zero still takes one frame and does not finish inside the call.
    const Case cases[] = {
        {{0, 0, 0}, {10, 20, 3}, 1, EasingType::Linear, 4},
        {{0.1f, -0.7f, 5}, {0.3f, 1e-3f, -2}, 0.75f, EasingType::QuadOut, 3},
        {{-3.3f, 7.1f, 1}, {123.456f, -0.001f, 9}, 0.5f, EasingType::BackOut, 2},
        {{1e4f, 1e-4f, 0}, {-7.77f, 3.33f, 0}, 0.6f, EasingType::ElasticInOut, 3},
        {{5, 5, 5}, {-1, 2, 3}, 0, EasingType::BounceOut, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        GameObject& mover = Make("Drop", c.start);
        target->transform().SetPosition(c.goal);
        std::vector<Vector3> placedAtFinish;
        int64_t created = Time::frameCount();
        int64_t finishedIn = -1;
        EasingExtensions::DoPositionJob(mover.transform(), target->transform(), c.duration, 0, false,
                                        c.easing)
            ->SetOnFinish([&] {
                placedAtFinish.push_back(mover.transform().position());
                finishedIn = Time::frameCount();
            });
        // Starts at the call: active at once, so computed from the first frame.
        EXPECT_EQ(Runner().ActiveCount(), 1);
        // Two frames beyond the landing show that the finish action runs once only.
        Steps(c.frames + 2, quarter);
        ASSERT_EQ(placedAtFinish.size(), 1u);
        EXPECT_EQ(finishedIn, created + c.frames);
        // Compared exactly, because a start plus a scaled difference can miss the goal by a
        // rounding error when the values differ much in size. The position was read inside the
        // finish action, so placing has to come before it.
        EXPECT_EQ(placedAtFinish[0], (Vector3{c.goal.x, c.goal.y, 0}));
        EXPECT_EQ(Runner().ActiveCount(), 0);
    }
}

TEST_F(EasingPositionJobRunnerTest, FollowsAMovingTargetAndTakesItsStartWhenActivated) {
    GameObject& mover = Make("Drop", {0, 0, 7});
    EasingExtensions::DoPositionJob(mover.transform(), target->transform(), 1);
    // Moved after registration but before its first frame: the start is read at activation,
    // which was at the call.
    mover.transform().SetPosition({4, 0, 7});
    target->transform().SetPosition({8, 8, 0});
    Step(quarter);
    // A quarter of the way from (0, 0) to (8, 8) is (2, 2); a start read after the move to (4, 0)
    // would have given x = 5.
    EXPECT_EQ(mover.transform().position(), (Vector3{2, 2, 0}));
    target->transform().SetPosition({-8, 8, 0});
    Step(quarter);
    // Half of the way from the original start to the target's new place, not from where the mover
    // stood. Each frame computes afresh from start, current target and progress, so the path may
    // jump when the target does.
    EXPECT_EQ(mover.transform().position(), (Vector3{-4, 4, 0}));
    target->transform().SetPosition({100, -50, 0});
    Steps(2, quarter);
    // The landing uses the target's position in that last frame, however far it has just moved.
    EXPECT_EQ(mover.transform().position(), (Vector3{100, -50, 0}));
}

TEST_F(EasingPositionJobRunnerTest, DelayedTweenWaitsUntilItsClockReachesTheStart) {
    GameObject& mover = Make("Drop", {1, 1, 5});
    EasingExtensions::DoPositionJob(mover.transform(), target->transform(), 1, 0.002f);
    EXPECT_EQ(Runner().WaitingCount(), 1);
    // The clock stands at 0.0015 after this step, below the 0.002 delay, so the record keeps
    // waiting and the mover keeps its depth of 5.
    Step(0.0015);
    EXPECT_EQ(Runner().WaitingCount(), 1);
    EXPECT_EQ(mover.transform().position(), (Vector3{1, 1, 5}));
    Step(0.0015);
    // Active from this frame's update, placed in its after-frame pass; the depth snaps to 0.
    EXPECT_EQ(Runner().WaitingCount(), 0);
    EXPECT_EQ(Runner().ActiveCount(), 1);
    const Vector3 placed = mover.transform().position();
    EXPECT_EQ(placed.z, 0.0f);
    // Only the time beyond the delay counts: 0.003 - 0.002 = 0.001 of a 1 s tween. That differs
    // from the value tweens of the host, where the frame that ends a delay counts whole.
    EXPECT_NEAR(placed.x, 1 + 9 * 0.001f, 1e-5f);
    EXPECT_NEAR(placed.y, 1 + 19 * 0.001f, 1e-5f);
}

TEST_F(EasingPositionJobRunnerTest, TweenRegisteredByAFinishActionIsPlacedFromTheNextFrame) {
    GameObject& first = Make("Magnet", {0, 0, 0});
    GameObject& second = Make("Gem", {2, 4, 1});
    std::shared_ptr<EasingJobAnimation> chained;
    EasingExtensions::DoPositionJob(first.transform(), target->transform(), 0.25f)->SetOnFinish([&] {
        chained = EasingExtensions::DoPositionJob(second.transform(), target->transform(), 1);
        // The runner still reports its job as running while finish actions are called, and a tween
        // registered at that moment is put among the waiting ones instead of being active at once.
        EXPECT_TRUE(Runner().IsJobRunning());
    });
    Step(quarter);
    ASSERT_TRUE(chained);
    EXPECT_EQ(Runner().WaitingCount(), 1);
    EXPECT_EQ(Runner().ActiveCount(), 0);
    EXPECT_EQ(second.transform().position(), (Vector3{2, 4, 1}));

    // Its clock started at registration, so a quarter of the way from its own start.
    Step(quarter);
    EXPECT_EQ(Runner().WaitingCount(), 0);
    // From (2, 4) a quarter of the way to (10, 20) is (4, 8), so the frame spent on registration
    // neither adds to the progress nor loses any.
    EXPECT_EQ(second.transform().position(), (Vector3{4, 8, 0}));
}

TEST_F(EasingPositionJobRunnerTest, SchedulesNoJobWhileNothingIsActive) {
    JobProbe& probe = GameObject::Create("Probe").AddComponent<JobProbe>();
    GameObject& mover = Make("Drop", {0, 0, 0});
    Step(quarter);
    // Registered after one idle frame. The clock reads 0.25 while it waits, then 0.5, 0.75 and 1,
    // and the last of these passes the end at 0.3 + 0.5 = 0.8.
    EasingExtensions::DoPositionJob(mover.transform(), target->transform(), 0.5f, 0.3f);
    Steps(5, quarter);
    // Idle, then waiting (no job), then three computed frames up to the landing, then idle.
    EXPECT_EQ(probe.scheduled, (std::vector<bool>{false, false, true, true, true, false}));
    EXPECT_FALSE(Runner().IsJobRunning());
    // Calling the after-frame pass by hand with no job scheduled must leave the runner empty and
    // not try to place anything.
    Runner().LateUpdate();
    EXPECT_EQ(Runner().ActiveCount(), 0);
}

TEST_F(EasingPositionJobRunnerTest, EveryIndexIsComputedAcrossBatchesAndArrayGrowth) {
    struct Case {
        int count;
        bool onWorkers;
    };
    // Counts around the batch size of 16 and the first growth of the arrays past 50.
    const Case cases[] = {{1, true},  {15, true}, {16, true},  {17, true},  {33, true},
                          {50, true}, {51, true}, {130, true}, {17, false}, {130, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << (c.onWorkers ? " on workers" : " on one thread"));
        // Chosen before any tween of this case is registered; the previous case has ended with no
        // active record, so no job is in flight when the mode changes.
        Runner().SetRunOnWorkers(c.onWorkers);
        std::vector<GameObject*> movers, goals;
        std::vector<int> finishOrder;
        for (int i = 0; i < c.count; ++i) {
            movers.push_back(&Make("Drop", {static_cast<float>(i), 0, 1}));
            // The goal height depends on the index, so a result written to the wrong row shows as
            // a wrong height, and the factor of 4 keeps quarter positions at whole numbers.
            goals.push_back(&Make("Goal", {static_cast<float>(i), 4.0f * static_cast<float>(i + 1), 0}));
            // Every third tween lasts half as long, so finished ones are cut out between others.
            const float duration = i % 3 == 0 ? 0.5f : 1.0f;
            EasingExtensions::DoPositionJob(movers.back()->transform(), goals.back()->transform(), duration)
                ->SetOnFinish([&finishOrder, i] { finishOrder.push_back(i); });
        }
        Step(quarter);
        for (int i = 0; i < c.count; ++i) {
            // After one step a 0.5 s tween is halfway and a 1 s tween a quarter of the way: index
            // 3 stands at 16 * 0.5 = 8 and index 4 at 20 * 0.25 = 5.
            const float y = 4.0f * static_cast<float>(i + 1) * (i % 3 == 0 ? 0.5f : 0.25f);
            ASSERT_EQ(movers[static_cast<size_t>(i)]->transform().position(),
                      (Vector3{static_cast<float>(i), y, 0}))
                << i;
        }
        Step(quarter);
        std::vector<int> shortOnes;
        for (int i = 0; i < c.count; i += 3)
            shortOnes.push_back(i);
        // The short tweens all end in this frame, and their finish actions run in the order of
        // registration: 0, 3, 6 and so on.
        EXPECT_EQ(finishOrder, shortOnes);
        Step(quarter);
        // The long ones kept their own rows after the compaction: three quarters of the way.
        for (int i = 1; i < c.count; i += 3)
            ASSERT_EQ(movers[static_cast<size_t>(i)]->transform().position().y,
                      3.0f * static_cast<float>(i + 1))
                << i;
        // The fourth quarter brings the 1 s tweens to their end, so every index has finished and
        // no record is left for the next case.
        Step(quarter);
        EXPECT_EQ(static_cast<int>(finishOrder.size()), c.count);
        EXPECT_EQ(Runner().ActiveCount(), 0);
    }
}

TEST_F(EasingPositionJobRunnerTest, GameTimeTweensStandWhileTimeIsStoppedAndRealTimeOnesRun) {
    GameObject& game = Make("Game", {0, 0, 0});
    GameObject& real = Make("Real", {0, 0, 0});
    bool gameDone = false, realDone = false;
    EasingExtensions::DoPositionJob(game.transform(), target->transform(), 1)->SetOnFinish([&] {
        gameDone = true;
    });
    EasingExtensions::DoPositionJob(real.transform(), target->transform(), 1, 0, true)->SetOnFinish([&] {
        realDone = true;
    });
    Step(quarter);
    // Stopped after one quarter, so the game-time tween has to hold at (2.5, 5), while the other
    // runs on through six more quarters and ends.
    Time::SetTimeScale(0);
    Steps(6, quarter);
    EXPECT_EQ(game.transform().position(), (Vector3{2.5f, 5, 0}));
    EXPECT_FALSE(gameDone);
    EXPECT_TRUE(realDone);
    EXPECT_EQ(real.transform().position(), (Vector3{10, 20, 0}));
    Time::SetTimeScale(1);
    // Three quarters added to the one from before the stop make the full second; the halted frames
    // count for nothing.
    Steps(3, quarter);
    EXPECT_TRUE(gameDone);
}

TEST_F(EasingPositionJobRunnerTest, DestroyedOrInvalidRecordsAreDroppedWithoutTheirFinishAction) {
    enum class Loss { Mover, Target, Flag };
    for (Loss loss : {Loss::Mover, Loss::Target, Loss::Flag}) {
        SCOPED_TRACE(static_cast<int>(loss));
        GameObject& goal = Make("Goal", {8, 8, 0});
        GameObject& lost = Make("Lost", {0, 0, 0});
        GameObject& kept = Make("Kept", {0, 0, 0});
        GameObject& waiting = Make("Waiting", {0, 0, 0});
        std::vector<std::string> finished;
        auto lostTween = EasingExtensions::DoPositionJob(lost.transform(), goal.transform(), 1);
        lostTween->SetOnFinish([&] { finished.push_back("lost"); });
        // Registered between the two records that get lost and aimed at the fixture's own target,
        // so it has to survive every kind of loss and keep its own result.
        EasingExtensions::DoPositionJob(kept.transform(), target->transform(), 1)->SetOnFinish([&] {
            finished.push_back("kept");
        });
        auto waitingTween = EasingExtensions::DoPositionJob(waiting.transform(), goal.transform(), 1, 0.5f);
        waitingTween->SetOnFinish([&] { finished.push_back("waiting"); });
        // One quarter leaves the first tween active and the one with the 0.5 delay waiting, so
        // each loss hits a record in both states.
        Step(quarter);
        switch (loss) {
        case Loss::Mover:
            Destroy(lost);
            Destroy(waiting);
            break;
        case Loss::Target:
            Destroy(goal);
            break;
        case Loss::Flag:
            lostTween->SetValid(false);
            waitingTween->SetValid(false);
            break;
        }
        // Eight quarters go beyond the 1.5 s at which the delayed tween would have ended, so a
        // record that was kept by mistake would have run its finish action.
        Steps(8, quarter);
        EXPECT_EQ(finished, std::vector<std::string>{"kept"});
        EXPECT_EQ(kept.transform().position(), (Vector3{10, 20, 0}));
        EXPECT_EQ(Runner().ActiveCount(), 0);
        EXPECT_EQ(Runner().WaitingCount(), 0);
    }
}

TEST_F(EasingPositionJobRunnerTest, DestroyedHostDropsEveryTweenAndLaterOnesFail) {
    GameObject& active = Make("Active", {0, 0, 0});
    GameObject& waiting = Make("Waiting", {0, 0, 0});
    bool finished = false;
    EasingExtensions::DoPositionJob(active.transform(), target->transform(), 1)->SetOnFinish([&] {
        finished = true;
    });
    EasingExtensions::DoPositionJob(waiting.transform(), target->transform(), 1, 1)->SetOnFinish([&] {
        finished = true;
    });
    Step(quarter);
    // Destruction takes effect at the end of this frame, after its after-frame pass.
    Destroy(host->gameObject());
    Step(quarter);
    EXPECT_EQ(EasingManager::instance(), nullptr);
    Steps(8, quarter);
    EXPECT_FALSE(finished);
    // The frame in which the host was destroyed still placed its result, half of the way; nothing
    // moves the object afterwards.
    EXPECT_EQ(active.transform().position(), (Vector3{5, 10, 0}));
    // With a delay of 1 s this record was still waiting at 0.5 s when the host went, so its mover
    // was not touched.
    EXPECT_EQ(waiting.transform().position(), Vector3::Zero());

    LogCapture log;
    auto orphan = EasingExtensions::DoPositionJob(active.transform(), target->transform(), 0.5f);
    // The caller still gets a handle that is not null, so chaining on the result works even though
    // the tween cannot run.
    ASSERT_TRUE(orphan);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no EasingManager"));
}

// Deactivates an object from its frame update, after the host's.
class Deactivator : public Component {
public:
    static constexpr int ExecutionOrder = 100;
    void OnUpdate() override {
        if (GameObject* object = target.Get())
            object->SetActive(false);
        // Makes the component act once. Without it, the next frame update would switch the host
        // off again after the test has woken it.
        target.Reset();
    }
    Ref<GameObject> target;
};

TEST_F(EasingPositionJobRunnerTest, HostDeactivatedWithAJobInFlightPlacesItWhenItWakes) {
    GameObject& mover = Make("Drop", {0, 0, 0});
    bool finished = false;
    EasingExtensions::DoPositionJob(mover.transform(), target->transform(), 1)->SetOnFinish([&] {
        finished = true;
    });
    auto& deactivator = GameObject::Create("Deactivator").AddComponent<Deactivator>();
    deactivator.target = &host->gameObject();
    Step(quarter);
    EXPECT_TRUE(Runner().IsJobRunning());
    // The job was scheduled in the host's update, but the host was switched off before its
    // after-frame pass, so the result exists without having been placed.
    EXPECT_EQ(mover.transform().position(), Vector3::Zero());
    // The tween's clock goes on while the host sleeps: this quarter is part of the 0.75 progress
    // found after waking.
    Step(quarter);
    host->gameObject().SetActive(true);
    // The first frame update places the stale job's result, then computes this frame's.
    Step(quarter);
    EXPECT_EQ(mover.transform().position(), (Vector3{7.5f, 15, 0}));
    Step(quarter);
    EXPECT_TRUE(finished);
}

TEST_F(EasingPositionJobRunnerTest, UnknownEasingTypeLogsAnErrorAndMovesLinearly) {
    LogCapture log;
    GameObject& mover = Make("Drop", {0, 0, 0});
    EasingExtensions::DoPositionJob(mover.transform(), target->transform(), 1, 0, false,
                                    static_cast<EasingType>(31));
    // The error is there before any frame has been stepped, so the type is checked at registration
    // and not while the job computes.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "easing type 31"));
    Step(quarter);
    // The linear fallback puts the mover a quarter of the way to (10, 20) and the tween stays
    // usable, so a bad type does not drop the record.
    EXPECT_EQ(mover.transform().position(), (Vector3{2.5f, 5, 0}));
}

} // namespace
