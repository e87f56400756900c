#include "abilities/bouncing/BouncingAbilityBehaviors.h"
#include "enemies/elements/EnemyElementStatus.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "run/camera/CameraManager.h"
#include "tests/abilities/exploding/AreaAbilityFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace Quellhorn;
using namespace Quellhorn::Core::Abilities;
using Core::AbilityType;
using Core::CameraManager;
using Engine::Vector2;
using Engine::Vector3;
using Gameplay::ElementType;

namespace {

class BouncingAbilitiesTest : public Testing::AreaAbilityTest {
protected:
    static float PictureTurn(const BoulderProjectileBehavior& boulder) {
        const float degrees = boulder.boulderTransform->transform().localRotation().ZDegrees();
        return degrees > 180 ? degrees - 360 : degrees;
    }
    // Whether `rect` lies inside the view, with `slack` world units to spare.
    static bool InsideView(const Engine::Rect& rect, float slack) {
        return rect.x >= CameraManager::LeftBound() - slack &&
               rect.y >= CameraManager::BottomBound() - slack &&
               rect.x + rect.width <= CameraManager::RightBound() + slack &&
               rect.y + rect.height <= CameraManager::TopBound() + slack;
    }
};

// The rolling stone's boulder leaves the hero at 45 degrees up-right, turns back at every edge of
// the view and keeps rolling inside it for as long as the ability lives.
TEST_F(BouncingAbilitiesTest, TheRollingStoneLeavesUpRightAndBouncesOffTheViewsEdgesForEver) {
    auto& level = Data<RollingStoneAbilityData>(AbilityType::RollingStone).levels[0];
    level.speed = 4;
    level.size = 1;
    audio->sounds.clear();
    auto& ability = Add<RollingStoneAbilityBehavior>(AbilityType::RollingStone);
    EXPECT_EQ(audio->Count(RollingStoneAbilityBehavior::ROLLING_STONE_LAUNCH_HASH), 1);
    BoulderProjectileBehavior& boulder = *ability.boulderProjectileBehavior;
    const Vector2 center = Core::PlayerBehavior::CenterPosition();
    EXPECT_NEAR(boulder.transform().position().x, center.x, 1e-5f);
    EXPECT_NEAR(boulder.Direction().x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(boulder.Direction().y, std::sqrt(0.5f), 1e-5f);
    int turnsX = 0, turnsY = 0;
    Vector3 last = boulder.Direction();
    for (int frame = 0; frame < 3000; ++frame) {
        Step(0.01);
        const Vector3 now = boulder.Direction();
        turnsX += now.x * last.x < 0 ? 1 : 0;
        turnsY += now.y * last.y < 0 ? 1 : 0;
        last = now;
        ASSERT_TRUE(InsideView(boulder.GetBounds(), 0.05f)) << "frame " << frame;
    }
    EXPECT_GE(turnsX, 4);
    EXPECT_GE(turnsY, 4);
    EXPECT_NEAR(std::abs(boulder.Direction().x), std::sqrt(0.5f), 1e-4f) << "a bounce keeps the angle";
    EXPECT_TRUE(boulder.gameObject().activeInHierarchy());
}

// An upgrade retunes the same boulder where it stands; the hero's size grows its picture but not
// the square it bounces with.
TEST_F(BouncingAbilitiesTest, AnUpgradeRetunesTheSameBoulderInPlaceAndSizeOnlyGrowsItsPicture) {
    auto& data = Data<RollingStoneAbilityData>(AbilityType::RollingStone);
    data.levels[0] = {};
    data.levels[0].speed = 2;
    data.levels[1].speed = 5;
    data.levels[1].size = 1.5f;
    data.levels[1].damage = 3;
    data.levels[1].angularSpeed = 400;
    auto& ability = Add<RollingStoneAbilityBehavior>(AbilityType::RollingStone);
    BoulderProjectileBehavior& boulder = *ability.boulderProjectileBehavior;
    Steps(20, 0.01);
    const Vector3 before = boulder.transform().position();
    const Vector3 heading = boulder.Direction();
    manager->PickAbility(data);
    EXPECT_EQ(Engine::FindObjectsOfType<BoulderProjectileBehavior>().size(), 1u) << "no second boulder";
    EXPECT_EQ(boulder.transform().position(), before);
    EXPECT_EQ(boulder.Direction(), heading);
    EXPECT_FLOAT_EQ(boulder.Speed(), 5);
    EXPECT_FLOAT_EQ(boulder.DamageMultiplier(), 3);
    EXPECT_FLOAT_EQ(boulder.AngularSpeed, 400);
    EXPECT_TRUE(boulder.KickBack());
    player->RecalculateSizeMultiplier(2);
    Step(0.01);
    EXPECT_FLOAT_EQ(boulder.transform().localScale().x, 3);
    EXPECT_FLOAT_EQ(boulder.GetBounds().width, 1.5f);
    EXPECT_FLOAT_EQ(boulder.GetBounds().height, 1.5f);
}

// The picture spins clockwise (its angle falls) while the boulder travels right and the other way
// while it travels left; straight up or down spins like travelling right.
TEST_F(BouncingAbilitiesTest, TheBouldersPictureSpinsByTheSignOfItsHorizontalTravelWithNoneCountingAsRight) {
    struct Case {
        Vector3 direction;
        float sign;
    } cases[] = {{{1, 0, 0}, -1}, {{-1, 0, 0}, 1}, {{0, 1, 0}, -1}, {{0, -1, 0}, -1}};
    auto& level = Data<MaceBallAbilityData>(AbilityType::MaceBall).levels[0];
    level.angularSpeed = 100;
    level.speed = 0.01f;
    auto& ability = Add<MaceBallAbilityBehavior>(AbilityType::MaceBall);
    BoulderProjectileBehavior& boulder = *ability.boulderProjectileBehavior;
    boulder.transform().SetPosition(Vector3(0, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction.x * 10 + c.direction.y);
        boulder.boulderTransform->transform().SetLocalRotation(Engine::Quaternion::Identity());
        boulder.SetDirection(c.direction);
        Steps(10, 0.01);
        EXPECT_NEAR(PictureTurn(boulder), c.sign * 10, 0.01f);
    }
}

// Each volley's shards vanish together when its lifetime ends, while later volleys fly on.
TEST_F(BouncingAbilitiesTest, IceShardsOfAVolleyVanishTogetherAtTheirLifetimeWhileLaterVolleysFly) {
    auto& level = Data<IceShardAbilityData>(AbilityType::IceShard).levels[0];
    level.abilityCooldown = 1;
    level.projectileLifetime = 2.5f;
    level.projectilesCount = 2;
    level.projectileSpeed = 1;
    player->RecalculateDurationMultiplier(1);
    audio->sounds.clear();
    auto& ability = Add<IceShardAbilityBehavior>(AbilityType::IceShard);
    ASSERT_EQ(ability.Projectiles().size(), 2u) << "the first volley leaves at once";
    const std::vector<Engine::Ref<IceShardProjectileBehavior>> first(ability.Projectiles());
    Steps(205, 0.01);
    ASSERT_EQ(ability.Projectiles().size(), 6u);
    EXPECT_EQ(audio->Count(IceShardAbilityBehavior::ICE_SHARD_LAUNCH_HASH), 3);
    Steps(50, 0.01);
    ASSERT_EQ(ability.Projectiles().size(), 4u) << "2.55 s: the first volley is gone";
    for (const auto& shard : first)
        EXPECT_FALSE(shard->gameObject().activeSelf());
    for (const auto& shard : ability.Projectiles())
        EXPECT_TRUE(shard->gameObject().activeSelf());
    EXPECT_EQ(ability.PendingVolleyTimers(), 2);
}

// An upgrade takes every shard back and volleys at once. The older volleys' timers die with it:
// the new volley reuses their shards from the pool, and a timer left running would take them away
// before their own lifetime.
TEST_F(BouncingAbilitiesTest, AfterAnUpgradeNoOlderVolleysTimerEndsTheNewShardsEarly) {
    auto& data = Data<IceShardAbilityData>(AbilityType::IceShard);
    for (auto& level : data.levels) {
        level.abilityCooldown = 1;
        level.projectileLifetime = 2.5f;
        level.projectilesCount = 2;
        level.projectileSpeed = 1;
    }
    // No volley after the upgrade's own until the check, so none takes the shards out again.
    data.levels[1].abilityCooldown = 10;
    auto& ability = Add<IceShardAbilityBehavior>(AbilityType::IceShard);
    Steps(150, 0.01);
    ASSERT_EQ(ability.Projectiles().size(), 4u);
    manager->PickAbility(data);
    ASSERT_EQ(ability.Projectiles().size(), 2u) << "only the new volley";
    EXPECT_EQ(ability.PendingVolleyTimers(), 1);
    const std::vector<Engine::Ref<IceShardProjectileBehavior>> fresh(ability.Projectiles());
    Steps(110, 0.01);
    for (const auto& shard : fresh)
        EXPECT_TRUE(shard->gameObject().activeSelf())
            << "2.6 s: when the first volley's timer would have run";
    Steps(145, 0.01);
    for (const auto& shard : fresh)
        EXPECT_FALSE(shard->gameObject().activeSelf()) << "2.55 s after the upgrade";
}

// A shard heading down bounces as soon as the lowest corner of its turned box crosses the bottom
// edge (and one heading up at the top); a box turned with negative extents would wait for its top.
TEST_F(BouncingAbilitiesTest, AShardBouncesWhenTheBoxAroundItsTurnedColliderCrossesAnEdge) {
    auto& level = Data<IceShardAbilityData>(AbilityType::IceShard).levels[0];
    level.projectilesCount = 1;
    level.projectileSpeed = 0.01f;
    level.projectileLifetime = 100;
    level.abilityCooldown = 100;
    auto& ability = Add<IceShardAbilityBehavior>(AbilityType::IceShard);
    IceShardProjectileBehavior& shard = *ability.Projectiles()[0];
    struct Case {
        float heading;
        float centerY;
    } cases[] = {{-1, CameraManager::BottomBound() + 0.2f}, {1, CameraManager::TopBound() - 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        shard.SetDirection(Vector3(0, c.heading, 0));
        shard.transform().SetPosition(Vector3(0, c.centerY, 0));
        Step(0.01);
        ASSERT_NEAR(shard.GetBounds().height, 0.5f, 1e-4f);
        EXPECT_EQ(shard.Direction().y, -c.heading) << "its 0.5 long box reached 0.05 past the edge";
        const Engine::Rect box = shard.GetBounds();
        const float edge = c.heading < 0 ? box.y - CameraManager::BottomBound()
                                         : box.y + box.height - CameraManager::TopBound();
        EXPECT_NEAR(edge, 0, 0.01f) << "stepped back onto the edge";
    }
}

// Silver stakes never end; a level of four replaces a set of three with four new ones launched
// from the hero.
TEST_F(BouncingAbilitiesTest, SilverStakesBounceForEverAndALevelReplacesTheSet) {
    auto& data = Data<SilverStakesAbilityData>(AbilityType::SilverStakes);
    data.levels[0].projectilesCount = 3;
    data.levels[1].projectilesCount = 4;
    audio->sounds.clear();
    auto& ability = Add<SilverStakesAbilityBehavior>(AbilityType::SilverStakes);
    EXPECT_EQ(audio->Count(SilverStakesAbilityBehavior::SILVER_STAKES_LAUNCH_HASH), 1);
    ASSERT_EQ(ability.Projectiles().size(), 3u);
    const std::vector<Engine::Ref<IceShardProjectileBehavior>> three(ability.Projectiles());
    Steps(2000, 0.01);
    for (const auto& stake : three) {
        EXPECT_TRUE(stake->gameObject().activeSelf());
        EXPECT_TRUE(InsideView(stake->GetBounds(), 0.1f));
    }
    manager->PickAbility(data);
    ASSERT_EQ(ability.Projectiles().size(), 4u);
    const Vector2 center = Core::PlayerBehavior::CenterPosition();
    for (const auto& stake : ability.Projectiles()) {
        EXPECT_TRUE(stake->gameObject().activeSelf());
        EXPECT_LT((Planar(stake->transform().position()) - center).Magnitude(), 1e-4f);
        EXPECT_FLOAT_EQ(stake->DamageMultiplier(), data.levels[1].damage);
    }
    // The pool may hand the old copies out again, but only as stakes of the new set.
    for (const auto& stake : three) {
        if (stake->gameObject().activeSelf()) {
            EXPECT_NE(std::find(ability.Projectiles().begin(), ability.Projectiles().end(), stake),
                      ability.Projectiles().end());
        }
    }
}

// An enemy in the guardian eye is hit on entry and then on the first frame more than the damage
// cooldown after each hit, and stays chilled (2 s) while it is hit; one outside the radius (times
// the hero's size) is never hit.
TEST_F(BouncingAbilitiesTest, TheGuardianEyeHitsOnEntryThenEveryCooldownAndChills) {
    auto& level = Data<GuardianEyeAbilityData>(AbilityType::GuardianEye).levels[0];
    level.fieldRadius = 1;
    level.damage = 0.5f;
    level.damageCooldown = 0.5f;
    struct Case {
        float sizeMultiplier, cooldownMultiplier, distance;
        std::vector<double> hits;
    } cases[] = {
        {1, 1, 0.9f, {0, 0.51, 1.02, 1.53}},
        {1, 0.5f, 0.9f, {0, 0.26, 0.52, 0.78, 1.04, 1.30, 1.56}},
        {1, 1, 1.2f, {}},
        {2, 1, 1.9f, {0, 0.51, 1.02, 1.53}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance * 10 + c.sizeMultiplier + c.cooldownMultiplier);
        player->RecalculateSizeMultiplier(c.sizeMultiplier);
        player->RecalculateCooldownMuliplier(c.cooldownMultiplier);
        auto& ability = Add<GuardianEyeAbilityBehavior>(AbilityType::GuardianEye);
        Step(0.01);
        const Vector2 center = Core::PlayerBehavior::CenterPosition();
        auto& enemy = MakeEnemy(center + Vector2(c.distance, 0), 1000, 0.05f);
        std::vector<double> hits;
        double start = -1;
        float hp = enemy.HP;
        for (int frame = 0; frame < 180; ++frame) {
            Step(0.01);
            if (enemy.HP < hp) {
                if (start < 0)
                    start = Engine::Time::timeAsDouble();
                hits.push_back(Engine::Time::timeAsDouble() - start);
                hp = enemy.HP;
                auto* status = enemy.gameObject().GetComponent<Gameplay::EnemyElementStatus>();
                ASSERT_NE(status, nullptr);
                EXPECT_TRUE(status->HasElement(ElementType::Chill));
                EXPECT_NEAR(status->GetExpiry(ElementType::Chill) - Engine::Time::time(), 2, 1e-3f);
            }
        }
        ASSERT_EQ(hits.size(), c.hits.size());
        for (size_t i = 0; i < hits.size(); ++i)
            EXPECT_NEAR(hits[i], c.hits[i], 0.011) << "hit " << i;
        EXPECT_EQ(ability.Enemies().size(), c.hits.empty() ? 0u : 1u);
        enemy.gameObject().SetActive(false);
        spawner->Forget();
        Step(0.01);
        EXPECT_TRUE(ability.Enemies().empty()) << "an enemy that leaves is forgotten";
        Remove(ability, AbilityType::GuardianEye);
    }
}

// Enemies inside the time gazer move at its factor until they leave; an upgrade changes the factor
// for those already inside. Its hits carry no element.
TEST_F(BouncingAbilitiesTest, TheTimeGazerSlowsTheEnemiesInsideUntilTheyLeaveAndAnUpgradeRetunesThem) {
    auto& data = Data<TimeGazerAbilityData>(AbilityType::TimeGazer);
    data.levels[0].fieldRadius = 1;
    data.levels[0].slowDownMultiplier = 0.5f;
    data.levels[1].fieldRadius = 1;
    data.levels[1].slowDownMultiplier = 0.25f;
    auto& ability = Add<TimeZoneAbilityBehavior>(AbilityType::TimeGazer);
    Step(0.01);
    const Vector2 center = Core::PlayerBehavior::CenterPosition();
    auto& inside = MakeEnemy(center + Vector2(0.5f, 0), 1000, 0.05f);
    auto& outside = MakeEnemy(center + Vector2(3, 0), 1000, 0.05f);
    Steps(3, 0.01);
    EXPECT_FLOAT_EQ(inside.SpeedEffects(), 0.5f);
    EXPECT_FLOAT_EQ(outside.SpeedEffects(), 1);
    EXPECT_LT(inside.HP, 1000);
    EXPECT_EQ(inside.gameObject().GetComponent<Gameplay::EnemyElementStatus>()->ActiveElements(),
              ElementType::None);
    manager->PickAbility(data);
    Step(0.01);
    EXPECT_FLOAT_EQ(inside.SpeedEffects(), 0.25f);
    inside.transform().SetPosition(Vector3(center.x + 3, center.y + 2, 0));
    Steps(3, 0.01);
    EXPECT_FLOAT_EQ(inside.SpeedEffects(), 1) << "the slow leaves with the enemy";
    EXPECT_TRUE(ability.Enemies().empty());
}

// The aura's sound plays on its first frame and then at most once every 5 game seconds.
TEST_F(BouncingAbilitiesTest, AnAurasSoundPlaysAtOnceAndThenAtMostEveryFiveSeconds) {
    for (AbilityType type : {AbilityType::GuardianEye, AbilityType::TimeGazer}) {
        SCOPED_TRACE(static_cast<int>(type));
        const int32_t sound = type == AbilityType::GuardianEye ? GuardianEyeAbilityBehavior::GUARDIAN_EYE_HASH
                                                               : TimeZoneAbilityBehavior::TIME_GAZER_HASH;
        audio->sounds.clear();
        Core::IAbilityBehavior* ability = manager->AddAbility(*database->GetAbility(type), 0);
        std::vector<double> plays;
        const double start = Engine::Time::timeAsDouble();
        for (int frame = 0; frame < 1200; ++frame) {
            const int before = audio->Count(sound);
            Step(0.01);
            if (audio->Count(sound) > before)
                plays.push_back(Engine::Time::timeAsDouble() - start);
        }
        ASSERT_EQ(plays.size(), 3u);
        EXPECT_NEAR(plays[0], 0.01, 1e-6);
        EXPECT_NEAR(plays[1], 5.02, 0.011);
        EXPECT_NEAR(plays[2], 10.03, 0.022);
        Remove(*ability, type);
    }
}

} // namespace
