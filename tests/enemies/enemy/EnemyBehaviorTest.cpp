#include "enemies/enemy/EnemyBehavior.h"

#include "engine/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "run/projectiles/ProjectileBehavior.h"
#include "run/stage/StageData.h"
#include "tests/enemies/enemy/EnemyTestFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;
using Core::Effect;
using Core::EffectType;
using Core::Enemy::EnemyBehavior;
using Core::Enemy::WaveOverride;

// Hits taken within one frame add up until a whole point is reached; the number shows the sum
// rounded half to even, and then starts again from 0.
TEST_F(EnemyTest, HitsAddUpToANumberRoundedHalfToEven) {
    struct Case {
        std::vector<float> hits;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {{0.4f, 0.4f}, {}}, {{0.4f, 0.4f, 0.4f}, {"1"}}, {{2.5f}, {"2"}},
        {{3.5f}, {"4"}},    {{0.5f, 0.5f}, {"1"}},       {{1.49f}, {"1"}},
    };
    for (const Case& c : cases) {
        EnemyBehavior& enemy = MakeEnemy({3, 0}, 100);
        const int before = numbers->ActiveCount();
        for (float hit : c.hits)
            enemy.TakeDamage(hit);
        std::vector<std::string> shown = Texts();
        shown.erase(shown.begin(), shown.begin() + before);
        EXPECT_EQ(shown, c.texts) << "first hit " << c.hits.front();
        Step(0.3);
    }
}

// One enemy shows at most one number per 0.2 s of real time: what it takes meanwhile waits for
// the next number, even while the game is paused.
TEST_F(EnemyTest, AnEnemyShowsAtMostOneNumberPerIntervalOfRealTime) {
    EnemyBehavior& enemy = MakeEnemy({3, 0}, 100);
    EnemyBehavior& other = MakeEnemy({-3, 0}, 100);
    enemy.TakeDamage(5);
    other.TakeDamage(7);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"5", "7"}));
    Step(0.1);
    enemy.TakeDamage(3);
    EXPECT_EQ(numbers->ActiveCount(), 2);
    Time::SetTimeScale(0);
    Step(0.15);
    enemy.TakeDamage(1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"5", "7", "4"}));
    Time::SetTimeScale(1);
}

// What an enemy took but did not show yet ends with its life: a pooled enemy's next life starts
// its numbers from nothing.
TEST_F(EnemyTest, APooledEnemysNextLifeShowsNothingOfItsLastOnesDamage) {
    EnemyBehavior& enemy = MakeEnemy({3, 0}, 10);
    enemy.TakeDamage(4);
    Step(0.05);
    enemy.TakeDamage(6);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"4"})) << "the killing 6 waits for the interval";
    Steps(20, 0.05);
    ASSERT_FALSE(enemy.gameObject().activeSelf());

    enemy.gameObject().SetActive(true);
    enemy.Play();
    Step(0.3);
    enemy.TakeDamage(1);
    ASSERT_FALSE(Texts().empty());
    EXPECT_EQ(Texts().back(), "1");
}

// "Hit" plays once per frame across all enemies, and once per 0.2 s of real time per enemy.
TEST_F(EnemyTest, TheHitSoundIsHeldBackPerFrameAndPerEnemy) {
    EnemyBehavior& first = MakeEnemy({3, 0}, 100);
    EnemyBehavior& second = MakeEnemy({-3, 0}, 100);
    Step(0.02);
    first.TakeDamage(1);
    second.TakeDamage(1);
    EXPECT_EQ(audio->Count(EnemyBehavior::HIT_HASH), 1);
    Step(0.1);
    first.TakeDamage(1);
    EXPECT_EQ(audio->Count(EnemyBehavior::HIT_HASH), 1);
    second.TakeDamage(1);
    EXPECT_EQ(audio->Count(EnemyBehavior::HIT_HASH), 2);
    Step(0.15);
    first.TakeDamage(1);
    EXPECT_EQ(audio->Count(EnemyBehavior::HIT_HASH), 3);
}

