/*
 * Plays the wand, the sword and the blade that replaces the sword frame by frame, and checks their
 * cadence, aim, damage, upgrades and removal. The tests write their numbers into the level records
 * of a catalogue they share with the ability manager, and do so before the manager adds or
 * upgrades the weapon that reads them. They then step game time and read the outcome from recorded
 * sounds, live projectiles and slashes, and enemy HP. Tests that add the same weapon several times
 * clear it and step once before the next pass.
 */
#include "abilities/AbilitiesDatabase.h"
#include "abilities/AbilityManager.h"
#include "abilities/weapons/SwordWeaponAbilityBehavior.h"
#include "abilities/weapons/WandWeaponAbilityBehavior.h"
#include "abilities/weapons/WeaponSupport.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "run/camera/CameraManager.h"
#include "tests/run/player/PlayerTestFixture.h"
#include "tests/support/ListedEnemiesSpawner.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace Quellhorn;
using namespace Quellhorn::Core::Abilities;
using Core::AbilityType;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

namespace {

bool Offers(const std::vector<AbilityData*>& records, AbilityType type) {
    return std::any_of(records.begin(), records.end(),
                       [type](const AbilityData* data) { return data->type == type; });
}

// The hero at the origin under a camera, an ability manager over the shipped catalogue (its
// records' levels edited per test) and recording audio, so that every shot or slash is a sound.
class WeaponsTest : public Testing::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        GameObject& rig = GameObject::Create("Main Camera");
        // The rig stays inactive until the camera has its aspect and both components are in place,
        // so they become active together and fully set up.
        rig.SetActive(false);
        rig.AddComponent<Engine::Camera>().SetAspect(1);
        rig.AddComponent<Core::CameraManager>();
        rig.SetActive(true);
        MakePlayer();
        // The manager gets this same catalogue below, which is how a level edited through Data
        // reaches the weapons it creates.
        database = std::make_shared<AbilitiesDatabase>(AbilitiesDatabase::Load());
        GameObject& object = GameObject::Create("Abilities");
        object.SetActive(false);
        manager = &object.AddComponent<AbilityManager>();
        // Assigned while the object is still inactive, so the manager already has its catalogue
        // when it is activated.
        manager->abilitiesDatabase = database;
        object.SetActive(true);
    }

    template <class T> T& Data(AbilityType type) { return dynamic_cast<T&>(*database->GetAbility(type)); }
    // Levels count from zero, so the default adds the first one. The caller names the behaviour
    // class, and a wrong one throws std::bad_cast here instead of failing later in the test.
    template <class T> T& Add(AbilityType type, int level = 0) {
        Core::IAbilityBehavior* made = manager->AddAbility(*database->GetAbility(type), level);
        EXPECT_NE(made, nullptr);
        return dynamic_cast<T&>(*made);
    }
    // The live projectiles and slashes of a kind, in the order their pool made them.
    template <class T> static std::vector<T*> Live() {
        std::vector<T*> live;
        for (T* found : Engine::FindObjectsOfType<T>())
            if (found->gameObject().activeInHierarchy())
                live.push_back(found);
        return live;
    }
    // A living enemy of `hp` with a touch circle of radius 0.3 at `at`.
    Core::Enemy::EnemyBehavior& MakeEnemy(Vector2 at, float hp) {
        GameObject& object = GameObject::Create("Enemy");
        object.SetActive(false);
        object.SetLayer(Core::Enemy::EnemyBehavior::LAYER);
        object.transform().SetPosition(Vector3(at.x, at.y, 0));
        auto& collider = object.AddComponent<Engine::CircleCollider2D>();
        collider.SetRadius(0.3f);
        collider.SetIsTrigger(true);
        auto& enemy = object.AddComponent<Core::Enemy::EnemyBehavior>();
        object.SetActive(true);
        // Set after activation, so the test's value is the last one written.
        enemy.HP = hp;
        // A test that has made no enemy therefore has no spawner from here either, which the
        // aiming test relies on for its first shot.
        if (!spawner)
            spawner = &Testing::ListedEnemiesSpawner::Create();
        spawner->List(enemy);
        return enemy;
    }

    std::shared_ptr<AbilitiesDatabase> database;
    // The spawner that lists the enemies made here; made with the first of them.
    Testing::ListedEnemiesSpawner* spawner = nullptr;
    AbilityManager* manager = nullptr;
};

