/*
 * Drives the orbiting stars, the sun ray and the eclipse rays frame by frame and checks where they
 * are, when they come and go, and whom they burn. A test writes its level values into the
 * ability's data, adds the ability through the fixture, advances the clock in fixed steps, then
 * reads positions, tweens, sounds and lost health. The values go in before the ability is added,
 * because stars and rays can be out as soon as that call returns. Tests that loop over cases clear
 * and remove the ability after each, so the next case adds a new one to the same fixture.
 */
#include "abilities/orbits/OrbitAbilityBehaviors.h"
#include "core/easing/IEasingCoroutine.h"
#include "tests/abilities/strikes/StrikesAndOrbitsFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace Quellhorn;
using namespace Quellhorn::Core::Abilities;
using Core::AbilityType;
using Core::ShootingStarProjectile;
using Core::SunRayProjectileBehavior;
using Engine::Vector2;

namespace {

using OrbitsAndRaysTest = Testing::StrikesAndOrbitsTest;

// Degrees of `v` counter-clockwise from straight up, in (-180, 180].
float Bearing(Vector2 v) {
    // Passing -x and y in place of y and x moves the zero from the x axis to straight up: (0, 1)
    // gives 0, (-1, 0) gives 90 and (1, 0) gives -90.
    return std::atan2(-v.x, v.y) / Engine::Deg2Rad;
}
// Brings a difference of two bearings back into -180 to 180. A turn from -170 to 170 passes
// straight down and differs by 340, which becomes the real -20.
float Wrapped(float degrees) {
    return std::remainder(degrees, 360.0f);
}

TEST_F(OrbitsAndRaysTest, StarsCircleTheHeroAtTheirRadiusAndSpeedScaledByTheHerosStats) {
    struct Case {
        const char* name;
        float speed, size;
    } cases[] = {{"default stars", 1, 1},
                 {"projectile speed 1.5: 300 degrees per second", 1.5f, 1},
                 {"size 2: twice the radius and the scale", 1, 2}};
    auto& data = Data<VoidStarAbilityData>(AbilityType::VoidStar);
    // A default-built level supplies the two stars, the radius of 2.5 and the 200 degrees per
    // second expected below, whatever the catalogue holds.
    data.levels[0] = VoidStartAbilityLevel{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->RecalculateProjectileSpeedMultiplier(c.speed);
        player->RecalculateSizeMultiplier(c.size);
        auto& stars = Add<VoidStarAbilityBehavior>(AbilityType::VoidStar);
        // These 0.6 s let the stars finish growing out of the hero; earlier the radius would still
        // be short of 2.5.
        Steps(30, 0.02);
        ASSERT_EQ(stars.Stars().size(), 2u);
        const Vector2 center = Core::PlayerBehavior::CenterPosition();
        const Vector2 a = At(*stars.Stars()[0]) - center, b = At(*stars.Stars()[1]) - center;
        EXPECT_NEAR(a.Magnitude(), 2.5f * c.size, 1e-3f);
        // Two offsets cancel only when they are equally long and point in opposite directions.
        EXPECT_NEAR((a + b).Magnitude(), 0, 1e-3f) << "opposite sides";
        EXPECT_NEAR(stars.Stars()[0]->transform().localScale().x, c.size, 1e-3f);
        const float before = Bearing(a);
        Step(0.1);
        // Bearings grow counter-clockwise, so a clockwise turn is negative: -20 degrees in 0.1 s
        // at speed 1, -30 at speed 1.5.
        EXPECT_NEAR(Wrapped(Bearing(At(*stars.Stars()[0]) - center) - before), -200 * c.speed * 0.1f, 0.05f)
            << "clockwise";
        stars.Clear();
        Step();
        manager->Save().RemoveAbility(AbilityType::VoidStar);
    }
}

// The withdrawal starts half a second before the lifetime ends, at 3 - 0.5 = 2.5 s. The wait that
// follows is the cooldown less the lifetime, but at least 0.5 s: 2.5 + (5 - 3) = 4.5 for the first
// case, and 2.5 + 0.5 = 3.0 for the second, where 3.2 - 3 would leave only 0.2.
TEST_F(OrbitsAndRaysTest,
       ShootingStarsAreOutForTheirLifetimeAndComeBackAfterTheCooldownOrHalfASecondAtLeast) {
    struct Case {
        const char* name;
        float cooldown;
        double withdraw, back;
    } cases[] = {{"cooldown 5", 5, 2.5, 4.5},
                 {"cooldown 3.2: the wait after the withdrawal is 0.5 s", 3.2f, 2.5, 3.0}};
    auto& level = Data<ShootingStarAbilityData>(AbilityType::ShootingStar).levels[0];
    level.projectileLifetime = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level.abilityCooldown = c.cooldown;
        audio->sounds.clear();
        const double start = Engine::Time::timeAsDouble();
        auto& stars = Add<ShootingStarsAbilityBehavior>(AbilityType::ShootingStar);
        ASSERT_EQ(stars.Stars().size(), 2u);
        // The withdrawal and the return each start a new radius tween.
        double withdrawn = -1, gone = -1, back = -1;
        const Core::Easing::IEasingCoroutine* tween = stars.RadiusTween().get();
        // Ends at the return, or after 5 s if there is none; the times still at -1 then fail the
        // checks below.
        for (int frame = 0; frame < 500 && back < 0; ++frame) {
            Step(0.01);
            const double t = Engine::Time::timeAsDouble() - start;
            // The first change of tween is noted as the withdrawal, the second as the return.
            if (stars.RadiusTween().get() != tween) {
                tween = stars.RadiusTween().get();
                (withdrawn < 0 ? withdrawn : back) = t;
            }
            // Stars that have just come back are small too, so a frame that already counts as the
            // return can't be taken for the vanishing.
            if (withdrawn >= 0 && gone < 0 && back < 0 &&
                stars.Stars()[0]->transform().localScale().x < 1e-3f)
                gone = t;
        }
        EXPECT_EQ(audio->Count(ShootingStarsAbilityBehavior::SHOOTING_STARS_LAUNCH_HASH), 1)
            << "at the withdrawal";
        EXPECT_NEAR(withdrawn, c.withdraw, 0.02);
        EXPECT_NEAR(gone, 3.0, 0.02) << "out for the lifetime, shrinking in the last half second";
        EXPECT_NEAR(back, c.back, 0.02);
        stars.Clear();
        Step();
        manager->Save().RemoveAbility(AbilityType::ShootingStar);
    }
}

