/*
 * Checks the attacks and the deaths of the crab and the mask, and how boss templates are
 * registered. Some tests stop the boss's own routines and start one attack by hand, so that
 * nothing else interferes; others let the boss run until the moment they need. Positions and
 * angles are then read right after the call or on each frame. The death tests copy pointers to the
 * spikes or shots before the kill, because the boss's own lists are empty afterwards. The template
 * test needs no arena.
 */
#include "enemies/bosses/BossTemplates.h"
#include "enemies/bosses/CrabBehavior.h"
#include "enemies/bosses/EnemyMaskBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/timeline/TimelinePlayer.h"
#include "run/field/BossFenceBehavior.h"
#include "run/field/StageFieldManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "tests/enemies/bosses/BossArenaTest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace Quellhorn::Testing {
namespace {

using BossesTest = BossArenaTest;

using Core::StageController;
using Core::Enemy::BossType;
using Core::Enemy::CrabBehavior;
using Core::Enemy::EarthSpikeBehavior;
using Core::Enemy::EnemyMaskBehavior;
using Core::Enemy::EnemyMaskHandBehavior;
using Engine::Vector2;
using Engine::Vector3;

TEST_F(BossesTest, TheCrabIsInvulnerableExactlyWhileBurrowedAndItsHitsThenDoNothing) {
    CrabBehavior* crab = Land<CrabBehavior>(BossType::Crab);
    ASSERT_NE(crab, nullptr);
    crab->StopAllRoutines();
    crab->StartRoutine(crab->BurrowAttack());
    double invulnerable = 0;
    // Holds the damage that got through in the first invulnerable frame. -1 means no hit has been
    // tried yet, which keeps it to one hit and fails the check for 0 if the crab never burrows.
    float tested = -1;
    for (double waited = 0; waited < 6; waited += FRAME) {
        Step(FRAME);
        if (crab->IsInvulnerable) {
            invulnerable += FRAME;
            if (tested < 0) {
                const float hp = crab->HP;
                crab->TakeDamage(50);
                tested = hp - crab->HP;
            }
        }
    }
    // Time is counted in whole frames, so the four seconds may come out up to 0.04 s off.
    EXPECT_NEAR(invulnerable, 4, 2 * FRAME);
    EXPECT_EQ(tested, 0);
    EXPECT_FALSE(crab->IsInvulnerable);
    const float hp = crab->HP;
    crab->TakeDamage(50);
    EXPECT_LT(crab->HP, hp) << "hits count again once it is up";
}

TEST_F(BossesTest, SpikeStarsReachOneUnitPastTheHeroOrThreeUnitsAndEachWaveTurnsTwentyFourDegrees) {
    // The reach is the hero's distance plus 1, but at least 3: a hero at 0.5 would give 1.5 and
    // gets 3, one at 6 gets 7.
    const struct {
        float heroDistance;
        float reach;
    } cases[] = {{0.5f, 3}, {6, 7}};
    for (const auto& c : cases) {
        auto* fence = dynamic_cast<Core::RectFenceBehavior*>(field->FenceOf(BossType::Crab));
        ASSERT_NE(fence, nullptr);
        // Widened before Land puts it up, so the arena has room for a spike 7 units from the claw.
        fence->SetSizeOverride(40, 40);
        CrabBehavior* crab = Land<CrabBehavior>(BossType::Crab);
        ASSERT_NE(crab, nullptr);
        crab->StopAllRoutines();
        crab->timeBetweenSpikes = 0;
        const Vector3 start = crab->spikeStartPoint->transform().position();
        // The distance is laid off from the spikes' start point, not from the crab's body, because
        // the reach below is measured from there too.
        hero->transform().SetPosition(start + Vector3{c.heroDistance, 0, 0});
        // The claw's sparks come only while the attack runs, whatever the animation sends.
        ASSERT_NE(crab->hitParticle.Get(), nullptr);
        crab->PlayClawHitParticle();
        EXPECT_FALSE(crab->hitParticle->isPlaying());
        crab->StartRoutine(crab->SpikesAttack());
        EXPECT_TRUE(crab->IsHittingClaw);
        crab->PlayClawHitParticle();
        EXPECT_TRUE(crab->hitParticle->isPlaying());
        float farthest = 0;
        // The arms of a star stand 72 degrees apart, so the remainder by 72 is the same for each
        // arm and leaves just the turn of its wave: an arm at 168 degrees gives 168 - 2 * 72 = 24.
        // Waves turned by 24 degrees each therefore leave 0, 24 and 48.
        std::set<int> turns;
        for (double waited = 0; waited < 6; waited += FRAME) {
            Step(FRAME);
            for (const auto& spike : crab->Spikes()) {
                const Vector2 offset = Vector2(spike->transform().position()) - Vector2(start);
                farthest = std::max(farthest, offset.Magnitude());
                // Close to the start point a tiny offset would swing the angle widely, so such
                // spikes are left out. The last `% 72` folds an angle such as 71.8, which rounds
                // to 72, back to 0.
                if (offset.Magnitude() > 0.5f)
                    turns.insert(static_cast<int>(std::lround(std::fmod(AngleFromUp(offset), 72.0f))) % 72);
            }
        }
        EXPECT_NEAR(farthest, c.reach, 0.2f) << c.heroDistance;
        EXPECT_EQ(turns, (std::set<int>{0, 24, 48})) << c.heroDistance;
        EXPECT_FALSE(crab->IsHittingClaw);
        // The crab and its fence go before the next case lands a crab of its own.
        crab->Kill();
        field->RemoveFence();
        Step(FRAME);
    }
}

TEST_F(BossesTest, TheCrabsDeathTakesEverySpikeAwayAndItsWalkEndsEvenWhenItCannotMove) {
    CrabBehavior* crab = Land<CrabBehavior>(BossType::Crab);
    ASSERT_NE(crab, nullptr);
    // A crab that can't walk still ends its walk and goes on to pound the ground.
    crab->Speed = 0;
    // At speed 0 the crab can never arrive, so reaching the claw attack shows that the walk's
    // timeout ended it.
    ASSERT_TRUE(StepUntil([&] { return crab->IsHittingClaw; }, CrabBehavior::WALK_TIMEOUT + 1));
    // Waits for a full star of five, so that the death has standing spikes to take away.
    ASSERT_TRUE(StepUntil([&] { return crab->Spikes().size() >= 5; }, 2));
    std::vector<EarthSpikeBehavior*> standing;
    for (const auto& spike : crab->Spikes())
        standing.push_back(spike.Get());
    // The Ref reads null once the crab is destroyed, where the raw pointer would be left dangling.
    Engine::Ref<CrabBehavior> body = crab;
    crab->TakeDamage(1e6f);
    EXPECT_TRUE(crab->Spikes().empty());
    EXPECT_FALSE(crab->IsHittingClaw);
    // The copied pointers hold only until the body goes and takes its spikes along, so this check
    // must come before the steps below.
    for (EarthSpikeBehavior* spike : standing)
        EXPECT_FALSE(spike->gameObject().activeSelf());
    // The waves' delayed hides after the death touch nothing, and the body goes after its
    // dissolve, its spikes with it.
    StepFor(2);
    EXPECT_EQ(body.Get(), nullptr);
}

TEST_F(BossesTest, TheMasksRingSendsShotZeroAtTheHeroAndTheRestEvenlyRound) {
    EnemyMaskBehavior* mask = Land<EnemyMaskBehavior>(BossType::Mask, {0, 0});
    ASSERT_NE(mask, nullptr);
    mask->StopAllRoutines();
    mask->projectilesCount = 4;
    mask->WaveAttack();
    ASSERT_EQ(mask->Projectiles().size(), 4u);
    // The aim runs to the hero's CenterPosition rather than to his transform, and the shots'
    // angles are compared with that.
    const Vector2 aim =
        (Core::PlayerBehavior::CenterPosition() - Vector2(mask->transform().position())).Normalized();
    const float aimAngle = AngleFromUp(aim);
    for (int i = 0; i < 4; ++i) {
        const Vector2 direction = mask->Projectiles()[static_cast<size_t>(i)]->Direction();
        // Adding 360 before the remainder keeps it from going negative: with the aim at 350 and a
        // shot at 80, 80 - 350 + 360 = 90, the place of shot 1.
        EXPECT_NEAR(std::fmod(AngleFromUp(direction) - aimAngle + 360.0f, 360.0f), 90.0f * i, 0.01f) << i;
        EXPECT_FLOAT_EQ(mask->Projectiles()[static_cast<size_t>(i)]->Damage, mask->GetDamage());
    }
}

TEST_F(BossesTest, HandsSweepFromTwoUnitsBesideTheHeroToTwoUnitsPastHim) {
    EnemyMaskBehavior* mask = Land<EnemyMaskBehavior>(BossType::Mask, {1, -1});
    ASSERT_NE(mask, nullptr);
    const Vector2 heroAt(hero->transform().position());
    // The mask's own routine sends the first hand after its cooldown; the extra 0.1 s allows for
    // whole frames.
    ASSERT_TRUE(StepUntil([&] { return !mask->Projectiles().empty(); }, mask->attackCooldown + 0.1));
    auto* hand = dynamic_cast<EnemyMaskHandBehavior*>(mask->Projectiles().front().Get());
    ASSERT_NE(hand, nullptr);
    const Vector2 start(hand->transform().position());
    const Vector2 end(hand->Destination);
    EXPECT_NEAR((start - heroAt).Magnitude(), 2, 1e-3f);
    EXPECT_NEAR((end - heroAt).Magnitude(), 2, 1e-3f);
    // The dot product of two unit directions is -1 only when they point opposite ways, so the
    // sweep runs straight through the hero and is 4 units long.
    EXPECT_NEAR(Vector2::Dot((start - heroAt).Normalized(), (end - heroAt).Normalized()), -1, 1e-3f);
    EXPECT_NEAR(hand->Duration, 0.8f, 1e-3f);
    EXPECT_TRUE(Core::Enemy::BossEnemyBehavior::IsHazardPlaceAllowed(start));
    // Once it has appeared, it sweeps to the far side and hides.
    ASSERT_TRUE(StepUntil([&] { return hand->IsSweeping(); }, 1));
    ASSERT_TRUE(StepUntil([&] { return !hand->gameObject().activeSelf(); }, 2));
    EXPECT_NEAR((Vector2(hand->transform().position()) - end).Magnitude(), 0, 1e-3f);
}

TEST_F(BossesTest, AHandTakenAwayMidSweepNeverMovesAgain) {
    EnemyMaskBehavior* mask = Land<EnemyMaskBehavior>(BossType::Mask);
    ASSERT_NE(mask, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !mask->Projectiles().empty(); }, mask->attackCooldown + 0.1));
    auto* hand = dynamic_cast<EnemyMaskHandBehavior*>(mask->Projectiles().front().Get());
    ASSERT_TRUE(StepUntil([&] { return hand->IsSweeping(); }, 1));
    // No further hand may take this one from the pool meanwhile.
    mask->StopAllRoutines();
    hand->Disable();
    // Read after Disable, so any move made by that call itself is not taken for a later one.
    const Vector3 left = hand->transform().position();
    EXPECT_FALSE(hand->IsSweeping());
    StepFor(0.5);
    EXPECT_EQ(hand->transform().position(), left);
}