// A cooldown of 0.01 s asks for 100 shots a second at every rate. At 30 frames a second a frame
// lasts 0.033 s, so some frames must fire several shots; one per frame would give only 30. At 144
// a frame is shorter than the cooldown, and firing on every frame would give 144.
TEST_F(WeaponsTest, AFastWandKeepsItsCadenceAtAnyFrameRate) {
    Data<WoodenWandWeaponAbilityData>(AbilityType::WoodenWand).levels[0].abilityCooldown = 0.01f;
    const int32_t shot = WandWeaponAbilityBehavior::WAND_PROJECTILE_LAUNCH_HASH;
    for (int framesPerSecond : {60, 30, 144}) {
        SCOPED_TRACE(framesPerSecond);
        audio->sounds.clear();
        auto& wand = Add<WandWeaponAbilityBehavior>(AbilityType::WoodenWand);
        EXPECT_EQ(audio->Count(shot), 0) << "the first shot leaves on the next frame";
        Step(1.0 / framesPerSecond);
        EXPECT_GE(audio->Count(shot), 1);
        // One frame has already passed, so these complete exactly one second. The tolerance of 1
        // covers the shot due right at its end.
        Steps(framesPerSecond - 1, 1.0 / framesPerSecond);
        EXPECT_NEAR(audio->Count(shot), 100, 1);
        // The next rate adds the wand anew, so this one has to be gone by then.
        wand.Clear();
        Step();
    }
}

TEST_F(WeaponsTest, CooldownReductionsOfTheWholeCooldownLeaveTheWandAtItsFloorCadence) {
    // Relics and passives that add up to the whole cooldown make the hero's multiplier 0; the wand
    // neither stops nor fires every frame, but waits the shortest cooldown any ability waits.
    Data<WoodenWandWeaponAbilityData>(AbilityType::WoodenWand).levels[0].abilityCooldown = 0.5f;
    // The multiplier is already 0 when the wand is added: 0.5 * 0 gives 0, and the floor takes its
    // place.
    Core::PlayerBehavior::Player()->RecalculateCooldownMuliplier(0);
    ASSERT_EQ(Core::PlayerBehavior::Player()->CooldownMultiplier(), 0);
    const int32_t shot = WandWeaponAbilityBehavior::WAND_PROJECTILE_LAUNCH_HASH;
    audio->sounds.clear();
    auto& wand = Add<WandWeaponAbilityBehavior>(AbilityType::WoodenWand);
    EXPECT_EQ(wand.AbilityCooldown(), Core::Abilities::WeaponSupport::MIN_ABILITY_COOLDOWN);
    // Thirty steps of 1/30 s make one second, so the expected count is one divided by the floor; a
    // floor of 0.1 would mean about 10 shots.
    Steps(30, 1.0 / 30);
    EXPECT_NEAR(audio->Count(shot), 1 / Core::Abilities::WeaponSupport::MIN_ABILITY_COOLDOWN, 1);
}

TEST_F(WeaponsTest, ShotsLeaveTheCentreAheadByTheirLatenessStraightUpWithoutEnemies) {
    auto& level = Data<WoodenWandWeaponAbilityData>(AbilityType::WoodenWand).levels[0];
    level.abilityCooldown = 0.01f;
    level.projectileSpeed = 6;
    Add<WandWeaponAbilityBehavior>(AbilityType::WoodenWand);
    const Vector2 center = Core::PlayerBehavior::CenterPosition();
    const double start = Engine::Time::timeAsDouble();
    Step(1.0 / 60);
    // Due at the start and 0.01 s later, seen 1/60 s after the start.
    const double now = Engine::Time::timeAsDouble();
    std::vector<Core::SimplePlayerProjectileBehavior*> shots = Live<Core::SimplePlayerProjectileBehavior>();
    ASSERT_EQ(shots.size(), 2u);
    // Distance ahead is lateness times speed. After a frame of 1/60 s the first shot is 0.0167 s
    // late and 0.1 ahead, the second 0.0067 s late and 0.04 ahead. A third would be due at 0.02 s,
    // after this frame, hence two shots.
    const double expected[] = {(now - start) * 6, (now - start - 0.01) * 6};
    for (size_t i = 0; i < shots.size(); ++i) {
        const Vector3 at = shots[i]->transform().position();
        EXPECT_NEAR(at.x, center.x, 1e-4);
        EXPECT_NEAR(at.y - center.y, expected[i], 1e-3);
        EXPECT_EQ(shots[i]->direction().y, 1);
    }
}

