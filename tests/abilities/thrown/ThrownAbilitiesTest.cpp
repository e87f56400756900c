/*
 * Checks how the boomerang, flying dagger, twin dagger and recoiler abilities time their throws,
 * fly, hit and end, by stepping game time by hand. Most tests edit a level record first and only
 * then add the ability, because the first throw leaves inside the adding call. They then advance
 * time in small steps and read positions, velocities, hit points, played sounds and the ability's
 * list of live projectiles. Where one test adds the same ability again, it first clears it, steps
 * once and removes it from the save. The closing tests cover the catalogue's evolution records and
 * the refusal of bad levels at load.
 */
#include "abilities/thrown/ThrownAbilityBehaviors.h"
#include "abilities/thrown/ThrownTemplates.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/abilities/passive/AbilityRunFixture.h"
#include "tests/support/ListedEnemiesSpawner.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace Quellhorn;
using namespace Quellhorn::Core::Abilities;
using Core::AbilityType;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Adds living targets and sound timing to the run fixture. The listing spawner is made with the
// first enemy, so a test that never calls MakeEnemy runs without it, and its pointer stays null.
class ThrownAbilitiesTest : public Testing::AbilityRunTest {
protected:
    // A living enemy of `hp` with a touch circle of radius 0.3 at `at`.
    Core::Enemy::EnemyBehavior& MakeEnemy(Vector2 at, float hp) {
        // The object is built inactive, so its layer, position and collider are already in place
        // when it is activated with its behaviour.
        Engine::GameObject& object = Engine::GameObject::Create("Enemy");
        object.SetActive(false);
        object.SetLayer(Core::Enemy::EnemyBehavior::LAYER);
        object.transform().SetPosition(Vector3(at.x, at.y, 0));
        auto& collider = object.AddComponent<Engine::CircleCollider2D>();
        collider.SetRadius(0.3f);
        collider.SetIsTrigger(true);
        auto& enemy = object.AddComponent<Core::Enemy::EnemyBehavior>();
        object.SetActive(true);
        // Written after activation, so that nothing set up during activation can replace the hit
        // points the test asked for.
        enemy.HP = hp;
        if (!spawner)
            spawner = &Testing::ListedEnemiesSpawner::Create();
        spawner->List(enemy);
        return enemy;
    }
    // Game seconds from now at which `sound` played over `frames` steps of 0.01 s, one entry per play
    // (a play inside the call that starts the ability counts as 0).
    std::vector<double> SoundTimes(int32_t sound, int frames, double start) {
        // Plays already counted when this is called become entries of 0, such as the throw made
        // inside AddAbility. The caller must therefore clear the sound list before adding the
        // ability, or older plays would be taken for throws.
        std::vector<double> times(static_cast<size_t>(audio->Count(sound)), 0.0);
        for (int frame = 0; frame < frames; ++frame) {
            // The count before the step tells which plays are new. Two plays within one step give
            // two entries with the same time.
            const int before = audio->Count(sound);
            Step(0.01);
            for (int i = before; i < audio->Count(sound); ++i)
                times.push_back(Engine::Time::timeAsDouble() - start);
        }
        return times;
    }
    static Vector2 Planar(const Vector3& v) { return {v.x, v.y}; }
    // The spawner that lists the enemies made here; made with the first of them.
    Testing::ListedEnemiesSpawner* spawner = nullptr;
};

