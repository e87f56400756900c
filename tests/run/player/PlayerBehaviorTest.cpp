#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/projectiles/SimpleEnemyProjectileBehavior.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "run/characters/CharactersSave.h"
#include "run/player/HealthbarBehavior.h"
#include "run/player/ICharacterBehavior.h"
#include "run/projectiles/IPlayerProjectileStats.h"
#include "tests/run/player/PlayerTestFixture.h"
#include "tests/support/SavedServiceTest.h"

#include <functional>
#include <gtest/gtest.h>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;
using Core::PlayerBehavior;
using Core::Enemy::EnemyBehavior;

// An enemy of `damage` standing at `at`, on the enemies' layer.
EnemyBehavior& MakeEnemy(Vector2 at, float damage) {
    GameObject& object = GameObject::Create("Enemy");
    object.SetLayer(EnemyBehavior::LAYER);
    object.transform().SetPosition(at);
    object.AddComponent<CircleCollider2D>().SetRadius(0.2f);
    auto& enemy = object.AddComponent<EnemyBehavior>();
    enemy.SetDamage(damage);
    return enemy;
}

// A hero on a field whose wall stands at x = 0: no point right of it may be stood on.
class WalledPlayer : public PlayerBehavior {
protected:
    bool IsPositionAllowed(Vector2 candidate) const override { return candidate.x <= 0; }
};

TEST_F(PlayerTest, AFreshHeroHasTheDesignStatsAndIsTheCurrentHero) {
    MakePlayer();
    EXPECT_FLOAT_EQ(player->Speed(), 2);
    EXPECT_FLOAT_EQ(player->MagnetRadiusSqr(), 0.5625f);
    for (float multiplier :
         {player->XPMultiplier(), player->CooldownMultiplier(), player->ProjectileSpeedMultiplier(),
          player->SizeMultiplier(), player->DurationMultiplier(), player->GoldMultiplier()})
        EXPECT_FLOAT_EQ(multiplier, 1);
    EXPECT_FLOAT_EQ(player->DamageReductionMultiplier(), 1);
    EXPECT_FLOAT_EQ(player->Damage(), 2);
    EXPECT_EQ(player->LookDirection(), Vector2(1, 0));
    EXPECT_TRUE(player->IsMovingAlowed());
    EXPECT_EQ(PlayerBehavior::Player(), player);
    EXPECT_EQ(Core::IPlayerProjectileStats::Current(), player);
    ASSERT_NE(player->Character(), nullptr);
    EXPECT_EQ(player->Character()->Transform().parent(), &player->transform());

    ASSERT_TRUE(player->healthbar);
    EXPECT_FLOAT_EQ(player->HP(), 100);
    EXPECT_FLOAT_EQ(player->healthbar->MaxHP(), 100);
    // A full bar hides at once.
    EXPECT_FALSE(player->healthbar->IsShown());
    EXPECT_FLOAT_EQ(player->healthbar->fillImage->color().a, 0);

    // The build uses the shipped art; the revive sprites wait for a defeat.
    EXPECT_EQ(player->healthbar->fillImage->sprite()->name(), "healthbar_fill");
    EXPECT_EQ(player->healthbar->backgroundImage->sprite()->name(), "healthbar_background");
    EXPECT_EQ(player->reviveBackgroundSpriteRenderer->sprite()->name(), "revive_background");
    EXPECT_FALSE(player->reviveBackgroundSpriteRenderer->gameObject().activeSelf());
    EXPECT_FALSE(player->reviveBottomSpriteRenderer->gameObject().activeSelf());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    EXPECT_TRUE(player->IsInsideMagnetRadius({0.75f, 0, 0}));
    EXPECT_FALSE(player->IsInsideMagnetRadius({0.5f, 0.5f, 0.3f}));
}

