#include "enemies/enemy/RangedEnemyBehavior.h"
#include "enemies/projectiles/SimpleEnemyProjectileBehavior.h"
#include "engine/Engine.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/AnimatorController.h"
#include "tests/enemies/enemy/EnemyTestFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;
using Core::Enemy::AttackType;
using Core::Enemy::RangedAttackData;
using Core::Enemy::RangedEnemyBehavior;
using Core::Enemy::SimpleEnemyProjectileBehavior;

constexpr const char* SHOT = "Enemy Projectile Seed";

// The hero at the origin and ranged enemies built like the catalogue's, standing still, that
// shoot the shipped seed (held still too) once a second.
class RangedEnemyTest : public EnemyTest {
protected:
    static RangedAttackData Attack(int count, AttackType type = AttackType::AtPlayer) {
        RangedAttackData attack;
        attack.attackType = type;
        attack.minProjectilesPerAttack = count;
        attack.maxProjectilesPerAttack = count;
        attack.projectile = SHOT;
        attack.rangedAttackCooldown = 1;
        attack.projectileDamage = 6;
        // Shots that stay where they are launched are counted without reaching the hero.
        attack.overrideProjectileSpeed = true;
        attack.projectileSpeed = 0;
        return attack;
    }

    RangedEnemyBehavior& MakeRanged(Vector2 at, const RangedAttackData& attack) {
        data.templateName = "Test Ranged Enemy";
        data.build.sprite = "plant";
        data.build.speed = 0;
        data.build.ranged = true;
        data.build.rangedAttack = attack;
        GameObject& root = GameObject::Create("Ranged Enemy");
        root.SetActive(false);
        Core::Enemy::BuildEnemy(data, dissolve, root);
        root.transform().SetPosition(at);
        root.SetActive(true);
        auto* enemy = root.GetComponent<RangedEnemyBehavior>();
        EXPECT_NE(enemy, nullptr);
        enemy->SetData(&data);
        enemy->Play();
        return *enemy;
    }

    // The shots in flight, in pool order.
    static std::vector<SimpleEnemyProjectileBehavior*> Flying() {
        std::vector<SimpleEnemyProjectileBehavior*> flying;
        auto found = RangedEnemyBehavior::ProjectilePools().find(SHOT);
        if (found == RangedEnemyBehavior::ProjectilePools().end())
            return flying;
        for (const Ref<SimpleEnemyProjectileBehavior>& shot : found->second->Entities())
            if (shot && shot->gameObject().activeSelf())
                flying.push_back(shot.Get());
        return flying;
    }

    // Degrees counter-clockwise from `from` to `to`, in [0, 360).
    static float AngleBetween(Vector2 from, Vector2 to) {
        float degrees =
            (std::atan2(to.y, to.x) - std::atan2(from.y, from.x)) * 180 / std::numbers::pi_v<float>;
        while (degrees < -0.01f)
            degrees += 360;
        return degrees;
    }
};

// A ring of n shots leaves 360 / n degrees apart, the first straight at the hero.
TEST_F(RangedEnemyTest, ARingIsSpacedEvenlyFromTheDirectionToTheHero) {
    for (int count : {4, 3, 8}) {
        RangedEnemyBehavior& enemy = MakeRanged({3, 1}, Attack(count, AttackType::Circular));
        const Vector2 aim = (Core::PlayerBehavior::CenterPosition() - enemy.Center()).Normalized();
        enemy.Attack();
        const std::vector<SimpleEnemyProjectileBehavior*> shots = Flying();
        ASSERT_EQ(shots.size(), static_cast<size_t>(count)) << count;
        for (int i = 0; i < count; ++i) {
            EXPECT_NEAR(AngleBetween(aim, shots[static_cast<size_t>(i)]->Direction()), 360.0f / count * i,
                        1e-3f)
                << count << " shots, shot " << i;
            EXPECT_NEAR(shots[static_cast<size_t>(i)]->Direction().Magnitude(), 1, 1e-5f);
        }
        for (SimpleEnemyProjectileBehavior* shot : shots)
            shot->Disable();
        Destroy(enemy.gameObject());
        Step(0.02);
    }
}