TEST_F(OrbitsAndRaysTest, AnUpgradeReplacesTheStarsAtOnceAndTheyGrowOutOfTheHeroAgain) {
    auto& data = Data<VoidStarAbilityData>(AbilityType::VoidStar);
    // A count other than the first level's two shows that the set was really replaced.
    data.levels[1].projectilesCount = 3;
    auto& stars = Add<VoidStarAbilityBehavior>(AbilityType::VoidStar);
    EXPECT_EQ(audio->Count(VoidStarAbilityBehavior::VOID_STARS_LAUNCH_HASH), 1);
    Steps(40, 0.02);
    EXPECT_FLOAT_EQ(stars.RadiusMultiplier(), 1);
    data.Upgrade(1);
    EXPECT_EQ(stars.Stars().size(), 3u);
    // At 0.24 s the growth must be partway: a multiplier still at 1 would mean that the new stars
    // appeared at full radius. The 20 frames after that bring it to 0.64 s and full radius.
    Steps(12, 0.02);
    EXPECT_GT(stars.RadiusMultiplier(), 0.3f);
    EXPECT_LT(stars.RadiusMultiplier(), 0.9f);
    Steps(20, 0.02);
    EXPECT_FLOAT_EQ(stars.RadiusMultiplier(), 1);
    EXPECT_EQ(audio->Count(VoidStarAbilityBehavior::VOID_STARS_LAUNCH_HASH), 1)
        << "played once, at the start";
}