// Aim comes from the run's spawner, which knows every living enemy wherever it is: no search
// radius cuts it off, and an enemy wider than the usual one is aimed at by its centre.
TEST_F(WeaponsTest, AWandAimsAtTheSpawnersClosestEnemyHoweverFarAndNotWithoutASpawner) {
    auto& level = Data<WoodenWandWeaponAbilityData>(AbilityType::WoodenWand).levels[0];
    level.abilityCooldown = 0.1f;
    // Long enough that the first shot is still flying when the second leaves, so the pool cannot
    // reuse it and the last live shot is the newest.
    level.projectileLifetime = 10;
    const Vector2 center = Core::PlayerBehavior::CenterPosition();
    Add<WandWeaponAbilityBehavior>(AbilityType::WoodenWand);
    Step(0.02);
    std::vector<Core::SimplePlayerProjectileBehavior*> shots = Live<Core::SimplePlayerProjectileBehavior>();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->direction().y, 1) << "no spawner: straight up";

    // The offset is 100 long, which makes the expected direction (-0.6, -0.8).
    MakeEnemy(center + Vector2(-60, -80), 100);
    // Six steps of 0.02 s outlast the cooldown of 0.1 s, so at least one more shot leaves with the
    // enemy listed.
    Steps(6, 0.02);
    shots = Live<Core::SimplePlayerProjectileBehavior>();
    ASSERT_GE(shots.size(), 2u);
    EXPECT_NEAR(shots.back()->direction().x, -0.6f, 1e-4);
    EXPECT_NEAR(shots.back()->direction().y, -0.8f, 1e-4);
}

TEST_F(WeaponsTest, AWandShotHitsTheClosestEnemyForTheHerosDamageTimesTheLevel) {
    auto& level = Data<WoodenWandWeaponAbilityData>(AbilityType::WoodenWand).levels[0];
    level.damage = 1.5f;
    level.projectileLifetime = 0.5f;
    level.projectileSpeed = 4;
    // Both multipliers are set before the wand is added. Speed becomes 4 * 1.5 = 6, while the
    // lifetime has to stay at 0.5 in spite of the 2.
    player->RecalculateDurationMultiplier(2);
    player->RecalculateProjectileSpeedMultiplier(1.5f);
    const Vector2 center = Core::PlayerBehavior::CenterPosition();
    // The farther enemy is listed first, so a wand that took the first one listed would fail. The
    // two stand on opposite sides of the hero, so a shot at the near one cannot reach the far one.
    auto& far = MakeEnemy(center + Vector2(-6, -8), 100);
    auto& near = MakeEnemy(center + Vector2(1.5f, 2), 100);

    Add<WandWeaponAbilityBehavior>(AbilityType::WoodenWand);
    Step(0.02);
    std::vector<Core::SimplePlayerProjectileBehavior*> shots = Live<Core::SimplePlayerProjectileBehavior>();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0]->direction().x, 0.6f, 1e-4);
    EXPECT_NEAR(shots[0]->direction().y, 0.8f, 1e-4);
    EXPECT_FLOAT_EQ(shots[0]->DamageMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(shots[0]->Speed(), 6);
    // The duration multiplier does not lengthen wand shots.
    EXPECT_FLOAT_EQ(shots[0]->LifeTime(), 0.5f);
    EXPECT_FALSE(shots[0]->KickBack());

    // The near enemy is 2.5 away, which a shot at speed 6 covers in about 0.42 s, inside its
    // lifetime of 0.5 s. The HP check asks for exactly one hit in these 0.9 s, so it also depends
    // on the level's cooldown, which this test leaves as loaded.
    Steps(45, 0.02);
    EXPECT_FLOAT_EQ(near.HP, 100 - player->Damage() * 1.5f);
    EXPECT_FLOAT_EQ(far.HP, 100);
}

TEST_F(WeaponsTest, AWandUpgradeRemovesItsShotsAndFiresTheNewLevelOnTheNextFrame) {
    auto& data = Data<WoodenWandWeaponAbilityData>(AbilityType::WoodenWand);
    data.levels[0].abilityCooldown = 0.5f;
    data.levels[1].abilityCooldown = 0.5f;
    data.levels[1].damage = 3;
    auto& wand = Add<WandWeaponAbilityBehavior>(AbilityType::WoodenWand);
    Step(0.1);
    ASSERT_EQ(Live<Core::SimplePlayerProjectileBehavior>().size(), 1u);

    // Picking an ability the hero already owns raises it by one level. The old shots must be gone
    // as soon as the call returns, both from the scene and from the wand's own list.
    manager->PickAbility(data);
    EXPECT_EQ(wand.levelId, 1);
    EXPECT_TRUE(Live<Core::SimplePlayerProjectileBehavior>().empty());
    EXPECT_TRUE(wand.Projectiles().empty());
    // Only 0.12 s have passed since the wand was added, well inside the cooldown of 0.5 s, so a
    // shot now shows that the upgrade starts the cadence afresh.
    Step(0.02);
    std::vector<Core::SimplePlayerProjectileBehavior*> shots = Live<Core::SimplePlayerProjectileBehavior>();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(shots[0]->DamageMultiplier(), 3);
}

