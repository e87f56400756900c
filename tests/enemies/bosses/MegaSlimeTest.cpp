/*
 * Checks the mega slime's falling swords, its waves of minions and what remains after its death.
 * Some tests stop its routines and start a single sword or wave themselves, others let its own
 * sequence run; both then watch the swords, circles and minions over the following frames. Times
 * are counted in whole frames, so the moments checked carry a tolerance of one to three of them.
 */
#include "enemies/bosses/EnemyMegaSlimeBehavior.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/warning/WarningCircleBehavior.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/AnimatorController.h"
#include "tests/enemies/bosses/BossArenaTest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace Quellhorn::Testing {
namespace {

using Core::Enemy::EnemyMegaSlimeBehavior;
using Core::Enemy::EnemyMegaSlimeProjectileBehavior;
using Core::Enemy::MegaSlimeEventsHandler;
using Core::Enemy::WarningCircleBehavior;

using MegaSlimeTest = BossArenaTest;

// Counted across the scene and not in the slime's own list, so a circle the slime has lost track
// of still shows.
size_t ShownCircles() {
    return Engine::FindObjectsOfType<WarningCircleBehavior>().size();
}

// Each comparison adds 0 or 1. The mega slime itself is an enemy too and is left out by IsBoss, so
// zero means that no minion is alive.
size_t LiveSlimes() {
    size_t count = 0;
    for (auto* enemy : Engine::FindObjectsOfType<Core::Enemy::EnemyBehavior>())
        count += !enemy->IsBoss && enemy->IsAlive();
    return count;
}

TEST_F(MegaSlimeTest, ASwordLandsOnTheMarkedHeroAndHurtsOnlyInTheThirdOfASecondAfter) {
    auto* slime = Land<EnemyMegaSlimeBehavior>(BossType::MegaSlime, {1, -1});
    ASSERT_NE(slime, nullptr);
    slime->StopAllRoutines();
    EnemyMegaSlimeProjectileBehavior* sword = slime->SwordsPool()->GetEntity();
    ASSERT_NE(sword, nullptr);
    sword->Init(Vector2(slime->transform().position()), {});
    const Vector2 heroAt(hero->transform().position());
    // -1 stands for not yet seen. A sword that never hurts or never goes away leaves its -1 and
    // fails the checks after the loop.
    double firstHurt = -1, hurting = 0, ended = -1;
    Vector2 landed;
    for (double t = 0; t < 6 && ended < 0; t += FRAME) {
        Step(FRAME);
        // The place is noted on the first hurting frame alone, while every such frame adds to the
        // time.
        if (sword->IsHurting()) {
            if (firstHurt < 0)
                firstHurt = t, landed = Vector2(sword->transform().position());
            hurting += FRAME;
        }
        if (!sword->gameObject().activeSelf())
            ended = t;
    }
    // Rise, two seconds of marking, the fall: then the touch.
    EXPECT_NEAR(firstHurt, 0.3 + 2 + 0.5, 3 * FRAME);
    // The touch opens at 2.8 s and is over at about 3.1, while the sword goes at 4.3, so it lies
    // there for more than a second without hurting.
    EXPECT_NEAR(hurting, 0.3, 2 * FRAME);
    EXPECT_NEAR((landed - heroAt).Magnitude(), 0, 0.05f) << "the mark trailed a hero who stood still";
    EXPECT_NEAR(ended, 0.3 + 2 + 2, 3 * FRAME) << "it lies until two seconds after its fall began";
    EXPECT_EQ(ShownCircles(), 0u) << "the landing took its mark down";
}

TEST_F(MegaSlimeTest, ASwordPhaseWithTwoSpawnPointsReleasesSixSwordsInPairsAFifthOfASecondApart) {
    auto* slime = Land<EnemyMegaSlimeBehavior>(BossType::MegaSlime);
    ASSERT_NE(slime, nullptr);
    ASSERT_EQ(slime->swordSpawnPoints.size(), 2u);
    // The charge animation sends the event that releases the swords, so the animator and its
    // handler are checked first; without them the count below would fail with no hint of the
    // cause.
    ASSERT_NE(slime->animator.Get(), nullptr);
    ASSERT_NE(slime->gameObject().GetComponentInChildren<Core::Enemy::MegaSlimeEventsHandler>(), nullptr);
    ASSERT_TRUE(slime->IsAlive());
    std::vector<double> released;
    std::set<EnemyMegaSlimeProjectileBehavior*> seen;
    for (double t = 0; t < slime->swordsWavesCount * slime->durationBetweenSwordWaves + 0.5; t += FRAME) {
        Step(FRAME);
        // Inserting into `seen` succeeds only the first time a sword turns up, so each one is
        // timed once, on the frame it was released.
        for (const auto& sword : slime->Swords())
            if (seen.insert(sword.Get()).second)
                released.push_back(t);
    }
    ASSERT_EQ(released.size(), 6u) << "one sword per point for each of the three charges";
    for (size_t pair = 0; pair < 3; ++pair) {
        // The times stand in order of release, so entries 0 and 1 are the first pair and 2 and 3
        // the second. Within a pair the gap is 0.2 s; from one pair's first sword to the next
        // pair's it is 1 s.
        EXPECT_NEAR(released[2 * pair + 1] - released[2 * pair], 0.2, 1.5 * FRAME) << pair;
        if (pair > 0) {
            EXPECT_NEAR(released[2 * pair] - released[2 * pair - 2], 1, 1.5 * FRAME) << pair;
        }
    }
}

TEST_F(MegaSlimeTest, OverlappingSpawnWavesEachCallTheirOwnMinionsAndLeaveNoCircle) {
    auto* slime = Land<EnemyMegaSlimeBehavior>(BossType::MegaSlime);
    ASSERT_NE(slime, nullptr);
    slime->StopAllRoutines();
    // The second wave's circles are out before the first wave calls its minions.
    slime->StartRoutine(slime->SpawnWave());
    StepFor(0.2);
    slime->StartRoutine(slime->SpawnWave());
    // Both waves' circles are still there after 0.2 s, which proves that the waves do overlap.
    EXPECT_EQ(slime->WarningCircles().size(), static_cast<size_t>(2 * slime->spawnedEnemiesCount));
    StepFor(1);
    // Two full sets of minions show that neither wave used up or cleared the circles of the other.
    EXPECT_EQ(LiveSlimes(), static_cast<size_t>(2 * slime->spawnedEnemiesCount));
    EXPECT_TRUE(slime->WarningCircles().empty());
    EXPECT_EQ(ShownCircles(), 0u);
}

TEST_F(MegaSlimeTest, ItsDeathTakesSwordsAndCirclesAwayAndALateChargeEventReleasesNothing) {
    auto* slime = Land<EnemyMegaSlimeBehavior>(BossType::MegaSlime);
    ASSERT_NE(slime, nullptr);
    // Four swords mean the second pair is out, so the death falls in the middle of the sword
    // phase.
    ASSERT_TRUE(StepUntil([&] { return slime->Swords().size() >= 4; }, 3));
    // A wave started by hand makes sure that circles are shown as well when the slime dies.
    slime->StartRoutine(slime->SpawnWave());
    Step(FRAME);
    ASSERT_GT(ShownCircles(), 0u);
    std::vector<EnemyMegaSlimeProjectileBehavior*> inPlay;
    for (const auto& sword : slime->Swords())
        inPlay.push_back(sword.Get());
    Engine::Ref<EnemyMegaSlimeBehavior> body = slime;
    slime->TakeDamage(1e6f);
    EXPECT_TRUE(slime->Swords().empty());
    EXPECT_TRUE(slime->WarningCircles().empty());
    EXPECT_EQ(ShownCircles(), 0u);
    for (auto* sword : inPlay)
        EXPECT_FALSE(sword->gameObject().activeSelf());
    // The charge animation still plays during the dissolve and sends its event.
    auto* events = slime->gameObject().GetComponentInChildren<MegaSlimeEventsHandler>();
    ASSERT_NE(events, nullptr);
    Engine::AnimationEvent charge;
    charge.functionName = "SwordsAttack";
    events->OnAnimationEvent(charge);
    // The swords of a charge come a fifth of a second apart, so half a second would be enough for
    // a whole pair to appear.
    StepFor(0.5);
    EXPECT_TRUE(slime->Swords().empty()) << "no sword outlives the slime";
    EXPECT_EQ(LiveSlimes(), 0u) << "the wave it was calling never comes";
    StepFor(1.5);
    EXPECT_EQ(body.Get(), nullptr) << "the body goes after its dissolve";
}

} // namespace
} // namespace Quellhorn::Testing