// Design values outside their limits are held to them where they are used, so none divides by 0.
TEST_F(PlayerTest, DesignValuesAreHeldToTheirLimits) {
    MakePlayer();
    struct Case {
        const char* name;
        std::function<void(PlayerBehavior&)> apply;
        std::function<float(const PlayerBehavior&)> read;
        float expected;
    };
    const Case cases[] = {
        {"speed 0", [](PlayerBehavior& p) { p.speed = 0, p.RecalculateMoveSpeed(1); },
         [](const PlayerBehavior& p) { return p.Speed(); }, 0.01f},
        {"magnet radius 0",
         [](PlayerBehavior& p) { p.defaultMagnetRadius = 0, p.RecalculateMagnetRadius(1); },
         [](const PlayerBehavior& p) { return p.MagnetRadiusSqr(); }, 0.01f},
        {"xp multiplier 0.5", [](PlayerBehavior& p) { p.xpMultiplier = 0.5f, p.RecalculateXPMuliplier(2); },
         [](const PlayerBehavior& p) { return p.XPMultiplier(); }, 2},
        {"cooldown 0", [](PlayerBehavior& p) { p.cooldownMultiplier = 0, p.RecalculateCooldownMuliplier(1); },
         [](const PlayerBehavior& p) { return p.CooldownMultiplier(); }, 0.1f},
        {"cooldown 3", [](PlayerBehavior& p) { p.cooldownMultiplier = 3, p.RecalculateCooldownMuliplier(1); },
         [](const PlayerBehavior& p) { return p.CooldownMultiplier(); }, 1},
        {"size 0", [](PlayerBehavior& p) { p.initialSizeMultiplier = 0, p.RecalculateSizeMultiplier(1.5f); },
         [](const PlayerBehavior& p) { return p.SizeMultiplier(); }, 1.5f},
        {"projectile speed 0.2",
         [](PlayerBehavior& p) {
             p.initialProjectileSpeedMultiplier = 0.2f, p.RecalculateProjectileSpeedMultiplier(1);
         },
         [](const PlayerBehavior& p) { return p.ProjectileSpeedMultiplier(); }, 1},
        {"duration -1",
         [](PlayerBehavior& p) { p.initialDurationMultiplier = -1, p.RecalculateDurationMultiplier(1); },
         [](const PlayerBehavior& p) { return p.DurationMultiplier(); }, 1},
        {"gold 0", [](PlayerBehavior& p) { p.initialGoldMultiplier = 0, p.RecalculateGoldMultiplier(1); },
         [](const PlayerBehavior& p) { return p.GoldMultiplier(); }, 1},
    };
    for (const Case& c : cases) {
        c.apply(*player);
        EXPECT_FLOAT_EQ(c.read(*player), c.expected) << c.name;
    }
}

TEST_F(PlayerTest, DamageReductionStaysBetweenATenthAndWhole) {
    MakePlayer();
    struct Case {
        int32_t initial;
        float percent;
        float expected;
    };
    const Case cases[] = {
        {0, 0, 1}, {10, 20, 0.7f}, {10, 95, 0.1f}, {0, 150, 0.1f}, {0, -50, 1}, {250, 0, 0.1f}, {-40, 0, 1},
    };
    for (const Case& c : cases) {
        player->initialDamageReductionPercent = c.initial;
        player->RecalculateDamageReduction(c.percent);
        EXPECT_FLOAT_EQ(player->DamageReductionMultiplier(), c.expected) << c.initial << " + " << c.percent;
    }
    player->initialDamageReductionPercent = 10;
    player->RecalculateDamageReduction(20);
    player->TakeDamage(10);
    EXPECT_FLOAT_EQ(player->HP(), 93);
}