// Without a pause between shots the whole volley leaves in one frame; with one, a shot per
// pause. Every shot carries the enemy's unscaled damage and its overrides for one flight only.
TEST_F(RangedEnemyTest, AVolleyLeavesAtOnceOrOneShotPerPause) {
    RangedAttackData attack = Attack(3);
    attack.projectileSpeed = 0.5f;
    attack.rangedAttackCooldown = 100;
    RangedEnemyBehavior& burst = MakeRanged({2, 0}, attack);
    burst.Attack();
    const std::vector<SimpleEnemyProjectileBehavior*> shots = Flying();
    ASSERT_EQ(shots.size(), 3u);
    const Vector2 aim = (Core::PlayerBehavior::CenterPosition() - burst.Center()).Normalized();
    for (SimpleEnemyProjectileBehavior* shot : shots) {
        EXPECT_NEAR(AngleBetween(aim, shot->Direction()), 0, 1e-3f);
        EXPECT_FLOAT_EQ(shot->Damage, 6);
        EXPECT_FLOAT_EQ(shot->Speed, 0.5f);
    }
    shots[0]->Disable();
    EXPECT_FLOAT_EQ(shots[0]->Speed, 3);
    for (SimpleEnemyProjectileBehavior* shot : Flying())
        shot->Disable();

    attack.timeBetweenProjectiles = 0.5f;
    RangedEnemyBehavior& paced = MakeRanged({-2, 0}, attack);
    paced.Attack();
    EXPECT_EQ(Flying().size(), 1u);
    Steps(2, 0.2);
    EXPECT_EQ(Flying().size(), 1u);
    Step(0.2);
    EXPECT_EQ(Flying().size(), 2u);
    Steps(3, 0.2);
    EXPECT_EQ(Flying().size(), 3u);
}

// A new enemy waits one cooldown; in range it then shoots once per cooldown; out of range it
// never shoots, and once it comes in range it shoots at once when its cooldown has passed.
TEST_F(RangedEnemyTest, ShootsOncePerCooldownOnlyWithinRange) {
    RangedEnemyBehavior& near = MakeRanged({0, -3}, Attack(1));
    Steps(4, 0.2);
    EXPECT_EQ(Flying().size(), 0u);
    Step(0.2);
    Step(0.02);
    ASSERT_EQ(Flying().size(), 1u);
    EXPECT_NEAR(near.LastTimeAttacked(), Time::time() - 0.02f, 0.03f);
    Steps(4, 0.2);
    EXPECT_EQ(Flying().size(), 1u);
    Steps(2, 0.2);
    EXPECT_EQ(Flying().size(), 2u);
    for (SimpleEnemyProjectileBehavior* shot : Flying())
        shot->Disable();
    near.Hide();

    RangedEnemyBehavior& far = MakeRanged({0, 7}, Attack(1));
    Steps(20, 0.2);
    EXPECT_EQ(Flying().size(), 0u);
    far.transform().SetPosition(Vector3(0, 4, 0));
    Step(0.02);
    EXPECT_EQ(Flying().size(), 1u);
}