// A killing hit raises the events once, flashes white before darkening, dissolves and gives the
// object back to its pool with its material whole again; later hits change nothing.
TEST_F(EnemyTest, AKillingHitDiesOnceWithAFlashAndDissolves) {
    EnemyBehavior& enemy = MakeEnemy({3, 0}, 10);
    int died = 0;
    std::vector<float> healths;
    enemy.onEnemyDied.Add([&](EnemyBehavior& dying) {
        ++died;
        EXPECT_TRUE(dying.gameObject().activeSelf());
        EXPECT_LE(dying.HP, 0);
    });
    enemy.onHealthChanged.Add([&](float hp, float maxHP) {
        healths.push_back(hp);
        EXPECT_FLOAT_EQ(maxHP, 10);
    });
    enemy.TakeDamage(4);
    enemy.TakeDamage(7);
    enemy.TakeDamage(7);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(healths, (std::vector<float>{6, -1}));
    EXPECT_FALSE(enemy.enemyCollider->enabled());

    SpriteRenderer& sprite = *enemy.spriteRenderer;
    Step(0.03);
    EXPECT_GT(sprite.overlay().r, 0.1f) << "the death starts with the white flash";
    Step(0.25);
    EXPECT_GT(sprite.dissolve(), 0);
    EXPECT_LT(sprite.dissolve(), 1);
    Steps(15, 0.02);
    EXPECT_FALSE(enemy.gameObject().activeSelf());
    EXPECT_EQ(sprite.overlay(), Color::Clear());
    EXPECT_EQ(sprite.dissolve(), 0);
    EXPECT_EQ(died, 1);
}

// Kill dissolves without the flash: the overlay only darkens.
TEST_F(EnemyTest, KillDiesAtZeroHealthWithoutAFlash) {
    EnemyBehavior& enemy = MakeEnemy({3, 0}, 10);
    float healthAtDeath = -1;
    enemy.onEnemyDied.Add([&](EnemyBehavior& dying) { healthAtDeath = dying.HP; });
    int died = 0;
    enemy.onEnemyDied.Add([&](EnemyBehavior&) { ++died; });
    enemy.Kill();
    enemy.Kill();
    EXPECT_EQ(healthAtDeath, 0);
    EXPECT_EQ(died, 1) << "a second Kill of a dying enemy raises nothing";
    for (int frame = 0; frame < 10; ++frame) {
        Step(0.02);
        EXPECT_EQ(enemy.spriteRenderer->overlay().r, 0) << "frame " << frame;
    }
    Steps(30, 0.02);
    EXPECT_FALSE(enemy.gameObject().activeSelf());
}

// A dying enemy stands where it died; played again from its pool, it walks again.
TEST_F(EnemyTest, ADyingEnemyStandsAndItsNextLifeWalksAgain) {
    EnemyBehavior& enemy = MakeEnemy({3, 0}, 10, 2);
    Step(0.1);
    const float walked = enemy.transform().position().x;
    EXPECT_LT(walked, 3);
    enemy.Kill();
    Steps(5, 0.02);
    EXPECT_EQ(enemy.transform().position().x, walked);
    Steps(40, 0.02);
    ASSERT_FALSE(enemy.gameObject().activeSelf());

    enemy.gameObject().SetActive(true);
    enemy.Play();
    Step(0.1);
    EXPECT_LT(enemy.transform().position().x, walked);
}