// The most harmful of the touching enemies hurts once per invulnerability window: two enemies of
// 3 and 5 take 5 per window, not 8.
TEST_F(PlayerTest, TouchingEnemiesHurtOnceAWindowByTheHighestDamage) {
    MakePlayer();
    EnemyBehavior& weak = MakeEnemy({0.1f, 0}, 3);
    EnemyBehavior& strong = MakeEnemy({-0.1f, 0}, 5);
    Step(0.02);
    // The weak one arrived first and hit at once; the strong one came within that hit's window.
    EXPECT_FLOAT_EQ(player->HP(), 97);
    EXPECT_FLOAT_EQ(weak.LastTimeDamagedPlayer, Time::time());
    EXPECT_FLOAT_EQ(strong.LastTimeDamagedPlayer, Time::time());
    for (int window = 1; window <= 3; ++window) {
        Step(0.25);
        EXPECT_FLOAT_EQ(player->HP(), 97 - 5.0f * window) << "window " << window;
    }
    // A dead enemy no longer counts and is no longer listened to.
    strong.HP = 0;
    strong.Die();
    EXPECT_EQ(strong.onEnemyDied.Count(), 0);
    Step(0.25);
    EXPECT_FLOAT_EQ(player->HP(), 82 - 3);
}

TEST_F(PlayerTest, AnEnemyShotHurtsByItsDamage) {
    MakePlayer();
    GameObject& shot = GameObject::Create("Shot");
    shot.SetLayer(EnemyBehavior::LAYER + 1);
    shot.AddComponent<CircleCollider2D>().SetRadius(0.1f);
    shot.AddComponent<Core::Enemy::SimpleEnemyProjectileBehavior>().Damage = 7;
    Step(0.02);
    EXPECT_FLOAT_EQ(player->HP(), 93);
}

TEST_F(PlayerTest, AHitWithinThePostHitWindowIsIgnored) {
    struct Case {
        float duration;
        double gap; // game seconds between the two hits; 0 is the same frame
        bool secondTaken;
    };
    const Case cases[] = {{0.24f, 0.2, false}, {0.24f, 0.25, true}, {0, 0, false}, {0, 0.02, true}};
    for (const Case& c : cases) {
        MakePlayer();
        player->postHitInvulnDuration = c.duration;
        player->TakeDamage(10);
        if (c.gap > 0)
            Step(c.gap);
        player->TakeDamage(10);
        EXPECT_FLOAT_EQ(player->HP(), c.secondTaken ? 80 : 90)
            << c.duration << " s window, " << c.gap << " s gap";
    }
}

TEST_F(PlayerTest, HitsVibrateAtMostEveryTwentiethOfASecondAndAlwaysSound) {
    MakePlayer();
    player->postHitInvulnDuration = 0.01f;
    for (int hit = 0; hit < 6; ++hit) {
        player->TakeDamage(1);
        Step(0.03);
    }
    EXPECT_FLOAT_EQ(player->HP(), 94);
    EXPECT_EQ(vibration->Count("light"), 3);
    EXPECT_EQ(audio->Count(PlayerBehavior::RECEIVING_DAMAGE_HASH), 6);
}

TEST_F(PlayerTest, TheHeroMovesWithTheInputAndFacesItsWay) {
    struct Case {
        Vector2 movement;
        Vector2 moved; // after a quarter second at speed 2
        float facing;
    };
    // A purely vertical move faces left.
    const Case cases[] = {{{1, 0}, {0.5f, 0}, 1}, {{-1, 0}, {-0.5f, 0}, -1}, {{0, 1}, {0, 0.5f}, -1}};
    for (const Case& c : cases) {
        MakePlayer();
        input->movement = c.movement;
        Step(0.25);
        const Vector3 at = player->transform().position();
        EXPECT_NEAR(at.x, c.moved.x, 1e-5f);
        EXPECT_NEAR(at.y, c.moved.y, 1e-5f);
        EXPECT_FLOAT_EQ(player->Character()->Transform().localScale().x, c.facing);
        EXPECT_EQ(player->LookDirection(), c.movement);
        player->gameObject().SetActive(false);
    }
}

TEST_F(PlayerTest, AWallOnOneAxisLetsTheHeroSlideAlongTheOther) {
    MakePlayer<WalledPlayer>();
    input->movement = {0.6f, 0.8f};
    Step(0.25);
    EXPECT_FLOAT_EQ(player->transform().position().x, 0);
    EXPECT_NEAR(player->transform().position().y, 0.4f, 1e-5f);
    EXPECT_NEAR(player->LookDirection().x, 0.6f, 1e-5f);
}