TEST_F(OrbitsAndRaysTest, TheRadiusTweenAndAStarsScaleTweenStopWhenTheirWorkEnds) {
    auto& level = Data<ShootingStarAbilityData>(AbilityType::ShootingStar).levels[0];
    level.projectileLifetime = 1;
    level.abilityCooldown = 4;
    auto& stars = Add<ShootingStarsAbilityBehavior>(AbilityType::ShootingStar);
    // With a lifetime of 1 the withdrawal starts at 0.5 s, so 26 frames, 0.52 s, stop just inside
    // it.
    Steps(26, 0.02);
    // Withdrawing: the shrink and the radius tween run.
    std::shared_ptr<Core::Easing::IEasingCoroutine> withdrawal = stars.RadiusTween();
    ASSERT_TRUE(withdrawal && withdrawal->IsActive());
    Engine::Ref<ShootingStarProjectile> star = stars.Stars()[0];
    // Holding shared pointers to both tweens lets the test ask whether they still run after the
    // upgrade has replaced their stars.
    std::shared_ptr<Core::Easing::IEasingCoroutine> shrink = star->ScaleTween();
    ASSERT_TRUE(shrink && shrink->IsActive());
    Data<ShootingStarAbilityData>(AbilityType::ShootingStar).Upgrade(1);
    EXPECT_FALSE(withdrawal->IsActive()) << "one radius tween at a time";
    EXPECT_FALSE(shrink->IsActive()) << "a deactivated star's shrink ends with it";
    ASSERT_EQ(static_cast<int>(stars.Stars().size()),
              Data<ShootingStarAbilityData>(AbilityType::ShootingStar).levels[1].projectilesCount)
        << "the new level's set comes out at once";
    EXPECT_TRUE(stars.Stars()[0]->gameObject().activeSelf());
    // The radius only grows from here on.
    float last = stars.RadiusMultiplier();
    // A withdrawal still running beside the new growth would pull the multiplier down in one of
    // these frames.
    for (int frame = 0; frame < 30; ++frame) {
        Step(0.02);
        EXPECT_GE(stars.RadiusMultiplier(), last);
        last = stars.RadiusMultiplier();
    }
    Data<ShootingStarAbilityData>(AbilityType::ShootingStar).Upgrade(2);
    std::shared_ptr<Core::Easing::IEasingCoroutine> growth = stars.RadiusTween();
    ASSERT_TRUE(growth && growth->IsActive());
    stars.Clear();
    EXPECT_FALSE(growth->IsActive()) << "no tween writes into the cleared ability";
    // Runs past the growth's usual end, so that a tween left running would have frames in which to
    // write.
    Steps(30, 0.02);
}

// Gives the sun ray tests one long-lived ray with round numbers. Four ticks a second make an
// interval of 0.25 s; the cooldown of 50 s and the lifetime of 20 s outlast every test here, so no
// second ray joins and the first doesn't expire.
class SunRayTest : public OrbitsAndRaysTest {
protected:
    void SetUp() override {
        OrbitsAndRaysTest::SetUp();
        auto& level = Data<SolarMagnifierAbilityData>(AbilityType::SolarMagnifier).levels[0];
        level.abilityCooldown = 50;
        level.projectileLifetime = 20;
        level.timeBetweenProjectiles = 0.1f;
        level.projectileCount = 1;
        level.damagePerSecond = 2;
        level.damageRate = 4;
        level.additionalDamagePerSecond = 1;
        level.additionalDamageRadius = 0.5f;
        level.projectileSpeed = 5;
    }
    // Uses EXPECT because the ASSERT macros return without a value, which a function returning a
    // reference can't do.
    SunRayProjectileBehavior& Ray(SolarMagnifierAbilityBehavior& ability) {
        EXPECT_EQ(ability.Projectiles().size(), 1u);
        return *ability.Projectiles().front().Get();
    }
};

