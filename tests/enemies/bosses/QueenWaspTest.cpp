/*
 * Checks the queen wasp's dash, her mines and volleys, and what her death takes away. Each test
 * starts with the wasp landed, her routines stopped and her movement off, then sets off one action
 * itself, so places and times depend on that action alone. Mines are looked up in the wasp's own
 * list or counted across the whole scene, which also finds one the list has dropped.
 */
#include "enemies/bosses/QueenWaspBehavior.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/AnimatorController.h"
#include "run/field/BossFenceBehavior.h"
#include "tests/enemies/bosses/BossArenaTest.h"

#include <gtest/gtest.h>

namespace Quellhorn::Testing {
namespace {

using Core::Enemy::HoneyMineBehavior;
using Core::Enemy::QueenWaspBehavior;
using Core::Enemy::QueenWaspEventsHandler;

// The queen wasp fights on the bridge, the third stage; its routine is held so that each step runs
// alone.
class QueenWaspTest : public BossArenaTest {
protected:
    // The index counts from zero. It is set in the constructor because gtest runs that before
    // SetUp, which starts the run.
    QueenWaspTest() { stageIndex = 2; }
    void SetUp() override {
        BossArenaTest::SetUp();
        wasp = Land<QueenWaspBehavior>(BossType::QueenWasp, {0, 0});
        // After a fatal failure in SetUp gtest doesn't run the test's body, so the tests use
        // `wasp` without checking it again.
        ASSERT_NE(wasp, nullptr);
        wasp->StopAllRoutines();
        wasp->IsMoving = false;
    }
    QueenWaspBehavior* wasp = nullptr;
};

size_t LiveMines() {
    return Engine::FindObjectsOfType<HoneyMineBehavior>().size();
}

TEST_F(QueenWaspTest, ADashThatWouldCrossTheFenceHaltsAtTheLastAllowedPlace) {
    auto* fence = dynamic_cast<Core::CircleFenceBehavior*>(field->Fence());
    ASSERT_NE(fence, nullptr);
    // The hero near the fence's right, the wasp left of him: the dash runs on past him into it.
    const Vector2 c = fence->Center;
    wasp->transform().SetPosition({c.x - 1, c.y, 0});
    hero->transform().SetPosition({c.x + fence->Radius - 1.5f, c.y, 0});
    wasp->chargeMovementSpeed = 20;
    wasp->chargeMovementDuration = 1;
    wasp->StartRoutine(wasp->Charge());
    // Gathered over every frame, so a wasp that crossed the fence and came back would be caught
    // too.
    bool allowedAll = true;
    for (double t = 0; t < wasp->chargeWarningDuration + wasp->chargeMovementDuration + 0.2; t += FRAME) {
        Step(FRAME);
        allowedAll &= field->ValidatePosition(Vector2(wasp->transform().position()), wasp->fenceOffset, true);
    }
    EXPECT_TRUE(allowedAll);
    const float reach = (Vector2(wasp->transform().position()) - c).Magnitude();
    const float limit = fence->Radius - std::max(wasp->fenceOffset.x, wasp->fenceOffset.y);
    EXPECT_LT(reach, limit);
    // One step at 20 units a second is 20 * 0.02 = 0.4 units, so a dash that halts before its
    // first forbidden step ends less than that short of the limit.
    EXPECT_GT(reach, limit - 20 * FRAME) << "it went as far as one step short of the line";
}

TEST_F(QueenWaspTest, AMinesBlastHurtsOnlyAHeroStrictlyCloserThanItsRadius) {
    // The arena makes the hero untouchable; without the reduction a blast shows in his health
    // again.
    hero->RecalculateDamageReduction(0);
    // The mine lies at the origin, so the hero's x is his distance from it. For a radius of 2 the
    // rows put him at 1.95, 2 and 2.5, and only the first is hurt.
    const struct {
        float offset; // from the radius
        bool hurts;
    } cases[] = {{-0.05f, true}, {0, false}, {0.5f, false}};
    for (const auto& c : cases) {
        HoneyMineBehavior* mine = wasp->MinesPool()->GetEntity();
        mine->Damage = 3;
        mine->transform().SetPosition({0, 0, 0});
        hero->transform().SetPosition({mine->damageRadius + c.offset, 0, 0});
        StepFor(0.5);
        // Read after the wait, so nothing that happened during it is taken for the blast.
        const float before = hero->HP();
        mine->Explode();
        EXPECT_EQ(hero->HP() < before, c.hurts) << c.offset;
        mine->Clear();
    }
}

TEST_F(QueenWaspTest, ALeftFacingWaspReleasesItsMineToTheLeftBeforeItArcsOntoTheHero) {
    // Only the sign of x changes, which mirrors the wasp and keeps her size; the negated absolute
    // value faces her left whichever way she landed.
    Vector3 scale = wasp->transform().localScale();
    scale.x = -std::abs(scale.x);
    wasp->transform().SetLocalScale(scale);
    // The hero stands 3 units to the right, so a mine that first moves left can't simply be flying
    // towards him.
    hero->transform().SetPosition(wasp->transform().position() + Vector3{3, -1, 0});
    const Vector2 landing = Core::PlayerBehavior::CenterPosition();
    const float from = wasp->mineSpawnPosition->transform().position().x;
    wasp->Shoot();
    ASSERT_EQ(wasp->ActiveMines().size(), 1u);
    HoneyMineBehavior* mine = wasp->ActiveMines().front().Get();
    // It leaves from a little behind the wasp's facing side (its right here) and swings out left.
    const float start = mine->transform().position().x;
    EXPECT_NEAR(start, from + 0.3f, 1e-3f);
    // Keeps the smallest x of the flight, since the end point alone wouldn't show the swing to the
    // left.
    float leftmost = start;
    for (double t = 0; t < 0.7; t += FRAME) {
        Step(FRAME);
        leftmost = std::min(leftmost, mine->transform().position().x);
    }
    EXPECT_LT(leftmost, start - 0.25f) << "out to the left first";
    EXPECT_NEAR((Vector2(mine->transform().position()) - landing).Magnitude(), 0, 0.05f);
    EXPECT_TRUE(mine->IsArmed());
}

TEST_F(QueenWaspTest, AVolleyWhoseAnimationSendsTooFewShotsEndsOnItsTimeout) {
    // Far more mines than the animation shoots in the time allowed, so a volley that waits for its
    // hundredth can only end by the timeout.
    wasp->minesAmount = 100;
    wasp->attacksCount = 1;
    auto phase = wasp->StartRoutine(wasp->PlaceMines());
    // The limit is the volley's timeout plus the pause after an attack, with half a second to
    // spare.
    EXPECT_TRUE(StepUntil([&] { return !phase.IsRunning(); },
                          QueenWaspBehavior::VOLLEY_TIMEOUT + wasp->timeBetweenAttacks + 0.5));
    EXPECT_GT(wasp->placedMines, 0) << "the animation did shoot";
    EXPECT_LT(wasp->placedMines, 100);
}

TEST_F(QueenWaspTest, UntouchedMinesVanishWithTheWaspAndALateShootEventShootsNone) {
    wasp->Shoot();
    wasp->Shoot();
    StepFor(0.7);
    ASSERT_EQ(LiveMines(), 2u) << "landed and waiting";
    // A touched mine shakes once: a second touch lights no second fuse.
    HoneyMineBehavior* touched = wasp->ActiveMines().front().Get();
    hero->transform().SetPosition(touched->transform().position());
    // Long enough for the mine to notice the hero and start to shake, yet too short for it to go
    // off.
    StepFor(0.3);
    EXPECT_TRUE(touched->IsShaking());
    wasp->TakeDamage(1e6f);
    // The mine already shaking has to go as well, not only the untouched one.
    EXPECT_EQ(LiveMines(), 0u);
    EXPECT_TRUE(wasp->ActiveMines().empty());
    // The event is handed straight to the handler, in the way the animation would send it during
    // the dissolve.
    auto* events = wasp->gameObject().GetComponentInChildren<QueenWaspEventsHandler>();
    ASSERT_NE(events, nullptr);
    Engine::AnimationEvent shoot;
    shoot.functionName = "Shoot";
    events->OnAnimationEvent(shoot);
    StepFor(1.5);
    EXPECT_EQ(LiveMines(), 0u) << "no mine outlives the wasp";
}

} // namespace
} // namespace Quellhorn::Testing