TEST_F(PlayerTest, NothingMovesWhileTimeStands) {
    MakePlayer();
    input->movement = {1, 0};
    Time::SetTimeScale(0);
    Step(0.25);
    EXPECT_EQ(player->transform().position(), Vector3());
}

// An enemy that walks away while the hero can't be hurt leaves the contacts, so it does not hurt
// the hero once the protection ends.
TEST_F(PlayerTest, AnEnemyLeavingWhileTheHeroIsInvincibleLeavesTheContacts) {
    MakePlayer();
    EnemyBehavior& enemy = MakeEnemy({0.1f, 0}, 10);
    Step(0.02);
    EXPECT_FLOAT_EQ(player->HP(), 90);
    player->Revive();
    enemy.transform().SetPosition({5, 0});
    Step(0.02);
    EXPECT_EQ(enemy.onEnemyDied.Count(), 0);
    Steps(16, 0.25);
    EXPECT_FALSE(player->IsInvincible());
    EXPECT_FLOAT_EQ(player->HP(), 100);
}

TEST_F(PlayerTest, AChangeOfMaxHPKeepsTheShareOfHealth) {
    MakePlayer();
    player->TakeDamage(50);
    player->RecalculateMaxHP(1.2f);
    EXPECT_FLOAT_EQ(player->healthbar->MaxHP(), 120);
    EXPECT_FLOAT_EQ(player->HP(), 60);
    player->RecalculateMaxHP(0.5f);
    EXPECT_FLOAT_EQ(player->HP(), 25);

    // The relics' refresh keeps each remembered multiplier.
    player->RecalculateMaxHP(1.2f);
    player->RecalculateMagnetRadius(2);
    player->RefreshRelicModifiers();
    EXPECT_FLOAT_EQ(player->healthbar->MaxHP(), 120);
    EXPECT_FLOAT_EQ(player->MagnetRadiusSqr(), 2.25f);
}

TEST_F(PlayerTest, HealingAddsToTheBarUpToItsMaximum) {
    MakePlayer();
    player->TakeDamage(50);
    player->Heal(20);
    EXPECT_FLOAT_EQ(player->HP(), 70);
    player->RestoreHP(10);
    EXPECT_FLOAT_EQ(player->HP(), 80);
    player->Heal(500);
    EXPECT_FLOAT_EQ(player->HP(), 100);
}

// The defeat is announced half a second of real time after the health ran out, even with time
// stopped, exactly once: a heal in that half second does not bring the hero back, so no second
// death can follow.
TEST_F(PlayerTest, TheDefeatIsAnnouncedOnceHalfARealSecondLater) {
    MakePlayer();
    int died = 0;
    player->onPlayerDied.Add([&died] { ++died; });
    Time::SetTimeScale(0);
    player->TakeDamage(1000);
    EXPECT_TRUE(player->IsDying());
    EXPECT_FLOAT_EQ(player->HP(), 0);
    EXPECT_EQ(audio->Count(PlayerBehavior::DEATH_HASH), 1);
    EXPECT_EQ(vibration->Count("strong"), 1);
    EXPECT_TRUE(player->reviveBackgroundSpriteRenderer->gameObject().activeSelf());
    EXPECT_TRUE(player->reviveBottomSpriteRenderer->gameObject().activeSelf());

    player->Heal(50);
    player->RestoreHP(50);
    EXPECT_FLOAT_EQ(player->HP(), 0);
    Step(0.25);
    EXPECT_EQ(died, 0);
    player->Heal(50);
    Step(0.3);
    EXPECT_EQ(died, 1);
    // The dimming faded in on real time.
    EXPECT_GT(player->reviveBackgroundSpriteRenderer->color().a, 0.5f);

    Time::SetTimeScale(1);
    player->TakeDamage(1000);
    Steps(10, 0.1);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(audio->Count(PlayerBehavior::DEATH_HASH), 1);
}