TEST_F(WeaponsTest, SwordBurstsFollowTheirGapsAndTheCooldownUnderTheHerosMultiplier) {
    // Times are seconds since the sword was added. In the first case the multiplier of 0.5 halves
    // both the gap (0.2 to 0.1) and the cooldown (2 to 1), so bursts start at 0, 1 and 2. In the
    // second the cooldown of 0.4 runs out during the burst: slashes at 0 and 0.3, last gap over at
    // 0.6, next burst one frame of 0.01 later at 0.61.
    struct Case {
        const char* name;
        int slashes;
        float gap, cooldown, multiplier;
        std::vector<double> times;
    } cases[] = {
        {"three gaps of 0.1 in a cycle of 1", 3, 0.2f, 2, 0.5f, {0, 0.1, 0.2, 1.0, 1.1, 1.2, 2.0, 2.1, 2.2}},
        {"a burst longer than the cooldown: the next one a frame after its last gap",
         2,
         0.3f,
         0.4f,
         1,
         {0, 0.3, 0.61, 0.91, 1.22, 1.52, 1.83, 2.13}},
    };
    const int32_t sound = SwordWeaponAbilityBehavior::STEEL_SWORD_ATTACK_HASH;
    auto& level = Data<SteelSwordWeaponAbilityData>(AbilityType::SteelSword).levels[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level.slashesCount = c.slashes;
        level.timeBetweenSlashes = c.gap;
        level.abilityCooldown = c.cooldown;
        player->RecalculateCooldownMuliplier(c.multiplier);
        audio->sounds.clear();

        const double start = Engine::Time::timeAsDouble();
        auto& sword = Add<SwordWeaponAbilityBehavior>(AbilityType::SteelSword);
        std::vector<double> times;
        // The first slash may sound while the sword is being added. The loop notices only sounds
        // made during a step, so this one is noted here.
        if (audio->Count(sound) == 1)
            times.push_back(0);
        // These 2.4 s end after the last time listed in each case and before the slash that would
        // follow it (3.0 and 2.44), so the number of entries can be compared exactly.
        for (int frame = 0; frame < 240; ++frame) {
            const int before = audio->Count(sound);
            Step(0.01);
            // A frame adds one entry however many slashes sound in it, so two slashes falling
            // together would show up as a missing time.
            if (audio->Count(sound) > before)
                times.push_back(Engine::Time::timeAsDouble() - start);
        }
        // Each wait ends on the first frame at or past its end, so every step may lag one frame more.
        ASSERT_EQ(times.size(), c.times.size());
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], c.times[i], 0.011 * static_cast<double>(i + 1)) << "slash " << i;
        sword.Clear();
        Step();
    }
}

TEST_F(WeaponsTest, SlashesTurnWithTheLookDirectionAndHitOnlyAtFirst) {
    struct Case {
        const char* name;
        Vector2 movement;
        Vector3 firstFacing, secondFacing;
    } cases[] = {
        {"looking right", {0, 0}, {1, 0, 0}, {-1, 0, 0}},
        {"looking up: a quarter turn counter-clockwise", {0, 1}, {0, 1, 0}, {0, -1, 0}},
    };
    auto& level = Data<SteelSwordWeaponAbilityData>(AbilityType::SteelSword).levels[0];
    level.slashesCount = 2;
    // Without a gap both slashes are out after the first short step, early enough to find their
    // colliders still on.
    level.timeBetweenSlashes = 0;
    level.damage = 2.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input->movement = c.movement;
        // Moving for a few frames sets the look direction, which has to outlast the movement, as
        // the input is back at zero before the sword is added. The case without movement relies on
        // the hero looking right from the start.
        Steps(3, 0.02);
        input->movement = {0, 0};
        auto& sword = Add<SwordWeaponAbilityBehavior>(AbilityType::SteelSword);
        Step(0.001);
        ASSERT_EQ(sword.Slashes().size(), 2u);
        const Vector3 facings[] = {c.firstFacing, c.secondFacing};
        for (size_t i = 0; i < 2; ++i) {
            SwordSlashBehavior& slash = *sword.Slashes()[i];
            // Turning the local x axis by the slash's rotation gives the direction it faces in the
            // world.
            const Vector3 facing = slash.transform().rotation() * Vector3(1, 0, 0);
            EXPECT_NEAR(facing.x, facings[i].x, 1e-4);
            EXPECT_NEAR(facing.y, facings[i].y, 1e-4);
            EXPECT_FLOAT_EQ(slash.DamageMultiplier(), 2.5f);
            EXPECT_TRUE(slash.slashCollider->enabled());
        }
        // A slash stops hitting before it disappears: at about 0.11 s it is still listed with its
        // collider off, and at about 0.31 s it is gone.
        Step(0.11);
        EXPECT_FALSE(sword.Slashes()[0]->slashCollider->enabled());
        Step(0.2);
        EXPECT_TRUE(sword.Slashes().empty()) << "a finished slash leaves the weapon's list";
        EXPECT_TRUE(Live<SwordSlashBehavior>().empty());
        sword.Clear();
        Step();
    }
}

