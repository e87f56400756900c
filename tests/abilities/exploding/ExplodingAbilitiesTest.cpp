/*
 * Plays the fireball and meteor abilities frame by frame against enemies placed by the tests, then
 * checks when evolutions are offered and which ability records the loader refuses. A case edits a
 * record in the fixture's database, adds the ability, which launches its first projectile at once,
 * and steps time by hand while reading HP, burn status, sounds and the projectile list. Edits
 * mostly come before the ability is added, because the first launch already uses them. Cases that
 * add an ability repeatedly take it away between passes. The record checks at the end need no
 * scene: they load JSON text and read the captured log.
 */
#include "abilities/bouncing/BouncingAbilityData.h"
#include "abilities/exploding/ExplodingAbilityBehaviors.h"
#include "enemies/elements/EnemyElementStatus.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "run/camera/CameraManager.h"
#include "tests/abilities/exploding/AreaAbilityFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Quellhorn;
using namespace Quellhorn::Core::Abilities;
using Core::AbilityType;
using Engine::Vector2;
using Gameplay::ElementType;

namespace {

class ExplodingAbilitiesTest : public Testing::AreaAbilityTest {
protected:
    // Overwrites level 0 of the fireball record and returns it for further edits. One fireball at
    // speed 5 for 1 s flies 5 units, and the cooldown of 10 s outlasts the cases that keep it, so
    // no second throw disturbs their counts. Call it before adding the ability, since adding
    // throws the first fireball.
    FireballAbilityLevel& Fireball() {
        auto& level = Data<FireballAbilityData>(AbilityType::Fireball).levels[0];
        level.projectilesCount = 1;
        level.abilityCooldown = 10;
        level.fireballLifetime = 1;
        level.speed = 5;
        level.damage = 2;
        level.explosionRadius = 2;
        return level;
    }
    // Null for an enemy that carries no status component, as one that was never hit does here, so
    // check the result before reading stacks or expiry from it.
    static Gameplay::EnemyElementStatus* StatusOf(Core::Enemy::EnemyBehavior& enemy) {
        return enemy.gameObject().GetComponent<Gameplay::EnemyElementStatus>();
    }
};

// The fireball flies at the closest enemy and bursts on touching it; the burst reaches every enemy
// within its radius of the burst point, whatever the hero's size (which only scales the fireball),
// and sets each burning for 3 s.
TEST_F(ExplodingAbilitiesTest, AFireballBurstsOnTouchAndBurnsEveryEnemyWithinItsRadiusWhateverTheHerosSize) {
    Fireball();
    // The second pass doubles the hero's size. If the burst radius grew with it from 2 to 4, the
    // enemy placed at 5 would be hit and the pass would fail.
    for (float size : {1.0f, 2.0f}) {
        SCOPED_TRACE(size);
        player->RecalculateSizeMultiplier(size);
        const Vector2 center = Core::PlayerBehavior::CenterPosition();
        // The fireball meets the target's circle of radius 0.3 before x = 3, and the burst reaches
        // 2 further. A burst at 2.4, for example, reaches 4.4: past the enemy at 4.1, but short of
        // the one at 5, whose circle starts at 4.7.
        auto& target = MakeEnemy(center + Vector2(3, 0));
        auto& inside = MakeEnemy(center + Vector2(4.1f, 0));
        auto& outside = MakeEnemy(center + Vector2(5.0f, 0));
        audio->sounds.clear();
        auto& ability = Add<FireballAbilityBehavior>(AbilityType::Fireball);
        ASSERT_EQ(ability.Projectiles().size(), 1u);
        FireballProjectileBehavior& fireball = *ability.Projectiles()[0];
        EXPECT_FLOAT_EQ(fireball.transform().localScale().x, size);
        // Stops on the very frame of the burst, so the HP read below holds the hit alone and no
        // burn tick. The limit of 60 frames is 0.6 s, or 3 units at speed 5, well inside the
        // flight of 1 s.
        for (int frame = 0; frame < 60 && !fireball.Exploded(); ++frame)
            Step(0.01);
        ASSERT_TRUE(fireball.Exploded()) << "it touched the target well before the end of its flight";
        const float burst = fireball.transform().position().x - center.x;
        EXPECT_LT(burst, 3);
        EXPECT_EQ(audio->Count(FireballProjectileBehavior::FIREBALL_EXPLOSION_HASH), 1);
        // The 2 is the level's damage. The factor 1.05 is expected on these burning enemies; the
        // meteor strike that lays no element, further down, is expected without it.
        const float hit = player->Damage() * 2 * 1.05f;
        for (Core::Enemy::EnemyBehavior* enemy : {&target, &inside}) {
            EXPECT_NEAR(enemy->HP, 100 - hit, 1e-3f);
            ASSERT_NE(StatusOf(*enemy), nullptr);
            EXPECT_EQ(StatusOf(*enemy)->BurnStacks(), 1);
            EXPECT_NEAR(StatusOf(*enemy)->GetExpiry(ElementType::Burn) - Engine::Time::time(), 3, 1e-3f);
        }
        EXPECT_FLOAT_EQ(outside.HP, 100) << "beyond the radius of 2 from the burst";
        EXPECT_EQ(StatusOf(outside), nullptr);
        EXPECT_TRUE(fireball.gameObject().activeSelf()) << "it stays a second for the burst to play";
        // 95 steps are 0.95 s after the burst, so the fireball is still there; 10 more make 1.05
        // s, past the second it stays. Only then does it leave the ability's list.
        Steps(95, 0.01);
        EXPECT_TRUE(fireball.gameObject().activeSelf());
        Steps(10, 0.01);
        EXPECT_FALSE(fireball.gameObject().activeSelf());
        EXPECT_TRUE(ability.Projectiles().empty());
        // The enemies of this pass must be gone before the next one places its own at the same
        // offsets, or the new fireball could touch an old enemy and the burst would be shared with
        // it.
        for (auto* enemy : {&target, &inside, &outside})
            enemy->gameObject().SetActive(false);
        spawner->Forget();
        Remove(ability, AbilityType::Fireball);
    }
}

TEST_F(ExplodingAbilitiesTest, WithoutEnemiesAFireballFliesAtRandomAndBurstsAtTheEndOfItsFlight) {
    Fireball();
    // The speed multiplier shortens the flight and leaves its reach alone: at 2 the fireball
    // covers 5 units in 0.5 s. The duration multiplier lengthens the reach and leaves the time
    // alone: at 2 it covers 10 units in the same 1 s.
    struct Case {
        float speedMultiplier, durationMultiplier;
        float burstTime, reach;
    } cases[] = {{1, 1, 1, 5}, {2, 1, 0.5f, 5}, {1, 2, 1, 10}};
    for (const Case& c : cases) {
        // Gives each case its own number in a failure message: 11, 21 and 12.
        SCOPED_TRACE(c.speedMultiplier * 10 + c.durationMultiplier);
        player->RecalculateProjectileSpeedMultiplier(c.speedMultiplier);
        player->RecalculateDurationMultiplier(c.durationMultiplier);
        auto& ability = Add<FireballAbilityBehavior>(AbilityType::Fireball);
        FireballProjectileBehavior& fireball = *ability.Projectiles()[0];
        const Vector2 start = Planar(fireball.transform().position());
        // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number does not
        // lose one to truncation. For 1 s this gives 100 frames: the fireball must be whole after
        // 98 and burst by 101.
        const int frames = static_cast<int>(c.burstTime / 0.01f + 0.5f);
        Steps(frames - 2, 0.01);
        EXPECT_FALSE(fireball.Exploded());
        Steps(3, 0.01);
        EXPECT_TRUE(fireball.Exploded());
        // In the faster cases the fireball moves 10 units a second, or 0.1 a frame, so a tolerance
        // of 0.01 also shows that it stops at the end of its reach and does not overshoot by part
        // of a frame.
        EXPECT_NEAR((Planar(fireball.transform().position()) - start).Magnitude(), c.reach, 0.01f);
        Remove(ability, AbilityType::Fireball);
    }
}

// Every level is edited because the pick moves the ability from level 0 to level 1, and both must
// throw with the same gap and lifetime for the counts to hold.
TEST_F(ExplodingAbilitiesTest, AnUpgradeWhileFireballsFlyRemovesThemWithoutBurstingAndThrowsAtOnce) {
    auto& data = Data<FireballAbilityData>(AbilityType::Fireball);
    for (auto& level : data.levels) {
        level.projectilesCount = 3;
        level.timeBetweenFireballs = 0.1f;
        level.fireballLifetime = 2;
    }
    auto& ability = Add<FireballAbilityBehavior>(AbilityType::Fireball);
    // With a gap of 0.1 s, 0.12 s is enough for the throws at 0 and 0.1 but not for the third at
    // 0.2, so the upgrade arrives in the middle of a volley.
    Steps(12, 0.01);
    ASSERT_EQ(ability.Projectiles().size(), 2u);
    // A copy is needed because the upgrade changes the ability's own list. The sounds are cleared
    // next, so that only those made by the upgrade are counted.
    const std::vector<Engine::Ref<FireballProjectileBehavior>> earlier(ability.Projectiles());
    audio->sounds.clear();
    manager->PickAbility(data);
    EXPECT_EQ(audio->Count(FireballProjectileBehavior::FIREBALL_EXPLOSION_HASH), 0);
    ASSERT_EQ(ability.Projectiles().size(), 1u);
    EXPECT_EQ(audio->Count(FireballProjectileBehavior::FIREBALL_LAUNCH_HASH), 1);
    for (const auto& fireball : earlier) {
        // The pool may hand one of the removed fireballs out again for the new throw. That one is
        // rightly active, so it is left out of the check.
        if (fireball != ability.Projectiles()[0]) {
            EXPECT_FALSE(fireball->gameObject().activeSelf());
        }
    }
}

// Two enemies entering the fireball's trigger in the same physics step report two touches (this
// engine drops the second once the first burst disabled the trigger, so both are also handed to
// the trigger's handler directly, as an engine that had queued them would); the fireball still
// bursts once, so each enemy takes one hit and one burn stack. A meteor strikes once too.
TEST_F(ExplodingAbilitiesTest, TwoTouchesInOneStepBurstAFireballOnce) {
    Fireball();
    const Vector2 center = Core::PlayerBehavior::CenterPosition();
    auto& first = MakeEnemy(center + Vector2(2, 0));
    auto& second = MakeEnemy(center + Vector2(2, 0.01f));
    audio->sounds.clear();
    auto& ability = Add<FireballAbilityBehavior>(AbilityType::Fireball);
    // 40 steps at speed 5 cover 2 units, enough to reach circles that begin about 1.7 away, and
    // leave little time for burning afterwards.
    Steps(40, 0.01);
    EXPECT_EQ(audio->Count(FireballProjectileBehavior::FIREBALL_EXPLOSION_HASH), 1);
    for (Core::Enemy::EnemyBehavior* enemy : {&first, &second}) {
        // One hit, and at most one burn tick of 0.15 x damage x 1 stack since.
        EXPECT_NEAR(enemy->HP, 100 - player->Damage() * (2 + 0.075f) * 1.05f,
                    0.075f * 1.05f * player->Damage() + 1e-3f);
        EXPECT_EQ(StatusOf(*enemy)->BurnStacks(), 1);
    }
    Remove(ability, AbilityType::Fireball);

    auto& third = MakeEnemy(center + Vector2(0, 5));
    auto& fourth = MakeEnemy(center + Vector2(0, 5.1f));
    audio->sounds.clear();
    auto& again = Add<FireballAbilityBehavior>(AbilityType::Fireball);
    FireballProjectileBehavior& fireball = *again.Projectiles()[0];
    // Puts the fireball between the third and fourth enemies without stepping, so the physics
    // reports nothing and the two handler calls below are its only touches. The first two enemies
    // stand more than 5 away, beyond the burst radius of 2.
    fireball.transform().SetPosition(Engine::Vector3(center.x, center.y + 5, 0));
    const float before = third.HP;
    fireball.OnTriggerEnter(*third.gameObject().GetComponent<Engine::CircleCollider2D>());
    fireball.OnTriggerEnter(*fourth.gameObject().GetComponent<Engine::CircleCollider2D>());
    EXPECT_EQ(audio->Count(FireballProjectileBehavior::FIREBALL_EXPLOSION_HASH), 1);
    EXPECT_NEAR(third.HP, before - player->Damage() * 2 * 1.05f, 1e-3f);
    EXPECT_EQ(StatusOf(fourth)->BurnStacks(), 1);
    Remove(again, AbilityType::Fireball);

    auto& level = Data<MeteorAbilityData>(AbilityType::Meteor).levels[0];
    level.projectilesCount = 1;
    level.abilityCooldown = 100;
    level.explosionRadius = 1;
    audio->sounds.clear();
    auto& meteors = Add<MeteorAbilityBehavior>(AbilityType::Meteor);
    MeteorProjectileBehavior& meteor = *meteors.Projectiles()[0];
    meteor.transform().SetPosition(Engine::Vector3(center.x, center.y + 5, 0));
    // Read after the fireball's removal, which steps once, so any burn damage up to then is
    // already in the number and only the meteor's strike is measured. Both Explode calls follow
    // without a step between them.
    const float standing = third.HP;
    meteor.Explode();
    meteor.Explode();
    EXPECT_EQ(audio->Count(MeteorProjectileBehavior::METEOR_IMPACT_HASH), 1);
    // The factor 1.05 appears again because this enemy still burns from the fireball. The damage
    // is the shipped record's, as this case does not set it.
    EXPECT_NEAR(third.HP, standing - player->Damage() * level.damage * 1.05f, 1e-3f);
}

// A fireball put away without its finish (as a pooled object cleared by anyone) and handed out
// again carries one subscription of its ability, not two.
TEST_F(ExplodingAbilitiesTest, AFireballHandedOutAgainAfterAQuietEndIsFollowedOnce) {
    auto& level = Fireball();
    // 0.5 s is shorter than the fireball's flight, so the next throw comes soon after the quiet
    // end. 52 steps pass that moment once and stop before the throw due at 1 s.
    level.abilityCooldown = 0.5f;
    auto& ability = Add<FireballAbilityBehavior>(AbilityType::Fireball);
    FireballProjectileBehavior& fireball = *ability.Projectiles()[0];
    fireball.gameObject().SetActive(false);
    Steps(52, 0.01);
    ASSERT_EQ(ability.Projectiles().size(), 1u);
    ASSERT_EQ(ability.Projectiles()[0].Get(), &fireball) << "the pool hands the same copy out again";
    EXPECT_EQ(fireball.onFinished.Count(), 1);
    // Without the longer cooldown a new fireball would come every 0.5 s and the list would never
    // empty. The 2.3 s that follow cover 1 s of flight and 1 s of burst, after which the finish
    // must also have dropped the subscription.
    level.abilityCooldown = 10;
    Steps(230, 0.01);
    EXPECT_TRUE(ability.Projectiles().empty());
    EXPECT_EQ(fireball.onFinished.Count(), 0);
}

// Meteors land inside the view, never within 0.5 of the hero unless the eleventh draw still is;
// each falls from 2.2 half heights above its impact point along its tilted picture, strikes the
// enemies around it without an element and ends 2.5 s later.
TEST_F(ExplodingAbilitiesTest,
       MeteorsFallOntoThePointsOfTheViewAwayFromTheHeroAndEndAfterTwoAndAHalfSeconds) {
    auto& level = Data<MeteorAbilityData>(AbilityType::Meteor).levels[0];
    level.projectilesCount = 40;
    level.timeBetweenProjectiles = 0;
    level.abilityCooldown = 100;
    level.damage = 3;
    level.explosionRadius = 1;
    // A fixed seed gives the same 40 impact points on every run.
    Engine::Random::InitState(3);
    auto& ability = Add<MeteorAbilityBehavior>(AbilityType::Meteor);
    // Gives the ability 40 frames to launch its meteors while only 0.004 s pass, so they have
    // hardly moved from their starting points when the impacts are worked out from them.
    Steps(40, 0.0001);
    ASSERT_EQ(ability.Projectiles().size(), 40u);
    const Vector2 center = Core::PlayerBehavior::CenterPosition();
    const float halfHeight = Core::CameraManager::HalfHeight();
    std::vector<Vector2> impacts;
    for (const auto& meteor : ability.Projectiles()) {
        // Each falls straight at its impact, 2.2 half heights away.
        const Vector2 at = Planar(meteor->transform().position());
        const Vector2 up = Planar(meteor->visuals->transform().up());
        // Walks back down the picture's own up direction to find the impact, which the meteor is
        // not asked for. With a half height of 5 the way is 11 units.
        impacts.push_back(at - up * (halfHeight * MeteorProjectileBehavior::FALL_HEIGHT));
    }
    for (const Vector2& impact : impacts) {
        EXPECT_GE((impact - center).Magnitude(), MeteorAbilityBehavior::MIN_IMPACT_DISTANCE);
        EXPECT_GE(impact.x, Core::CameraManager::LeftBound() - 1e-4f);
        EXPECT_LE(impact.x, Core::CameraManager::RightBound() + 1e-4f);
        EXPECT_GE(impact.y, Core::CameraManager::BottomBound() - 1e-4f);
        EXPECT_LE(impact.y, Core::CameraManager::TopBound() + 1e-4f);
    }
    Remove(ability, AbilityType::Meteor);

    // One meteor onto an enemy: the fall takes distance / speed, the strike lays no element.
    level.projectilesCount = 1;
    auto& one = Add<MeteorAbilityBehavior>(AbilityType::Meteor);
    MeteorProjectileBehavior& meteor = *one.Projectiles()[0];
    const Vector2 up = Planar(meteor.visuals->transform().up());
    // Worked out before the first step, while the meteor is still at its starting point; once it
    // has fallen a little, the same sum would give a point beyond the impact.
    const Vector2 impact = Planar(meteor.transform().position()) - up * (halfHeight * 2.2f);
    EXPECT_GT(std::abs(up.x), 0.1f) << "the picture's tilt slants the fall";
    auto& struck = MakeEnemy(impact + Vector2(0.5f, 0));
    // At 1.5 from the impact this enemy's circle of 0.3 begins at 1.2, outside the explosion
    // radius of 1; the other, at 0.5, is well within it.
    auto& spared = MakeEnemy(impact + Vector2(1.5f, 0));
    const float fall = halfHeight * 2.2f / meteor.speed;
    // Stops about two frames before the impact to show that nothing is struck early; the 4 steps
    // after it carry the meteor past the impact whichever way the division was cut.
    Steps(static_cast<int>(fall / 0.01f) - 2, 0.01);
    EXPECT_FLOAT_EQ(struck.HP, 100);
    Steps(4, 0.01);
    EXPECT_NEAR(struck.HP, 100 - player->Damage() * 3, 1e-3f);
    // The struck enemy does carry the status component, but with no element set, unlike an enemy
    // that was never hit, which has none.
    EXPECT_EQ(StatusOf(struck)->ActiveElements(), ElementType::None);
    EXPECT_FLOAT_EQ(spared.HP, 100);
    // Counted from the strike, this ends a few frames short of 2.5 s, and the 8 steps below pass
    // it.
    Steps(245, 0.01);
    EXPECT_TRUE(meteor.gameObject().activeSelf());
    Steps(8, 0.01);
    EXPECT_FALSE(meteor.gameObject().activeSelf());
    EXPECT_TRUE(one.Projectiles().empty());
}

// With an orthographic size of 0.2 and an aspect of 1 the view is 0.4 wide and high. Its corners
// lie about 0.28 from its middle, so most or all draws can fall under the minimum distance of 0.5.
TEST_F(ExplodingAbilitiesTest, InATinyViewTheEleventhDrawIsKeptEvenWhenItIsStillNearTheHero) {
    Engine::FindObjectOfType<Engine::Camera>()->SetOrthographicSize(0.2f);
    auto& level = Data<MeteorAbilityData>(AbilityType::Meteor).levels[0];
    level.projectilesCount = 1;
    level.abilityCooldown = 100;
    Engine::Random::InitState(9);
    std::vector<Vector2> draws;
    for (int i = 0; i < MeteorAbilityBehavior::MAX_IMPACT_DRAWS; ++i)
        draws.push_back(Core::CameraManager::GetPointInsideCamera(0));
    // The same seed replays the draws recorded above, so the kept one can be predicted. This holds
    // only while the ability takes its impact draws before any other random number.
    Engine::Random::InitState(9);
    auto& ability = Add<MeteorAbilityBehavior>(AbilityType::Meteor);
    MeteorProjectileBehavior& meteor = *ability.Projectiles()[0];
    const Vector2 up = Planar(meteor.visuals->transform().up());
    const Vector2 impact = Planar(meteor.transform().position()) - up * (0.2f * 2.2f);
    // The hero's centre sits above his feet, so a draw may land far enough from it: the first
    // such draw is kept, else the eleventh.
    const Vector2 center = Core::PlayerBehavior::CenterPosition();
    // Follows the ability's own choice: the index moves on while a draw is too near and stops at
    // the last one, so if all are too near the final draw is kept whatever its distance.
    size_t kept = 0;
    while (kept + 1 < draws.size() &&
           (draws[kept] - center).Magnitude() < MeteorAbilityBehavior::MIN_IMPACT_DISTANCE)
        ++kept;
    EXPECT_NEAR(impact.x, draws[kept].x, 1e-4f);
    EXPECT_NEAR(impact.y, draws[kept].y, 1e-4f);
}

// Each evolution of these abilities is offered only with its base at the top level and its
// partner passive owned; taking it consumes the base and keeps the partner.
TEST_F(ExplodingAbilitiesTest, EvolutionsAreOfferedWithTheirPairAndConsumeTheBaseOnly) {
    struct Case {
        AbilityType evolution, base, partner;
    } cases[] = {{AbilityType::Meteor, AbilityType::Fireball, AbilityType::Damage},
                 {AbilityType::MaceBall, AbilityType::RollingStone, AbilityType::MaxHP},
                 {AbilityType::SilverStakes, AbilityType::IceShard, AbilityType::Cooldown},
                 {AbilityType::TimeGazer, AbilityType::GuardianEye, AbilityType::Size}};
    auto offered = [this](AbilityType type) {
        for (AbilityData* data : manager->GetAvailableAbilities())
            if (data->type == type)
                return true;
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.evolution));
        AbilityData& base = *database->GetAbility(c.base);
        const AbilityData& evolution = *database->GetAbility(c.evolution);
        ASSERT_TRUE(evolution.IsEvolution());
        ASSERT_EQ(evolution.EvolutionRequirements().size(), 2u);
        // Levels count from 0, so the top one is LevelsCount() - 1 and this adds the base one
        // below it. A base of 8 levels starts at 6, and the single pick below brings it to 7.
        manager->AddAbility(base, base.LevelsCount() - 2);
        manager->AddAbility(*database->GetAbility(c.partner), 0);
        EXPECT_FALSE(offered(c.evolution)) << "the base is one level short";
        manager->PickAbility(base);
        EXPECT_TRUE(offered(c.evolution));
        Step();
        manager->PickAbility(*database->GetAbility(c.evolution));
        Step();
        EXPECT_TRUE(manager->IsAbilityAquired(c.evolution));
        EXPECT_FALSE(manager->IsAbilityAquired(c.base));
        EXPECT_TRUE(manager->IsAbilityAquired(c.partner));
        EXPECT_FALSE(offered(c.base));
        // Only these two are still owned, as the evolution took the base with it. Both are removed
        // so that the next pair starts with nothing owned.
        for (AbilityType type : {c.evolution, c.partner})
            Remove(*manager->GetAquiredAbility(type), type);
    }
}