// Runs both abilities through two timings. With a cooldown of 2 and a multiplier of 0.5 a cycle
// lasts 1 s, so bursts start at 0, 1 and 2. In the second case two gaps of 0.3 s outlast the
// cooldown of 0.4, so the next burst starts one 0.01 s frame after 0.6 s, at 0.61. The frame
// counts stop the run before another throw is due: 2.8 s is short of 3.0, and 2.4 s is short of
// 2.44.
TEST_F(ThrownAbilitiesTest, BurstsThrowOneByOneAndWaitTheRestOfTheCooldown) {
    struct Case {
        const char* name;
        int count;
        float gap, cooldown, multiplier;
        int frames;
        std::vector<double> times;
    } cases[] = {
        {"three 0.2 s apart in a cycle of 2 x 0.5",
         3,
         0.2f,
         2,
         0.5f,
         280,
         {0, 0.2, 0.4, 1.0, 1.2, 1.4, 2.0, 2.2, 2.4}},
        {"a burst longer than the cooldown: the next one a frame after its last gap",
         2,
         0.3f,
         0.4f,
         1,
         240,
         {0, 0.3, 0.61, 0.91, 1.22, 1.52, 1.83, 2.13}},
    };
    auto& boomerangs = Data<BoomerangAbilityData>(AbilityType::Boomerang).levels[0];
    auto& daggers = Data<FlyingDaggerAbilityData>(AbilityType::FlyingDagger).levels[0];
    for (const Case& c : cases) {
        // The multiplier belongs to the player and not to the level record, so it has to be set
        // again for each case, before the ability is added.
        player->RecalculateCooldownMuliplier(c.multiplier);
        boomerangs.projectileCount = daggers.projectileCount = c.count;
        boomerangs.timeBetweenProjectiles = daggers.timeBetweenProjectiles = c.gap;
        boomerangs.abilityCooldown = daggers.abilityCooldown = c.cooldown;
        for (AbilityType type : {AbilityType::Boomerang, AbilityType::FlyingDagger}) {
            SCOPED_TRACE(std::string(c.name) + (type == AbilityType::Boomerang ? ", boomerang" : ", dagger"));
            // Must come before AddAbility, since the assertion below counts the throw made inside
            // that call.
            audio->sounds.clear();
            const int32_t sound = type == AbilityType::Boomerang
                                      ? BoomerangProjectileBehavior::BOOMERANG_THROW_HASH
                                      : FlyingDaggerProjectileBehavior::FLYING_DAGGER_LAUNCH_HASH;
            const double start = Engine::Time::timeAsDouble();
            Core::IAbilityBehavior* ability = manager->AddAbility(*database->GetAbility(type), 0);
            ASSERT_EQ(audio->Count(sound), 1) << "the first throw leaves in the call that sets the level";
            const std::vector<double> times = SoundTimes(sound, c.frames, start);
            ASSERT_EQ(times.size(), c.times.size());
            // A wait can end up to a frame late and the lateness adds up from throw to throw, so
            // the allowance grows with the index: 0.011 s for the first entry, 0.099 s for the
            // ninth.
            for (size_t i = 0; i < times.size(); ++i)
                EXPECT_NEAR(times[i], c.times[i], 0.011 * static_cast<double>(i + 1)) << "throw " << i;
            // The same type is added again in the next case, so its projectiles and its save entry
            // have to go first. Otherwise the next round would not begin with a fresh ability at
            // level 0.
            ability->Clear();
            Step();
            manager->Save().RemoveAbility(type);
        }
    }
}

