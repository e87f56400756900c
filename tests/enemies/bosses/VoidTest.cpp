/*
 * Drives the void boss through an arena and checks what its holes, shades, charges and teleports
 * leave in the world. One group of tests stops the boss's routines right after landing and then
 * starts single steps by hand, so that a result can be traced to one step. The other group lets
 * the whole cycle run, or spawns the boss before any fence exists. Time moves only through the
 * step helpers, so each wait is chosen to end between two events. Several tests end by killing the
 * boss and counting what remains.
 */
#include "enemies/bosses/VoidBehavior.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/projectiles/SimpleEnemyProjectileBehavior.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "run/field/BossFenceBehavior.h"
#include "tests/enemies/bosses/BossArenaTest.h"

#include <gtest/gtest.h>

namespace Quellhorn::Testing {
namespace {

using Core::Enemy::VoidBehavior;
using Core::Enemy::VoidBlackHoleBehavior;

// The void fights on the canyon, the second stage.
class VoidTest : public BossArenaTest {
protected:
    VoidTest() { stageIndex = 1; }
};

// Counts across all the engine's objects instead of asking the boss, so it still answers after the
// boss has died.
size_t FlyingShots() {
    return Engine::FindObjectsOfType<Core::Enemy::SimpleEnemyProjectileBehavior>().size();
}
// Includes holes that are closing, which BlackHoles() no longer lists, so zero here means that
// none is left in either state.
size_t OpenHoles() {
    return Engine::FindObjectsOfType<VoidBlackHoleBehavior>().size();
}

// The void with its routines held, so that each step runs alone.
class HeldVoidTest : public VoidTest {
protected:
    void SetUp() override {
        VoidTest::SetUp();
        boss = Land<VoidBehavior>(BossType::Void, {0.5f, -0.5f});
        // A fatal failure in SetUp skips the test body, so the tests can use boss without checking
        // it again.
        ASSERT_NE(boss, nullptr);
        boss->StopAllRoutines();
    }
    // Opens `count` holes, each placed by the void's own rule.
    void Open(int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(boss->PlaceHole(*boss->BlackHolesPool()->GetEntity()));
    }
    // Not owned here. The first test points it at a newly landed void after killing the old one.
    VoidBehavior* boss = nullptr;
};

TEST_F(HeldVoidTest, HolesNeverOverlapNorCoverTheVoidOrTheHeroAndTheTeleportLandsOutsideThem) {
    // Each of the eight rounds uses a new void, so the placement rules are tried more than once.
    for (int cycle = 0; cycle < 8; ++cycle) {
        boss->StartRoutine(boss->OpenHoles());
        StepFor(0.6);
        const auto& holes = boss->BlackHoles();
        ASSERT_FALSE(holes.empty());
        for (size_t i = 0; i < holes.size(); ++i) {
            EXPECT_FALSE(holes[i]->Contains(Vector2(boss->transform().position()))) << cycle;
            EXPECT_FALSE(holes[i]->Contains(Vector2(hero->transform().position()))) << cycle;
            // Starting at i + 1 compares each pair once: three holes give 0-1, 0-2 and 1-2.
            for (size_t j = i + 1; j < holes.size(); ++j)
                EXPECT_FALSE(holes[i]->Intersects(*holes[j])) << cycle << ": " << i << " and " << j;
        }
        // StartTeleport may refuse, and a refused jump is passed over, so the test does not demand
        // that a jump happens, only that one which happens lands outside every hole.
        for (int jump = 0; jump < 5; ++jump)
            if (boss->StartTeleport()) {
                boss->Teleport();
                for (const auto& hole : holes)
                    EXPECT_FALSE(hole->Contains(Vector2(boss->transform().position()))) << cycle;
            }
        boss->Kill();
        boss = Land<VoidBehavior>(BossType::Void, {0.5f, -0.5f});
        // The new void starts with routines of its own, which must be stopped again as in SetUp
        // before the next round.
        boss->StopAllRoutines();
    }
}

TEST_F(HeldVoidTest, AHeroInAHoleIsHurtOnceASecondAndNotAtAllWhenOutWithinTheSecond) {
    // The expected loss is a multiple of the hole's plain Damage, so no reduction may shrink the
    // hits.
    hero->RecalculateDamageReduction(0);
    Open(1);
    VoidBlackHoleBehavior* hole = boss->BlackHoles().front().Get();
    const Vector3 inside = hole->transform().position();
    const Vector3 outside = inside + Vector3{3, 0, 0};
    const struct {
        double stay;
        // Hits come at full seconds of the stay: 0.9 s ends before the first, while 3.1 s passes
        // 1, 2 and 3 s and costs three times Damage.
        int hits;
    } cases[] = {{0.9, 0}, {3.1, 3}};
    for (const auto& c : cases) {
        hero->transform().SetPosition(outside);
        StepFor(0.3);
        const float before = hero->HP();
        hero->transform().SetPosition(inside);
        StepFor(c.stay);
        hero->transform().SetPosition(outside);
        // Waiting outside for longer than the one-second interval would reveal a hit that still
        // arrives after the hero has left.
        StepFor(1.5);
        EXPECT_NEAR(before - hero->HP(), c.hits * hole->Damage, 0.05f) << c.stay;
    }
}

TEST_F(VoidTest, ShadesComeFromTheHolesInTurnAndNoneWithoutAHoleOrAtTheCap) {
    // Without an arena every place the void picks is its own: no hole opens.
    hero->transform().SetPosition({0.5f, -0.5f, 0});
    auto* boss = dynamic_cast<VoidBehavior*>(spawner->SpawnBoss(BossType::Void, {0, 1}, nullptr));
    ASSERT_NE(boss, nullptr);
    boss->StopAllRoutines();
    ASSERT_TRUE(boss->BlackHoles().empty());
    boss->StartRoutine(boss->SendShades());
    StepFor(9);
    EXPECT_TRUE(boss->Shades().empty()) << "no hole placed: no shade, and no crash";

    // The fence supplies the arena, so from here on PlaceHole can succeed.
    field->SpawnFence(BossType::Void, {0, 1.5f});
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(boss->PlaceHole(*boss->BlackHolesPool()->GetEntity()));
    // The positions are kept in the order of BlackHoles(), which is the order the shades are
    // expected to follow.
    std::vector<Vector2> from;
    for (const auto& hole : boss->BlackHoles())
        from.emplace_back(hole->transform().position());
    std::vector<Core::Enemy::EnemyBehavior*> called;
    boss->StartRoutine(boss->SendShades());
    // Advancing by single frames lets each new shade be recorded and halted close to where it came
    // out; a longer step would let it walk off and spoil the distance check.
    for (double t = 0; t < 9; t += FRAME) {
        for (const auto& shade : boss->Shades())
            if (std::find(called.begin(), called.end(), shade.Get()) == called.end()) {
                called.push_back(shade.Get());
                shade->IsMoving = false;
            }
        Step(FRAME);
    }
    ASSERT_EQ(called.size(), 5u);
    // Five shades share three holes, so the turn wraps: the fourth comes from hole 0 again and the
    // fifth from hole 1.
    const size_t order[] = {0, 1, 2, 0, 1};
    for (size_t n = 0; n < 5; ++n)
        EXPECT_NEAR((Vector2(called[n]->transform().position()) - from[order[n]]).Magnitude(), 0, 0.3f) << n;

    // Killed shades leave the boss's list, so the cap check below starts from an empty one.
    for (auto* shade : called)
        if (shade->IsAlive())
            shade->Kill();
    ASSERT_TRUE(boss->Shades().empty());
    spawner->enemiesCap = 0;
    boss->StartRoutine(boss->SendShades());
    StepFor(9);
    EXPECT_TRUE(boss->Shades().empty()) << "the cap's refusals are skipped";
    boss->TakeDamage(1e6f);
}

TEST_F(HeldVoidTest, ItsDeathJustAfterAChargeTakesHolesTheirRingsAndItsShadesAwayTheShadesAsKills) {
    Open(3);
    boss->StartRoutine(boss->SendShades());
    StepFor(2.1);
    ASSERT_EQ(boss->Shades().size(), 2u);
    boss->IsHolesActive = true;
    boss->StartRoutine(boss->ChargeHoles());
    StepFor(1.5);
    ASSERT_GT(FlyingShots(), 0u) << "the first two charges' rings fly";
    // The third charge's ring is still to come.
    bool pending = false;
    // One hole with a waiting charge is enough; without it the check after the death would prove
    // nothing about cancelled rings.
    for (const auto& hole : boss->BlackHoles())
        pending |= hole->IsChargePending();
    ASSERT_TRUE(pending);
    // Read before the fatal hit, so the difference counts only the deaths it causes.
    const int killed = spawner->EnemiesDiedCounter();
    boss->TakeDamage(1e6f);
    EXPECT_EQ(spawner->EnemiesDiedCounter(), killed + 3) << "two shades and the void";
    EXPECT_TRUE(boss->BlackHoles().empty());
    EXPECT_TRUE(boss->Shades().empty());
    // This second gives a waiting ring time to fire, which an immediate count would miss.
    StepFor(1);
    EXPECT_EQ(FlyingShots(), 0u) << "no ring fires after the death";
    EXPECT_EQ(OpenHoles(), 0u);
}

TEST_F(VoidTest, AWholeCycleOpensHolesSendsShadesChargesAndClosesThemAndItsDeathWhileTheyCloseLeavesNone) {
    auto* boss = Land<VoidBehavior>(BossType::Void, {0.5f, -0.5f});
    ASSERT_NE(boss, nullptr);
    const Vector3 start = boss->transform().position();
    bool charged = false, teleported = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Both flags latch, since charging and jumping happen at moments that are over when
            // the condition is finally met.
            charged |= boss->IsCharging;
            teleported |= (boss->transform().position() - start).Magnitude() > 0.1f;
            for (auto& shade : boss->Shades())
                shade->IsMoving = false;
            // Stops as soon as a hole begins to close, so that the fatal hit below falls within
            // the closing.
            return !boss->HidingHoles().empty();
        },
        15));
    EXPECT_TRUE(charged);
    EXPECT_TRUE(teleported);
    EXPECT_EQ(boss->Shades().size(), 5u);
    EXPECT_TRUE(boss->BlackHoles().empty()) << "the holes are closing";
    boss->TakeDamage(1e6f);
    StepFor(1);
    EXPECT_EQ(OpenHoles(), 0u);
    EXPECT_EQ(FlyingShots(), 0u);
}

} // namespace
} // namespace Quellhorn::Testing