// A hit that does not kill flashes the overlay and back, and punches the scale keeping the
// facing; a second hit during either restarts neither.
TEST_F(EnemyTest, AHitFlashesAndPunchesTheScaleKeepingTheFacing) {
    EnemyBehavior& enemy = MakeEnemy({3, 0}, 100);
    enemy.transform().SetLocalScale({-1, 1, 1});
    enemy.TakeDamage(1);
    Steps(4, 0.02);
    enemy.TakeDamage(1);
    EXPECT_NEAR(enemy.transform().localScale().x, -0.8f, 0.02f);
    EXPECT_NEAR(enemy.transform().localScale().y, 1.2f, 0.02f);
    EXPECT_GT(enemy.spriteRenderer->overlay().a, 0);
    Steps(6, 0.02);
    EXPECT_EQ(enemy.transform().localScale(), Vector3(-1, 1, 1));
    EXPECT_EQ(enemy.spriteRenderer->overlay(), Color::Clear());
}

TEST_F(EnemyTest, AnInvulnerableEnemyTakesNothingAndSaysNothing) {
    EnemyBehavior& enemy = MakeEnemy({3, 0}, 10);
    enemy.IsInvulnerable = true;
    int events = 0;
    enemy.onHealthChanged.Add([&](float, float) { ++events; });
    enemy.onEnemyDied.Add([&](EnemyBehavior&) { ++events; });
    enemy.TakeDamage(50);
    EXPECT_FLOAT_EQ(enemy.HP, 10);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(numbers->ActiveCount(), 0);
    EXPECT_EQ(audio->Count(EnemyBehavior::HIT_HASH), 0);
}

// The stage scales health and damage; a wave's health override is taken as it is, its damage
// override is still scaled; a death forgets the override, so the next life is the kind's own.
TEST_F(EnemyTest, WaveOverridesReplaceHealthOutrightAndDamageBeforeScaling) {
    Core::StageData stage;
    stage.enemyHP = 3;
    stage.enemyDamage = 1.5f;
    Core::StageController::SetStage(&stage);

    EnemyBehavior& plain = MakeEnemy({3, 0}, 10);
    EXPECT_FLOAT_EQ(plain.MaxHP, 30);
    EXPECT_FLOAT_EQ(plain.GetDamage(), 1.5f);

    auto wave = std::make_shared<WaveOverride>();
    wave->useHPOverride = true;
    wave->hpOverride = 50;
    wave->useDamageOverride = true;
    wave->damageOverride = 2;
    wave->useSpeedOverride = true;
    wave->speedOverride = 4;
    plain.SetWaveOverride(wave);
    plain.Play();
    EXPECT_FLOAT_EQ(plain.MaxHP, 50);
    EXPECT_FLOAT_EQ(plain.HP, 50);
    EXPECT_FLOAT_EQ(plain.Speed, 4);
    EXPECT_FLOAT_EQ(plain.GetDamage(), 3);

    plain.Kill();
    EXPECT_EQ(plain.WaveOverride, nullptr);
    Steps(40, 0.02);
    plain.gameObject().SetActive(true);
    plain.Play();
    EXPECT_FLOAT_EQ(plain.MaxHP, 30);
}

// Effects are kept by identity: the same object twice counts once, an equal second object
// counts too. They multiply speed and damage and end with a death.
TEST_F(EnemyTest, EffectsMultiplySpeedAndDamageUntilTheEnemyDies) {
    EnemyBehavior& enemy = MakeEnemy({3, 0}, 10, 1);
    auto slow = std::make_shared<Effect>(EffectType::Speed, 0.5f);
    auto alsoSlow = std::make_shared<Effect>(EffectType::Speed, 0.5f);
    auto harder = std::make_shared<Effect>(EffectType::Damage, 2);
    enemy.AddEffect(slow);
    enemy.AddEffects({slow, alsoSlow, harder});
    EXPECT_EQ(enemy.AppliedEffects(EffectType::Speed).size(), 2u);
    EXPECT_FLOAT_EQ(enemy.GetDamage(), 2);

    Step(0.2);
    EXPECT_NEAR(enemy.transform().position().x, 3 - 0.2f * 0.25f, 1e-4f);

    enemy.RemoveEffect(harder);
    enemy.RemoveEffect(harder);
    EXPECT_FLOAT_EQ(enemy.GetDamage(), 1);
    enemy.Kill();
    EXPECT_TRUE(enemy.AppliedEffects(EffectType::Speed).empty());
}