TEST_F(BossesTest, TheMasksDeathTakesEveryShotAndHandAwayAndDestroysItsPools) {
    EnemyMaskBehavior* mask = Land<EnemyMaskBehavior>(BossType::Mask);
    ASSERT_NE(mask, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !mask->Projectiles().empty(); }, mask->attackCooldown + 0.1));
    // The ring's shots join the hand already in play, so the mask dies with something out of both
    // of its pools.
    mask->WaveAttack();
    std::vector<Core::Enemy::SimpleEnemyProjectileBehavior*> inPlay;
    for (const auto& projectile : mask->Projectiles())
        inPlay.push_back(projectile.Get());
    ASSERT_GT(inPlay.size(), 1u);
    mask->TakeDamage(1e6f);
    EXPECT_TRUE(mask->Projectiles().empty());
    EXPECT_EQ(mask->ProjectilePool(), nullptr);
    EXPECT_EQ(mask->HandPool(), nullptr);
    for (auto* projectile : inPlay)
        EXPECT_FALSE(projectile->gameObject().activeSelf());
    // The charge's event arriving during the dissolve fires nothing.
    mask->WaveAttack();
    EXPECT_TRUE(mask->Projectiles().empty());
    StepFor(1.5);
    EXPECT_TRUE(Engine::FindObjectsOfType<EnemyMaskBehavior>(true).empty())
        << "the body goes after its dissolve";
}

TEST(BossTemplatesTest, ACrabWhoseSpikesCannotGrowIsRefusedWithItsFileAndKey) {
    Core::Enemy::BossTemplates record;
    record.mask.projectile = "Mask Enemy Projectile";
    // A speed of 0 or below keeps the crab out and leaves three templates registered; with 5 the
    // crab is the fourth.
    const struct {
        float speed;
        int registered;
    } cases[] = {{0, 3}, {-2, 3}, {5, 4}};
    for (const auto& c : cases) {
        record.crab.spikeSpeed = c.speed;
        // A new capture for each case, so the good speed isn't blamed for a message from the bad
        // ones.
        Engine::LogCapture log;
        EXPECT_EQ(Core::Enemy::BossTemplates::Register(record, "bosses.json"), c.registered) << c.speed;
        bool named = false;
        for (const auto& entry : log.Entries())
            named |= entry.message.find("bosses.json: crab.spikeSpeed") != std::string::npos;
        EXPECT_EQ(named, c.speed <= 0) << c.speed;
    }
    // Registering has changed what the rest of the program builds from, so the defaults are put
    // back for the tests that follow.
    Core::Enemy::BossTemplates::RegisterDefault();
}

} // namespace
} // namespace Quellhorn::Testing