TEST_F(WeaponsTest, AnUpgradeMidBurstRemovesTheSlashesAndRestartsFromTheFirstDirection) {
    auto& data = Data<SteelSwordWeaponAbilityData>(AbilityType::SteelSword);
    // Every level gets the same burst, so the upgrade changes nothing but the point at which the
    // burst starts over.
    for (auto& level : data.levels) {
        level.slashesCount = 4;
        level.timeBetweenSlashes = 0.05f;
    }
    auto& sword = Add<SwordWeaponAbilityBehavior>(AbilityType::SteelSword);
    // Slashes are due at 0, 0.05 and 0.1 s, and the fourth at 0.15 s, so 0.12 s stops the burst
    // with one still to come.
    Steps(6, 0.02);
    ASSERT_EQ(sword.Slashes().size(), 3u);

    manager->PickAbility(data);
    // No step lies between the pick and this check: unlike the wand, the sword strikes again
    // within the upgrade itself.
    ASSERT_EQ(Live<SwordSlashBehavior>().size(), 1u);
    ASSERT_EQ(sword.Slashes().size(), 1u);
    const Vector3 facing = sword.Slashes()[0]->transform().rotation() * Vector3(1, 0, 0);
    EXPECT_NEAR(facing.x, 1, 1e-4);
    EXPECT_NEAR(facing.y, 0, 1e-4);
}

TEST_F(WeaponsTest, TheSacredBladeThrowsAWavePerSlashAndReplacesTheSword) {
    auto& sword = Data<SteelSwordWeaponAbilityData>(AbilityType::SteelSword);
    // The last level, since levels count from zero; with the sword there, the blade is expected
    // among the available abilities.
    Add<SwordWeaponAbilityBehavior>(AbilityType::SteelSword, sword.LevelsCount() - 1);
    Step(0.02);
    ASSERT_TRUE(Offers(manager->GetAvailableAbilities(), AbilityType::SacredBlade));

    auto& level = Data<SacredBladeAbilityData>(AbilityType::SacredBlade).levels[0];
    level.slashesCount = 2;
    level.timeBetweenSlashes = 0;
    level.waveDamage = 0.75f;
    manager->PickAbility(*database->GetAbility(AbilityType::SacredBlade));
    auto& blade =
        dynamic_cast<SacredBladeAbilityBehavior&>(*manager->GetAquiredAbility(AbilityType::SacredBlade));
    Step(0.001);
    EXPECT_FALSE(manager->IsAbilityAquired(AbilityType::SteelSword));
    // An ability the hero does not own reports level -1, as 0 is already the first level.
    EXPECT_EQ(manager->GetAbilityLevel(AbilityType::SteelSword), -1);
    ASSERT_EQ(blade.Waves().size(), 2u);
    // Waves and slashes pair up by index, each wave flying the way its own slash faces. The waves
    // carry waveDamage, not the damage of the slash.
    for (size_t i = 0; i < 2; ++i) {
        const Vector3 along = blade.Slashes()[i]->transform().rotation() * Vector3(1, 0, 0);
        EXPECT_NEAR(blade.Waves()[i]->direction().x, along.x, 1e-4);
        EXPECT_NEAR(blade.Waves()[i]->direction().y, along.y, 1e-4);
        EXPECT_FLOAT_EQ(blade.Waves()[i]->DamageMultiplier(), 0.75f);
    }

    // Its end takes its slash copies with it; its waves go back to their pool.
    std::vector<Engine::Ref<SwordSlashBehavior>> copies;
    for (SwordSlashBehavior* copy : Engine::FindObjectsOfType<SwordSlashBehavior>(true))
        if (copy->gameObject().name() == "Blade Slash")
            copies.emplace_back(copy);
    blade.Clear();
    Step();
    EXPECT_TRUE(Live<Core::SimplePlayerProjectileBehavior>().empty());
    for (const auto& copy : copies)
        EXPECT_FALSE(copy);
}

} // namespace