// A rusher runs its line while seen; once unseen after 2 s it is hidden, not killed, and taken
// again from its pool it chases like any other enemy.
TEST_F(EnemyTest, AnUnseenRusherIsHiddenAndForgetsItsLine) {
    EnemyBehavior& rusher = MakeEnemy({-4, 3}, 10, 1);
    rusher.SetRushDirection({1, 0});
    rusher.SpawnTime = Time::time();
    int died = 0, hidden = 0;
    rusher.onEnemyDied.Add([&](EnemyBehavior&) { ++died; });
    rusher.onEnemyHidden.Add([&](EnemyBehavior&) { ++hidden; });
    Steps(11, 0.2);
    EXPECT_TRUE(rusher.gameObject().activeSelf()) << "still on screen after 2 s";
    EXPECT_TRUE(rusher.IsRushing);
    EXPECT_NEAR(rusher.transform().position().y, 3, 1e-4f);
    Steps(40, 0.2);
    EXPECT_FALSE(rusher.gameObject().activeSelf());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(died, 0);

    rusher.gameObject().SetActive(true);
    EXPECT_FALSE(rusher.IsRushing);
}

// The facing flips with the horizontal motion, but no more than once per 0.1 s of real time.
TEST_F(EnemyTest, TheFacingTurnsAtMostOncePerTenthOfASecond) {
    EnemyBehavior& enemy = MakeEnemy({3, 0}, 10, 1);
    Step(0.02);
    EXPECT_LT(enemy.transform().localScale().x, 0) << "walking left toward the hero";
    enemy.IsMovingToCustomPoint = true;
    for (int frame = 0; frame < 3; ++frame) {
        enemy.CustomPoint = frame % 2 == 0 ? Vector2{10, 0} : Vector2{-10, 0};
        Step(0.02);
        EXPECT_LT(enemy.transform().localScale().x, 0) << "frame " << frame;
    }
    enemy.CustomPoint = {10, 0};
    Step(0.1);
    EXPECT_GT(enemy.transform().localScale().x, 0);
}

// A player projectile hurts by the hero's damage times its share, pushes the enemy away from the
// hero and attaches its effects; anything else touching it does nothing.
TEST_F(EnemyTest, AProjectileHurtsPushesBackAndAttachesItsEffects) {
    EnemyBehavior& enemy = MakeEnemy({1, 0}, 100);
    GameObject& shot = GameObject::Create("Shot");
    shot.transform().SetPosition({1, 0.1f});
    shot.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    auto& shotCollider = shot.AddComponent<CircleCollider2D>();
    shotCollider.SetIsTrigger(true);
    shotCollider.SetRadius(0.1f);
    auto& projectile = shot.AddComponent<Core::ProjectileBehavior>();
    projectile.SetDamageMultiplier(3);
    projectile.SetKickBack(true);
    auto slow = std::make_shared<Effect>(EffectType::Speed, 0.5f);
    projectile.Effects().push_back(slow);
    GameObject& rock = GameObject::Create("Rock");
    rock.transform().SetPosition({1, -0.1f});
    auto& rockCollider = rock.AddComponent<CircleCollider2D>();
    rockCollider.SetIsTrigger(true);
    rockCollider.SetRadius(0.1f);

    Step(0.02);
    EXPECT_FLOAT_EQ(enemy.HP, 100 - 2 * 3);
    ASSERT_EQ(enemy.AppliedEffects(EffectType::Speed).size(), 1u);
    EXPECT_EQ(enemy.AppliedEffects(EffectType::Speed)[0], slow);
    EXPECT_FALSE(enemy.rb->simulated());
    Steps(10, 0.02);
    EXPECT_GT(enemy.transform().position().x, 1.5f);
    EXPECT_TRUE(enemy.rb->simulated());
}

} // namespace
} // namespace Quellhorn::Testing