// Follows one flight at two projectile speeds. The number of steps is derived from the speed, so
// both rounds look at the same points of the flight: its middle, 96 percent of it, and just after
// its end.
TEST_F(ThrownAbilitiesTest, ABoomerangFliesOutAlongItsCurveAndComesBackToItsThrowPointNotTheHero) {
    auto& level = Data<BoomerangAbilityData>(AbilityType::Boomerang).levels[0];
    level.projectileCount = 1;
    level.projectileLifetime = 1;
    level.projectileTravelDistance = 2;
    // Far longer than the flight, so no second boomerang joins the list while this one is watched.
    level.abilityCooldown = 10;
    level.damage = 1.5f;
    // The offset has length 50 and direction (0.6, 0.8), so a reach of 2 should end near (1.2,
    // 1.6) from the throw point. The enemy is far out of reach and only gives the direction.
    const Vector2 enemy = Core::PlayerBehavior::CenterPosition() + Vector2(30, 40);
    MakeEnemy(enemy, 1000);
    for (float speed : {1.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        player->RecalculateProjectileSpeedMultiplier(speed);
        auto& ability = Add<BoomerangAbilityBehavior>(AbilityType::Boomerang);
        ASSERT_EQ(ability.Projectiles().size(), 1u);
        BoomerangProjectileBehavior& boomerang = *ability.Projectiles()[0];
        EXPECT_FLOAT_EQ(boomerang.DamageMultiplier(), 1.5f);
        EXPECT_FALSE(boomerang.KickBack());
        const Vector2 thrown = Planar(boomerang.transform().position());
        // The hero walks away while it flies.
        input->movement = {-1, 0};
        // Half of the 1 s lifetime in steps of 0.01 s: 50 at speed 1 and 25 at speed 2.
        const int framesPerHalf = static_cast<int>(std::lround(50 / speed));
        Steps(framesPerHalf, 0.01);
        // At the middle of the flight: the full reach, towards the enemy.
        const Vector2 out = Planar(boomerang.transform().position()) - thrown;
        const Vector2 expected = (enemy - thrown).Normalized() * 2;
        EXPECT_NEAR(out.x, expected.x, 0.02f);
        EXPECT_NEAR(out.y, expected.y, 0.02f);
        // The multiplication comes before the integer division, giving 46 steps for 50 and 23 for
        // 25. That makes 0.96 s of a 1 s flight, or 0.48 s of a 0.5 s one, so the boomerang is
        // almost home but still active.
        Steps(framesPerHalf * 23 / 25, 0.01);
        ASSERT_TRUE(boomerang.gameObject().activeSelf());
        EXPECT_LT((Planar(boomerang.transform().position()) - thrown).Magnitude(), 0.3f)
            << "back at its throw point, which the hero has left";
        EXPECT_GT((Core::PlayerBehavior::CenterPosition() - thrown).Magnitude(), 0.5f);
        // Adds 7 or 4 steps, for 1.03 s or 0.52 s in total, just past the end of the flight.
        Steps(framesPerHalf * 3 / 25 + 1, 0.01);
        EXPECT_FALSE(boomerang.gameObject().activeSelf()) << "the flight lasts lifetime / speed";
        EXPECT_TRUE(ability.Projectiles().empty());
        input->movement = {0, 0};
        ability.Clear();
        Step();
        manager->Save().RemoveAbility(AbilityType::Boomerang);
    }
}

// The first half puts two enemies on one line within the reach of 3, so the direction is the same
// whichever of them is aimed at. The second half throws 40 boomerangs with no target and checks
// that they scatter.
TEST_F(ThrownAbilitiesTest, ABoomerangPassesThroughEnemiesHittingEachAndFliesAtRandomWithoutThem) {
    auto& level = Data<BoomerangAbilityData>(AbilityType::Boomerang).levels[0];
    level.projectileCount = 1;
    level.projectileLifetime = 1;
    level.projectileTravelDistance = 3;
    level.abilityCooldown = 10;
    level.damage = 2;
    const Vector2 center = Core::PlayerBehavior::CenterPosition();
    auto& first = MakeEnemy(center + Vector2(1, 0), 100);
    auto& second = MakeEnemy(center + Vector2(2.2f, 0), 100);
    auto& ability = Add<BoomerangAbilityBehavior>(AbilityType::Boomerang);
    // 25 steps of 0.02 s are half of the 1 s lifetime, so the flight has only reached its far
    // point. Each enemy must have lost exactly one hit by then.
    Steps(25, 0.02);
    EXPECT_FLOAT_EQ(first.HP, 100 - player->Damage() * 2);
    EXPECT_FLOAT_EQ(second.HP, 100 - player->Damage() * 2);
    ability.Clear();
    // Without living targets the next throws have nothing to aim at, which is the case the second
    // half needs.
    first.gameObject().SetActive(false);
    second.gameObject().SetActive(false);
    Step();
    manager->Save().RemoveAbility(AbilityType::Boomerang);

    // With no enemy, directions spread over the whole circle.
    level.projectileCount = 40;
    // With no gap between throws, 42 steps of 1 ms leave room for 40 throws while the earliest
    // boomerang has flown only a small part of its lifetime.
    level.timeBetweenProjectiles = 0;
    // A fixed seed gives the same directions on each run, so the quadrant counts below cannot fail
    // by chance.
    Engine::Random::InitState(7);
    auto& wild = Add<BoomerangAbilityBehavior>(AbilityType::Boomerang);
    Steps(42, 0.001);
    int quadrants[4] = {};
    for (const auto& boomerang : wild.Projectiles()) {
        const Vector2 out = Planar(boomerang->transform().position()) - center;
        // A boomerang still at the throw point has no direction and would be counted in quadrant
        // 0.
        ASSERT_GT(out.Magnitude(), 1e-4f);
        // Left adds 1 and below adds 2, so an offset of (-1, 2) falls in quadrant 1 and (1, -1) in
        // quadrant 2.
        ++quadrants[(out.x >= 0 ? 0 : 1) + (out.y >= 0 ? 0 : 2)];
    }
    // An even split would put 10 in each quadrant; 4 leaves room for random unevenness and still
    // shows up a side that gets almost none.
    for (int q = 0; q < 4; ++q)
        EXPECT_GE(quadrants[q], 4) << "quadrant " << q;
}

// Picks the next level after two of three throws. The records of all levels are edited, because
// the pick moves the ability from level 0 to level 1 and both must burst alike; only the damage of
// 4 tells them apart.
TEST_F(ThrownAbilitiesTest, AnUpgradeMidBurstRemovesTheFlyingBoomerangsAndThrowsTheNewLevelAtOnce) {
    auto& data = Data<BoomerangAbilityData>(AbilityType::Boomerang);
    for (auto& level : data.levels) {
        level.projectileCount = 3;
        level.timeBetweenProjectiles = 0.1f;
        level.projectileLifetime = 2;
    }
    data.levels[1].damage = 4;
    auto& ability = Add<BoomerangAbilityBehavior>(AbilityType::Boomerang);
    // 0.12 s covers the throws at 0 and 0.1 s, while the third is not due until 0.2 s.
    Steps(6, 0.02);
    ASSERT_EQ(ability.Projectiles().size(), 2u);
    // A copy, since the ability's own list changes with the pick.
    std::vector<Engine::Ref<BoomerangProjectileBehavior>> earlier(ability.Projectiles());

    manager->PickAbility(data);
    ASSERT_EQ(ability.Projectiles().size(), 1u);
    EXPECT_FLOAT_EQ(ability.Projectiles()[0]->DamageMultiplier(), 4);
    int active = 0;
    // The new boomerang may be one of the earlier objects in use again, so that one is not counted
    // as a leftover.
    for (const auto& boomerang : earlier)
        active += boomerang->gameObject().activeSelf() && boomerang != ability.Projectiles()[0] ? 1 : 0;
    EXPECT_EQ(active, 0);
}

// Throws 20 daggers with no gap, once with no spread and once with 60 degrees. Their velocities
// are read within the first 22 ms, and then the clock runs past their lifetime.
TEST_F(ThrownAbilitiesTest, FlyingDaggersFlyUpInTheirFanPushBackAndEndWithTheirLifetime) {
    auto& level = Data<FlyingDaggerAbilityData>(AbilityType::FlyingDagger).levels[0];
    level.projectileCount = 20;
    level.timeBetweenProjectiles = 0;
    level.abilityCooldown = 10;
    level.projectileLifetime = 0.5f;
    level.throwingForce = 5;
    for (float spread : {0.0f, 60.0f}) {
        SCOPED_TRACE(spread);
        level.spread = spread;
        auto& ability = Add<FlyingDaggerAbilityBehavior>(AbilityType::FlyingDagger);
        Steps(22, 0.001);
        ASSERT_EQ(ability.Projectiles().size(), 20u);
        for (const auto& dagger : ability.Projectiles()) {
            EXPECT_TRUE(dagger->KickBack());
            const Vector2 velocity = dagger->rigidBody->velocity();
            // The angle from straight up, positive to the left: a velocity of (-1, 1) gives 45
            // degrees.
            const float degrees = std::atan2(-velocity.x, velocity.y) * Engine::Rad2Deg;
            // A spread of 60 allows 30 degrees to either side. The extra 1.5 covers what the
            // velocity may change in the few milliseconds flown.
            EXPECT_LE(std::fabs(degrees), spread / 2 + 1.5f);
            EXPECT_GT(velocity.y, 0);
        }
        // Together with the 22 ms above this makes 0.522 s, enough for a dagger thrown 20 ms after
        // the first to live out its 0.5 s.
        Steps(25, 0.02);
        EXPECT_TRUE(ability.Projectiles().empty()) << "every dagger ended after 0.5 s";
        ability.Clear();
        Step();
        manager->Save().RemoveAbility(AbilityType::FlyingDagger);
    }
}

// Dagger i leaves at i x 360 / count degrees from straight up, turning left. With three daggers
// the second is at 120 degrees, which gives (-0.866, -0.5). No time passes between the add and the
// checks, so the list holds the first volley alone, in throwing order.
TEST_F(ThrownAbilitiesTest, TwinDaggersLeaveAsAnEvenStarFromStraightUpCounterClockwise) {
    struct Case {
        int count;
        std::vector<Vector2> directions;
    } cases[] = {
        {1, {{0, 1}}},
        {3, {{0, 1}, {-0.8660254f, -0.5f}, {0.8660254f, -0.5f}}},
        {4, {{0, 1}, {-1, 0}, {0, -1}, {1, 0}}},
    };
    auto& level = Data<TwinDaggerAbilityData>(AbilityType::TwinDagger).levels[0];
    level.abilityCooldown = 1;
    level.damage = 2.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        level.projectileCount = c.count;
        audio->sounds.clear();
        auto& ability = Add<TwinDaggerAbilityBehavior>(AbilityType::TwinDagger);
        EXPECT_EQ(audio->Count(TwinDaggerAbilityBehavior::TWIN_DAGGERS_HASH), 1) << "one sound per volley";
        ASSERT_EQ(ability.Projectiles().size(), c.directions.size());
        for (size_t i = 0; i < c.directions.size(); ++i) {
            const Core::SimplePlayerProjectileBehavior& dagger = *ability.Projectiles()[i];
            EXPECT_NEAR(dagger.direction().x, c.directions[i].x, 1e-5);
            EXPECT_NEAR(dagger.direction().y, c.directions[i].y, 1e-5);
            EXPECT_TRUE(dagger.KickBack());
            EXPECT_FLOAT_EQ(dagger.DamageMultiplier(), 2.5f);
        }
        ability.Clear();
        Step();
        manager->Save().RemoveAbility(AbilityType::TwinDagger);
    }
}