// A revive inside the half second takes the defeat back: it is never announced, so time is not
// stopped behind a hero already on its feet.
TEST_F(PlayerTest, AReviveBeforeTheAnnouncementTakesTheDefeatBack) {
    MakePlayer();
    int died = 0;
    player->onPlayerDied.Add([&died] { ++died; });
    player->TakeDamage(1000);
    Step(0.2);
    player->Revive();
    EXPECT_FALSE(player->IsDying());
    Steps(10, 0.1);
    EXPECT_EQ(died, 0);
}

// The event belongs to the hero: the next run's hero never calls the handlers of a gone one's.
TEST_F(PlayerTest, TheDefeatOfANewHeroDoesNotReachTheOldHerosListeners) {
    MakePlayer();
    int oldDeaths = 0;
    player->onPlayerDied.Add([&oldDeaths] { ++oldDeaths; });
    Destroy(player->gameObject());
    Step();
    MakePlayer();
    int newDeaths = 0;
    player->onPlayerDied.Add([&newDeaths] { ++newDeaths; });
    player->TakeDamage(1000);
    Step(0.6);
    EXPECT_EQ(oldDeaths, 0);
    EXPECT_EQ(newDeaths, 1);
}

TEST_F(PlayerTest, ARevivedHeroIsStillForASecondAndUntouchableForThree) {
    MakePlayer();
    player->TakeDamage(1000);
    Step(0.6);
    player->Revive();
    EXPECT_FALSE(player->IsDying());
    EXPECT_FALSE(player->IsMovingAlowed());
    EXPECT_TRUE(player->IsInvincible());
    EXPECT_EQ(audio->Count(PlayerBehavior::REVIVE_HASH), 1);
    EXPECT_TRUE(player->reviveParticle->isEmitting());

    // Game frames stay under the cap of a third of a second.
    input->movement = {1, 0};
    Steps(2, 0.25);
    EXPECT_EQ(player->transform().position(), Vector3());
    EXPECT_GT(player->HP(), 0);
    EXPECT_LT(player->HP(), 100);
    Steps(2, 0.3);
    EXPECT_TRUE(player->IsMovingAlowed());
    EXPECT_FLOAT_EQ(player->HP(), 100);
    EXPECT_FALSE(player->reviveBackgroundSpriteRenderer->gameObject().activeSelf());
    EXPECT_FALSE(player->reviveBottomSpriteRenderer->gameObject().activeSelf());
    Step(0.25);
    EXPECT_NEAR(player->transform().position().x, 0.5f, 1e-5f);

    player->TakeDamage(10);
    EXPECT_FLOAT_EQ(player->HP(), 100);
    Steps(6, 0.3);
    EXPECT_FALSE(player->IsInvincible());
    player->TakeDamage(10);
    EXPECT_FLOAT_EQ(player->HP(), 90);
}

// With a save service the hero plays the character the record selects.
class SavedPlayerTest : public SavedServiceTest {
protected:
    void SetUp() override {
        SavedServiceTest::SetUp();
        GameObject::Create("Easing Host").AddComponent<Core::Easing::EasingManager>();
        database.characterDatas.push_back(PlayerTest::Character("first", 100, 1));
        database.characterDatas.push_back(PlayerTest::Character("second", 80, 1.5f));
    }
    Core::CharactersDatabase database;
};

TEST_F(SavedPlayerTest, TheHeroPlaysTheSelectedCharacter) {
    saves->GetSave<Core::CharactersSave>(Core::CharactersSave::SAVE_NAME)->SetSelectedCharacterId("second");
    PlayerBehavior& hero = Core::CreatePlayer(database);
    ASSERT_NE(hero.Data(), nullptr);
    EXPECT_EQ(hero.Data()->Id(), "second");
    EXPECT_FLOAT_EQ(hero.HP(), 80);
    EXPECT_FLOAT_EQ(hero.Damage(), 1.5f);
}

} // namespace
} // namespace Quellhorn::Testing