// Values that could not be played (no count, no speed, no lifetime, no cooldown or interval, a
// negative gap) leave the record out at load, named by file and key.
TEST(ExplodingAndBouncingRecordsTest, LevelsThatCouldNotPlayAreRefusedAtLoadWithTheirKey) {
    // Each record has one bad value, and that value drops the whole record. The mace ball's first
    // level is playable and its second is not; the eye's field radius of 0.05 is refused although
    // it is above zero.
    struct Case {
        const char* record;
        const char* key;
    } cases[] = {
        {R"({"kind": "FireballAbilityData", "levels": [{"projectilesCount": 0}]})", "projectilesCount"},
        {R"({"kind": "FireballAbilityData", "levels": [{"timeBetweenFireballs": -0.1}]})",
         "timeBetweenFireballs"},
        {R"({"kind": "FireballAbilityData", "levels": [{"abilityCooldown": 0}]})", "abilityCooldown"},
        {R"({"kind": "FireballAbilityData", "levels": [{"fireballLifetime": 0}]})", "fireballLifetime"},
        {R"({"kind": "FireballAbilityData", "levels": [{"speed": -1}]})", "speed"},
        {R"({"kind": "MeteorAbilityData", "levels": [{"projectilesCount": -2}]})", "projectilesCount"},
        {R"({"kind": "MeteorAbilityData", "levels": [{"abilityCooldown": 0}]})", "abilityCooldown"},
        {R"({"kind": "RollingStoneAbilityData", "levels": [{"speed": 0}]})", "speed"},
        {R"({"kind": "MaceBallAbilityData", "levels": [{"speed": 1}, {"speed": -3}]})", "speed"},
        {R"({"kind": "IceShardAbilityData", "levels": [{"projectileLifetime": 0}]})", "projectileLifetime"},
        {R"({"kind": "IceShardAbilityData", "levels": [{"projectilesCount": 0}]})", "projectilesCount"},
        {R"({"kind": "IceShardAbilityData", "levels": [{"abilityCooldown": -1}]})", "abilityCooldown"},
        {R"({"kind": "IceShardAbilityData", "levels": [{"projectileSpeed": 0}]})", "projectileSpeed"},
        {R"({"kind": "SilverStakesAbilityData", "levels": [{"projectilesCount": 0}]})", "projectilesCount"},
        {R"({"kind": "SilverStakesAbilityData", "levels": [{"projectileSpeed": 0}]})", "projectileSpeed"},
        {R"({"kind": "GuardianEyeAbilityData", "levels": [{"damageCooldown": 0}]})", "damageCooldown"},
        {R"({"kind": "GuardianEyeAbilityData", "levels": [{"fieldRadius": 0.05}]})", "fieldRadius"},
        {R"({"kind": "TimeGazerAbilityData", "levels": [{"slowDownMultiplier": 0}]})", "slowDownMultiplier"},
        {R"({"kind": "TimeGazerAbilityData", "levels": [{"damageCooldown": -1}]})", "damageCooldown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Engine::LogCapture log;
        // The good fireball record comes first, so the bad one is always abilities[1]. Its single
        // empty level also shows that the default values can be played.
        AbilitiesDatabase database = AbilitiesDatabase::FromText(
            std::string(R"({"abilities": [{"kind": "FireballAbilityData", "type": 3, "levels": [{}]}, )") +
                c.record + "]}",
            "powers.json");
        ASSERT_EQ(database.AbilitiesCount(), 1);
        EXPECT_EQ(database.GetAbility(0)->type, AbilityType::Fireball) << "the stored type is not trusted";
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, std::string("powers.json: abilities[1].levels[")))
            << c.key;
        // The message is checked in two halves because the level index between them differs: it is
        // 1 for the mace ball and 0 for the others.
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, std::string("].") + c.key + ":"));
    }
}

} // namespace