// A single dagger goes straight up, where both enemies stand in line. In 0.8 s it has to reach the
// one at distance 1 and end there, leaving the one at distance 2 untouched. The long cooldown
// keeps a second dagger from hurting either.
TEST_F(ThrownAbilitiesTest, ATwinDaggerEndsAtItsFirstHit) {
    auto& level = Data<TwinDaggerAbilityData>(AbilityType::TwinDagger).levels[0];
    level.projectileCount = 1;
    level.abilityCooldown = 10;
    const Vector2 center = Core::PlayerBehavior::CenterPosition();
    auto& near = MakeEnemy(center + Vector2(0, 1), 100);
    auto& far = MakeEnemy(center + Vector2(0, 2), 100);
    auto& ability = Add<TwinDaggerAbilityBehavior>(AbilityType::TwinDagger);
    Steps(40, 0.02);
    EXPECT_LT(near.HP, 100);
    EXPECT_FLOAT_EQ(far.HP, 100);
    EXPECT_TRUE(ability.Projectiles().empty());
}

// With a reach of 2 and a lifetime of 1 s the blades move outwards at 2 units per second. At 180
// degrees per second they have also made a quarter turn by the middle of the flight.
TEST_F(ThrownAbilitiesTest, RecoilersLeaveAsAPairUpAndDownAndSpiralOutToAboutTheirReach) {
    auto& level = Data<RecoilerAbilityData>(AbilityType::Recoiler).levels[0];
    level.projectileLifetime = 1;
    level.projectileTravelDistance = 2;
    level.abilityCooldown = 10;
    level.damage = 3;
    const Vector2 center = Core::PlayerBehavior::CenterPosition();
    for (float angular : {0.0f, 180.0f}) {
        SCOPED_TRACE(angular);
        level.angularSpeed = angular;
        audio->sounds.clear();
        auto& ability = Add<RecoilerAbilityBehavior>(AbilityType::Recoiler);
        EXPECT_EQ(audio->Count(RecoilerAbilityBehavior::RECOILER_LAUNCH_HASH), 1) << "one sound per pair";
        ASSERT_EQ(ability.Projectiles().size(), 2u);
        RecoilerProjectileBehavior& up = *ability.Projectiles()[0];
        RecoilerProjectileBehavior& down = *ability.Projectiles()[1];
        EXPECT_FALSE(up.KickBack());
        EXPECT_FLOAT_EQ(up.DamageMultiplier(), 3);
        Steps(26, 0.02);
        const Vector2 a = Planar(up.transform().position()) - center;
        const Vector2 b = Planar(down.transform().position()) - center;
        if (angular == 0) {
            // Straight out at reach / duration: 2 units per second for 0.5 s.
            EXPECT_NEAR(a.x, 0, 1e-4);
            EXPECT_NEAR(a.y, 1, 0.05);
            EXPECT_NEAR(b.y, -1, 0.05);
        } else {
            // A quarter turn counter-clockwise: the upper blade is to the left.
            EXPECT_LT(a.x, -0.4f);
            EXPECT_GT(b.x, 0.4f);
        }
        // 50 steps, or 1 s in all, bring the pair to the end of its path. The straight flight must
        // come within 0.05 of the reach, while the turning one only has to get half as far.
        Steps(24, 0.02);
        const float reach = (Planar(up.transform().position()) - center).Magnitude();
        EXPECT_LE(reach, 2.05f);
        EXPECT_GE(reach, angular == 0 ? 1.95f : 1.0f);
        Steps(2, 0.02);
        EXPECT_TRUE(ability.Projectiles().empty()) << "both ended after their duration";
        EXPECT_FALSE(up.gameObject().activeSelf());
        ability.Clear();
        Step();
        manager->Save().RemoveAbility(AbilityType::Recoiler);
    }
}