TEST_F(SunRayTest, ALockedRayBurnsItsTargetOnTheFirstFrameAfterEachIntervalAndSplashesTheRest) {
    auto& target = Enemy({1, 1});
    // Out of view at first, so the ray has only one enemy to lock on to. It is moved to 0.3 from
    // the target afterwards, inside the splash radius of 0.5.
    auto& neighbour = Enemy({4.5f, 1});
    auto& ability = Add<SolarMagnifierAbilityBehavior>(AbilityType::SolarMagnifier);
    SunRayProjectileBehavior& ray = Ray(ability);
    EXPECT_EQ(ray.Target(), &target);
    EXPECT_TRUE(ray.IsTargetLocked);
    neighbour.transform().SetPosition(target.transform().position() + Engine::Vector3(0.3f, 0, 0));
    // Ticks of 0.25 s at frames of 0.1 s: on the first frame past each quarter.
    struct Tick {
        // Frames to run since the previous row, while the loss is the total so far. The rows end
        // at 0.1, 0.3, 0.4, 0.6 and 0.7 s: a burn at 0.1 makes the next due at 0.35, seen at 0.4,
        // and that one makes the third due at 0.65, seen at 0.7.
        int frames;
        float lost;
    } ticks[] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}};
    for (const Tick& tick : ticks) {
        Steps(tick.frames, 0.1);
        EXPECT_FLOAT_EQ(Lost(target), tick.lost) << "0.25 x 2 x the hero's 2 per tick";
        EXPECT_FLOAT_EQ(Lost(neighbour), tick.lost / 2) << "the splash, 0.25 x 1 x 2 per tick";
    }
    EXPECT_LE((At(ray) - At(target)).Magnitude(), SunRayProjectileBehavior::OFFSET_LENGTH + 1e-4f);
}

TEST_F(SunRayTest, ARayWhoseTargetDiesFliesToTheEnemyNearestToItAndBurnsNothingDirectlyUntilItArrives) {
    // Only the target is in view; of the others, one is nearer to the ray and one to the hero.
    auto& target = Enemy({2.5f, 0});
    // From the ray near x = 2.5 this enemy is about 2 away and the other over 6; from the hero it
    // is 4.5 against 3.8. Choosing by distance to the hero would pick the wrong one.
    auto& nearRay = Enemy({4.5f, 0});
    Enemy({-3.8f, 0});
    auto& ability = Add<SolarMagnifierAbilityBehavior>(AbilityType::SolarMagnifier);
    SunRayProjectileBehavior& ray = Ray(ability);
    ASSERT_EQ(ray.Target(), &target);
    Step(0.02);
    target.Kill();
    // No step lies between the kill and this check: the ray changes its target within the call.
    EXPECT_EQ(ray.Target(), &nearRay);
    EXPECT_FALSE(ray.IsTargetLocked);
    const float before = Lost(nearRay);
    Steps(5, 0.02);
    EXPECT_FLOAT_EQ(Lost(nearRay), before) << "moving: out of the splash's reach, and not burning";
    Steps(20, 0.02);
    EXPECT_TRUE(ray.IsTargetLocked) << "a unit at 5 units per second, eased in";
    // Another 0.3 s covers one whole interval of 0.25 s, so at least one burn must fall in it.
    Steps(15, 0.02);
    EXPECT_GT(Lost(nearRay), before);
}

TEST_F(SunRayTest, ARayWhoseTargetIsHiddenBackIntoItsPoolLeavesItAndBurnsItNoMore) {
    auto& target = Enemy({2.5f, 0});
    auto& other = Enemy({4.5f, 0});
    auto& ability = Add<SolarMagnifierAbilityBehavior>(AbilityType::SolarMagnifier);
    SunRayProjectileBehavior& ray = Ray(ability);
    ASSERT_EQ(ray.Target(), &target);
    Step(0.1);
    target.Hide();
    // Read after the hiding, so only losses from later burns could change it. The 3 s that follow
    // have room for about twelve.
    const float burned = Lost(target);
    EXPECT_EQ(ray.Target(), &other);
    Steps(60, 0.05);
    EXPECT_FLOAT_EQ(Lost(target), burned) << "the pooled enemy is no longer burned";
    EXPECT_TRUE(ray.IsTargetLocked);
    EXPECT_EQ(ray.Target(), &other);
}