// With the attack animation the trigger only starts the animation (and its change of speed);
// the animation's event fires the volley and its end restores the speed. An enemy that died
// in between fires nothing.
TEST_F(RangedEnemyTest, TheAnimationEventFiresTheVolleyUnlessTheEnemyDied) {
    RangedAttackData attack = Attack(2);
    attack.useAttackAnimation = true;
    attack.changeSpeedDuringAttackAnimation = true;
    attack.speedDuringAttackAnimation = 0.25f;
    RangedEnemyBehavior& enemy = MakeRanged({2, 0}, attack);
    Steps(6, 0.2);
    EXPECT_EQ(Flying().size(), 0u);
    EXPECT_FLOAT_EQ(enemy.Speed, 0.25f);

    Core::Enemy::RangedEnemyEventsHandler& handler =
        enemy.gameObject().AddComponent<Core::Enemy::RangedEnemyEventsHandler>();
    handler.OnAnimationEvent(AnimationEvent{0, "RangedAttackEvent", 0, 0, {}});
    EXPECT_EQ(Flying().size(), 2u);
    handler.OnAnimationEvent(AnimationEvent{0, "RangedAttackEndedEvent", 0, 0, {}});
    EXPECT_FLOAT_EQ(enemy.Speed, 0);
    for (SimpleEnemyProjectileBehavior* shot : Flying())
        shot->Disable();

    enemy.Kill();
    handler.OnAnimationEvent(AnimationEvent{0, "RangedAttackEvent", 0, 0, {}});
    EXPECT_EQ(Flying().size(), 0u);
}

// A volley spread over time stops when its shooter dies.
TEST_F(RangedEnemyTest, ADyingEnemyStopsItsVolley) {
    RangedAttackData attack = Attack(4);
    attack.timeBetweenProjectiles = 0.3f;
    attack.rangedAttackCooldown = 100;
    RangedEnemyBehavior& enemy = MakeRanged({2, 0}, attack);
    enemy.Attack();
    Step(0.35);
    EXPECT_EQ(Flying().size(), 2u);
    enemy.Kill();
    Steps(5, 0.3);
    EXPECT_EQ(Flying().size(), 2u);
}

// Every ranged enemy of a shot template shares one pool, made for twice the largest volley;
// the first of them destroyed takes it down.
TEST_F(RangedEnemyTest, EnemiesShareOnePoolPerShotTemplate) {
    RangedEnemyBehavior& first = MakeRanged({2, 0}, Attack(3));
    MakeRanged({-2, 0}, Attack(5));
    auto& pools = RangedEnemyBehavior::ProjectilePools();
    ASSERT_EQ(pools.size(), 1u);
    EXPECT_EQ(pools.at(SHOT)->Entities().size(), 6u);
    Destroy(first.gameObject());
    Step(0.02);
    EXPECT_TRUE(pools.empty());
}

// The catalogue's shooters are built as ranged enemies of their shots; a broken shooting
// record is mended with an error naming the entry, and one without a shot does not shoot.
TEST_F(RangedEnemyTest, TheCatalogueBuildsShootersAndMendsBrokenRecords) {
    for (const char* name : {"Enemy Plant", "Enemy Eye"}) {
        GameObject* made = Instantiate(Template::Named(name));
        ASSERT_NE(made, nullptr) << name;
        EXPECT_NE(made->GetComponent<RangedEnemyBehavior>(), nullptr) << name;
    }

    RangedAttackData broken;
    broken.attackType = static_cast<AttackType>(7);
    broken.minProjectilesPerAttack = 0;
    broken.maxProjectilesPerAttack = -2;
    broken.rangedAttackCooldown = 0;
    broken.timeBetweenProjectiles = -1;
    broken.projectile = SHOT;
    log.Clear();
    EXPECT_TRUE(broken.Validate("enemies.json: enemies[3]"));
    EXPECT_EQ(broken.attackType, AttackType::AtPlayer);
    EXPECT_EQ(broken.minProjectilesPerAttack, 1);
    EXPECT_EQ(broken.maxProjectilesPerAttack, 1);
    EXPECT_FLOAT_EQ(broken.rangedAttackCooldown, 3);
    EXPECT_FLOAT_EQ(broken.timeBetweenProjectiles, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "enemies.json: enemies[3]: rangedAttackCooldown"));

    RangedAttackData shotless;
    EXPECT_FALSE(shotless.Validate("enemies.json: enemies[4]"));
}

} // namespace
} // namespace Quellhorn::Testing