// Walks the whole catalogue first, then evolves a boomerang at its last level. Levels count from
// 0, so a required level must be below the number of levels: with five levels the highest that can
// be asked for is 4.
TEST_F(ThrownAbilitiesTest, EvolutionsNameRealRecordsAndTheRecoilerReplacesTheBoomerang) {
    for (int i = 0; i < database->AbilitiesCount(); ++i) {
        const AbilityData& data = *database->GetAbility(i);
        for (const EvolutionRequirement& requirement : data.evolutionRequirements) {
            SCOPED_TRACE(static_cast<int>(data.type));
            const AbilityData* required = database->GetAbility(requirement.abilityType);
            ASSERT_NE(required, nullptr);
            EXPECT_LT(requirement.requiredAbilityLevel, required->LevelsCount());
        }
    }
    auto& boomerang = Data<BoomerangAbilityData>(AbilityType::Boomerang);
    Add<BoomerangAbilityBehavior>(AbilityType::Boomerang, boomerang.LevelsCount() - 1);
    // The boomerang is already owned, and the check keeps an owned requirement from being added a
    // second time.
    for (const EvolutionRequirement& requirement :
         Data<RecoilerAbilityData>(AbilityType::Recoiler).evolutionRequirements)
        if (!manager->IsAbilityAquired(requirement.abilityType))
            manager->AddAbility(*database->GetAbility(requirement.abilityType),
                                requirement.requiredAbilityLevel);
    Step();
    manager->PickAbility(*database->GetAbility(AbilityType::Recoiler));
    Step();
    EXPECT_TRUE(manager->IsAbilityAquired(AbilityType::Recoiler));
    EXPECT_FALSE(manager->IsAbilityAquired(AbilityType::Boomerang));
    // Losing the ability is not enough: no boomerang object may stay active in the scene either.
    for (auto* left : Engine::FindObjectsOfType<BoomerangProjectileBehavior>())
        EXPECT_FALSE(left->gameObject().activeInHierarchy());
}