TEST_F(SunRayTest, ARaySpawnedWithNoEnemyWaitsBesideTheHeroSplashingThereThenFliesToTheFirstEnemy) {
    player->transform().SetPosition({0.5f, 0.5f, 0});
    auto& ability = Add<SolarMagnifierAbilityBehavior>(AbilityType::SolarMagnifier);
    SunRayProjectileBehavior& ray = Ray(ability);
    EXPECT_EQ(ray.Target(), nullptr);
    // With no target the ray waits one unit left of the hero and one above: 0.5 - 1 and 0.5 + 1.
    EXPECT_NEAR(At(ray).x, -0.5f, 1e-4f);
    EXPECT_NEAR(At(ray).y, 1.5f, 1e-4f);
    // An enemy within the splash around the waiting ray, unseen by the waiting at first: hurt.
    Steps(3, 0.02);
    auto& first = Enemy({-0.5f, 1.7f});
    // One frame longer than the 0.25 s interval, so a splash falls due in it; the enemy is 0.2
    // from the ray, within the radius of 0.5.
    Step(0.3);
    EXPECT_GT(Lost(first), 0);
    EXPECT_EQ(ray.Target(), &first);
    Steps(20, 0.02);
    EXPECT_TRUE(ray.IsTargetLocked);
}

// The radius shrinks evenly over the lifetime while the bearing turns at the angular speed.
// Halfway through a lifetime of 1 s the first ray, which began straight up, is at radius 1 and
// bearing 90 x 0.5 = 45, or still at 0 without turning.
TEST_F(OrbitsAndRaysTest, EclipseRaysStartEvenlyOnTheirCircleAndSpiralInToTheLaunchPoint) {
    auto& level = Data<LunarProjectorAbilityData>(AbilityType::LunarProjector).levels[0];
    level.projectileCount = 4;
    level.projectileLifetime = 1;
    level.abilityCooldown = 50;
    level.initialRadius = 2;
    struct Case {
        const char* name;
        float angularSpeed;
    } cases[] = {{"turning 90 degrees per second", 90}, {"angular speed 0: straight in", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level.angularSpeed = c.angularSpeed;
        player->transform().SetPosition({1, 2, 0});
        const Vector2 launch(1, 2);
        auto& ability = Add<LunarProjectorAbilityBehavior>(AbilityType::LunarProjector);
        ASSERT_EQ(ability.Projectiles().size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            const Vector2 offset = At(*ability.Projectiles()[i]) - launch;
            EXPECT_NEAR(offset.Magnitude(), 2, 0.05f);
            // Ray i starts at 90 x i degrees. Wrapping matters from the third ray on, since
            // Bearing reports 270 as -90.
            EXPECT_NEAR(Wrapped(Bearing(offset) - 90.0f * static_cast<float>(i)), 0, 3) << "ray " << i;
        }
        // The hero walks off; the spiral keeps its centre.
        player->transform().SetPosition({5, 5, 0});
        auto* first = ability.Projectiles()[0].Get();
        Steps(25, 0.02);
        const Vector2 half = At(*first) - launch;
        EXPECT_NEAR(half.Magnitude(), 1, 0.06f) << "halfway in at half time";
        EXPECT_NEAR(Wrapped(Bearing(half)), c.angularSpeed * 0.5f, 2);
        // Brings the total to 1.04 s, just past the lifetime. The ray is switched off and dropped
        // from the ability's list, yet can still be asked for its state.
        Steps(27, 0.02);
        EXPECT_FALSE(first->gameObject().activeSelf());
        EXPECT_TRUE(ability.Projectiles().empty()) << "each finished ray is forgotten";
        ability.Clear();
        Step();
        manager->Save().RemoveAbility(AbilityType::LunarProjector);
    }
}

} // namespace