// Three records each carry one zero that must be refused; the fourth sets only its kind, type and
// cooldown and must load. The surviving record moves to index 0 of the database, while the errors
// keep the positions the records have in the text. The log capture has to exist before the load to
// catch them.
TEST(ThrownRecordsTest, LevelsThatCouldNotPlayAreRefusedAtLoadWithTheirKey) {
    Engine::LogCapture log;
    AbilitiesDatabase database = AbilitiesDatabase::FromText(
        R"({"abilities": [
            {"kind": "TwinDaggerAbilityData", "levels": [{"projectileCount": 0, "abilityCooldown": 1}]},
            {"kind": "RecoilerAbilityData", "levels": [{"projectileLifetime": 0, "abilityCooldown": 1}]},
            {"kind": "BoomerangAbilityData", "levels": [{"abilityCooldown": 0}]},
            {"kind": "FlyingDaggerAbilityData", "type": 1, "levels": [{"abilityCooldown": 1}]}
        ]})",
        "thrown.json");
    ASSERT_EQ(database.AbilitiesCount(), 1);
    EXPECT_EQ(database.GetAbility(0)->type, AbilityType::FlyingDagger);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "thrown.json: abilities[0].levels[0].projectileCount"));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "thrown.json: abilities[1].levels[0].projectileLifetime"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "thrown.json: abilities[2].levels[0].abilityCooldown"));
}

} // namespace
