/*
 * Checks the abilities that strike or lay mines, the refusal of bad level data, and the shipped
 * catalogue. The strike and mine tests write level values, add the ability, step the clock and
 * read sounds, lost health, shock times and what is out of the pools; sounds serve as the record
 * of when something happened. Long cooldowns of 50 s keep a second round out of tests that look at
 * a single strike or mine. The last two tests need no frames: one feeds broken JSON to the
 * database, the other loads the real records.
 */
#include "abilities/orbits/OrbitAbilityData.h"
#include "abilities/strikes/StrikeAbilityBehaviors.h"
#include "engine/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "tests/abilities/strikes/StrikesAndOrbitsFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

using namespace Quellhorn;
using namespace Quellhorn::Core::Abilities;
using Core::AbilityType;
using Engine::Vector2;

namespace {

using StrikesAndMinesTest = Testing::StrikesAndOrbitsTest;

// A cycle is three gaps followed by the cooldown less one gap. After the strike at 0.6 s the wait
// is 2 - 0.2 = 1.8, and the next cycle's first gap puts the fourth strike at 2.6. With the
// multiplier at 0.5 the cooldown is 1, the wait 0.8 and the fourth strike comes at 1.6.
TEST_F(StrikesAndMinesTest, StrikesFallAGapApartThenWaitTheCooldownLessOneGapAndUpgradesDoNotMoveThem) {
    struct Case {
        const char* name;
        float multiplier;
        double upgradeAt; // < 0: none
        // Frames of 0.01 s, chosen to stop after the sixth strike and before a seventh. The halved
        // cooldown would bring the seventh at 3.0 s, so that case stops at 2.9.
        int frames;
        std::vector<double> times;
    } cases[] = {
        {"three 0.2 s apart, cooldown 2", 1, -1, 310, {0.2, 0.4, 0.6, 2.6, 2.8, 3.0}},
        {"the cooldown multiplier scales only the long wait", 0.5f, -1, 290, {0.2, 0.4, 0.6, 1.6, 1.8, 2.0}},
        {"an upgrade at 0.3 s keeps the cycle", 1, 0.3, 310, {0.2, 0.4, 0.6, 2.6, 2.8, 3.0}},
    };
    Enemy({1, 1});
    for (AbilityType type : {AbilityType::LightningAmulet, AbilityType::ThunderRing}) {
        // Generic because the two abilities have separate data types. Every level gets the same
        // values, so the upgrade in the third case can only disturb the timing by restarting the
        // cycle.
        auto setLevels = [&](auto& data) {
            for (auto& level : data.levels) {
                level.lightningsCount = 3;
                level.durationBetweenHits = 0.2f;
                level.abilityCooldown = 2;
            }
        };
        if (type == AbilityType::LightningAmulet)
            setLevels(Data<LightningAmuletAbilityData>(type));
        else
            setLevels(Data<ThunderRingAbilityData>(type));
        const int32_t sound = type == AbilityType::LightningAmulet
                                  ? LightningAmuletAbilityBehavior::LIGHTNING_AMULET_HASH
                                  : ThunderRingAbilityBehavior::THUNDER_RING_STRIKE_HASH;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (type == AbilityType::LightningAmulet ? ", amulet" : ", ring"));
            player->RecalculateCooldownMuliplier(c.multiplier);
            audio->sounds.clear();
            const double start = Engine::Time::timeAsDouble();
            // Goes through the manager because the type is chosen at run time, while the fixture's
            // Add needs the behaviour class as a template argument.
            Core::IAbilityBehavior* ability = manager->AddAbility(*abilities->GetAbility(type), 0);
            ASSERT_EQ(audio->Count(sound), 0) << "the first strike waits one gap";
            std::vector<double> times;
            if (c.upgradeAt >= 0) {
                times = SoundTimes(sound, static_cast<int>(std::lround(c.upgradeAt / 0.01)), start);
                abilities->GetAbility(type)->Upgrade(1);
                // The 30 is the 0.3 s already run, counted in frames; a case that upgrades at
                // another time needs it changed as well.
                const std::vector<double> later = SoundTimes(sound, c.frames - 30, start);
                // The second list starts again from the first strike, so as many entries as are
                // already in times are skipped. At 0.3 s that is one, the strike at 0.2.
                times.insert(times.end(), later.begin() + static_cast<std::ptrdiff_t>(times.size()),
                             later.end());
            } else {
                times = SoundTimes(sound, c.frames, start);
            }
            ASSERT_EQ(times.size(), c.times.size());
            // i + 1 counts the gaps up to strike i, and the whole-number i / 3 adds the long wait:
            // strike 3 has five waits behind it and may be 0.055 s late, strike 5 has seven and
            // may be 0.077 s late.
            for (size_t i = 0; i < times.size(); ++i)
                // Each wait ends on the frame after its time: one frame step of drift per wait, the
                // gaps' and the long waits'.
                EXPECT_NEAR(times[i], c.times[i], 0.011 * static_cast<double>(i + 1 + i / 3))
                    << "strike " << i;
            ability->Clear();
            Step();
            manager->Save().RemoveAbility(type);
        }
    }
}

// The target takes 2 x 3 = 6 from the bolt; were it also counted in its own splash, it would lose
// 3 more. Its shock lasts 2.5 s, against 2 s for those around it.
TEST_F(StrikesAndMinesTest, TheAmuletShocksItsTargetLongerThanTheSplashAndNeverHitsTheTargetTwice) {
    auto& level = Data<LightningAmuletAbilityData>(AbilityType::LightningAmulet).levels[0];
    level.lightningsCount = 1;
    level.durationBetweenHits = 0.1f;
    level.abilityCooldown = 50;
    level.damage = 3;
    level.additionalDamage = 1.5f;
    level.additionalDamageRadius = 2;
    // The only enemy in view; the others lie outside it, beside the target.
    auto& target = Enemy({2.5f, 0});
    struct Splashed {
        const char* name;
        float x;
        // The distance is measured from the target at 2.5, and the radius of 2 includes its edge:
        // 4.5 is exactly 2 away and is hit, 5 is 2.5 away and is not.
        bool hit;
    } around[] = {{"1.5 from the target", 4, true}, {"on the radius", 4.5f, true}, {"beyond it", 5, false}};
    std::vector<Core::Enemy::EnemyBehavior*> others;
    for (const Splashed& s : around)
        others.push_back(&Enemy({s.x, 0}));
    Add<LightningAmuletAbilityBehavior>(AbilityType::LightningAmulet);
    // Stops on the frame of the strike itself, so that the time read next is the one the shock
    // durations started from; a few frames later the close tolerances below would fail.
    while (audio->Count(LightningAmuletAbilityBehavior::LIGHTNING_AMULET_HASH) == 0)
        Step(0.02);
    const float now = Engine::Time::time();
    EXPECT_FLOAT_EQ(Lost(target), 2 * 3) << "the hero's damage 2 times the level's, once";
    auto* status = target.gameObject().GetComponent<Gameplay::EnemyElementStatus>();
    ASSERT_NE(status, nullptr);
    EXPECT_NEAR(status->GetExpiry(Gameplay::ElementType::Shock) - now, 2.5f, 1e-4f);
    for (size_t i = 0; i < others.size(); ++i) {
        SCOPED_TRACE(around[i].name);
        EXPECT_FLOAT_EQ(Lost(*others[i]), around[i].hit ? 2 * 1.5f : 0);
        auto* shocked = others[i]->gameObject().GetComponent<Gameplay::EnemyElementStatus>();
        // An enemy beyond the radius may have no status component, so it is only asked for where a
        // hit is expected.
        if (around[i].hit) {
            ASSERT_NE(shocked, nullptr);
            EXPECT_NEAR(shocked->GetExpiry(Gameplay::ElementType::Shock) - now, 2, 1e-4f);
        }
    }
}

TEST_F(StrikesAndMinesTest,
       WithNoVisibleEnemyAStrikeShowsBesideTheHeroDealsNothingAndTheRingStillReleasesBalls) {
    player->transform().SetPosition({0.5f, -0.5f, 0});
    auto& hidden = Enemy({20, 20});
    auto& amulet = Data<LightningAmuletAbilityData>(AbilityType::LightningAmulet).levels[0];
    auto& ring = Data<ThunderRingAbilityData>(AbilityType::ThunderRing).levels[0];
    amulet.durationBetweenHits = ring.durationBetweenHits = 0.1f;
    amulet.lightningsCount = ring.lightningsCount = 1;
    amulet.abilityCooldown = ring.abilityCooldown = 50;
    ring.ballLightningCount = 4;
    // Taken one after the other: the ring's evolution would take the amulet away.
    auto& strike = Add<LightningAmuletAbilityBehavior>(AbilityType::LightningAmulet);
    Steps(6, 0.02);
    // Expects a single effect to be out and finds it by its active object, since the pool also
    // lists idle ones. The spot is one unit left of the hero and one above: 0.5 - 1 and -0.5 + 1.
    const auto beside = [this](const Core::Pool::PoolComponent<Engine::ParticleSystem>& pool) {
        ASSERT_EQ(Out(pool), 1);
        for (const auto& effect : pool.Entities())
            if (effect->gameObject().activeSelf()) {
                EXPECT_NEAR(At(*effect).x, -0.5f, 1e-4f);
                EXPECT_NEAR(At(*effect).y, 0.5f, 1e-4f);
            }
    };
    beside(strike.LightningPool());
    EXPECT_EQ(Lost(hidden), 0);
    // The effect goes back to its pool a second after the strike.
    Steps(56, 0.02);
    EXPECT_EQ(Out(strike.LightningPool()), 0);
    EXPECT_EQ(strike.PendingEffects(), 0u);
    strike.Clear();
    Step();
    manager->Save().RemoveAbility(AbilityType::LightningAmulet);

    auto& thunder = Add<ThunderRingAbilityBehavior>(AbilityType::ThunderRing);
    Steps(6, 0.02);
    beside(thunder.LightningPool());
    EXPECT_EQ(Lost(hidden), 0);
    // The balls are released although the strike had no target, so their release must not depend
    // on a hit.
    EXPECT_EQ(Out(thunder.BallLightningPool()), 4) << "the balls leave from beside the hero";
}

// Clears the ring while effects still wait to go back, which is the moment when a late return
// could reach a pool that no longer exists.
TEST_F(StrikesAndMinesTest, ClearingAStrikeStopsItsPendingEffectsAndDestroysItsPools) {
    Enemy({1, 1});
    auto& level = Data<ThunderRingAbilityData>(AbilityType::ThunderRing).levels[0];
    level.durationBetweenHits = 0.05f;
    level.lightningsCount = 3;
    level.abilityCooldown = 1;
    auto& ring = Add<ThunderRingAbilityBehavior>(AbilityType::ThunderRing);
    // At 0.2 s the strikes have begun, and none of their effects has been out for the full second
    // after which it returns.
    Steps(10, 0.02);
    ASSERT_GT(ring.PendingEffects(), 0u);
    // This reference turns empty when its object is destroyed, which lets the test see the
    // destruction from outside the pool.
    Engine::Ref<Engine::GameObject> effect(&ring.LightningPool().Entities().front()->gameObject());
    ring.Clear();
    // Runs 1.6 s, longer than the one second any pending return had left, so a return that wasn't
    // cancelled would come due here.
    Steps(80, 0.02);
    EXPECT_FALSE(effect) << "the pools' copies are destroyed with the ability";
}

// The mine abilities and what they lay.
class MinesTest : public StrikesAndMinesTest {
protected:
    // All levels get the same values, so an upgrade changes nothing unless a test sets it. The
    // trigger radius of 0.5 is smaller than the damage radius of 1: an enemy between the two is
    // hurt by the blast but doesn't set the mine off.
    void SetUp() override {
        StrikesAndMinesTest::SetUp();
        for (auto& level : Data<MagicRuneAbilityData>(AbilityType::MagicRune).levels) {
            level.minesCount = 1;
            level.abilityCooldown = 50;
            level.mineSpawnRadius = 2;
            level.mineLifetime = 3;
            level.damage = 5;
            level.mineSize = 1;
            level.mineTriggerRadius = 0.5f;
            level.mineDamageRadius = 1;
        }
        for (auto& level : Data<SpikyTrapAbilityData>(AbilityType::SpikyTrap).levels) {
            level.minesCount = 1;
            level.spikesCount = 6;
            level.abilityCooldown = 50;
            level.mineSpawnRadius = 2;
            level.mineLifetime = 3;
            level.damage = 5;
            level.spikeDamage = 1;
            level.mineSize = 1;
            level.mineTriggerRadius = 0.5f;
            level.mineDamageRadius = 1;
        }
    }
    // Returns the first active mine of a pool, or null when none is out. The caller names the mine
    // class, the pool type is deduced, and empty entries are passed over.
    template <class Mine, class P> static Mine* Laid(const P& pool) {
        for (const auto& mine : pool.Entities())
            if (mine && mine->gameObject().activeSelf())
                return mine.Get();
        return nullptr;
    }
};

TEST_F(MinesTest, MinesLandAroundTheHeroArmAfterAFifthOfASecondAndExplodeAtATouchOrAtTheirEnd) {
    auto& runes = Add<MagicRuneAbilityBehavior>(AbilityType::MagicRune);
    auto* rune = Laid<MagicRuneMineBehavior>(runes.MinePool());
    ASSERT_NE(rune, nullptr) << "the first rune is laid in the call that adds the ability";
    EXPECT_EQ(audio->Count(MagicRuneAbilityBehavior::MAGIC_RUNE_SETUP_HASH), 1);
    const float distance = (At(*rune) - Core::PlayerBehavior::CenterPosition()).Magnitude();
    // The laying distance may vary by a tenth either way around the spawn radius of 2, so from 1.8
    // to 2.2; the small margin absorbs float rounding.
    EXPECT_GE(distance, 2 * 0.9f - 1e-4f);
    EXPECT_LE(distance, 2 * 1.1f + 1e-4f);

    // A touch while unarmed does nothing; once armed, the enemy standing on it sets it off.
    auto& walker = Enemy(At(*rune));
    // At 0.9 this enemy is outside the trigger and inside the blast, while the next, at 1.5, is
    // outside both.
    auto& beside = Enemy(At(*rune) + Vector2(0.9f, 0));
    auto& far = Enemy(At(*rune) + Vector2(1.5f, 0));
    Steps(5, 0.02);
    EXPECT_FALSE(rune->HasExploded()) << "unarmed for 0.2 s";
    // The total is now 0.3 s, past the arming at 0.2. The walker hasn't moved since it appeared,
    // so an enemy already inside must count once the mine is armed.
    Steps(10, 0.02);
    EXPECT_TRUE(rune->HasExploded());
    EXPECT_FLOAT_EQ(Lost(walker), 2 * 5);
    EXPECT_FLOAT_EQ(Lost(beside), 2 * 5) << "inside the damage radius";
    EXPECT_EQ(Lost(far), 0);
    EXPECT_EQ(audio->Count(MagicRuneMineBehavior::MAGIC_RUNE_EXPLOSION_HASH), 1);
    Steps(52, 0.02);
    EXPECT_FALSE(rune->gameObject().activeSelf()) << "back in the pool a second after";
}

TEST_F(MinesTest, AnUntouchedTrapExplodesAtItsEndStillHurtingAndThrowingItsSpikes) {
    const double start = Engine::Time::timeAsDouble();
    auto& traps = Add<SpikyTrapAbilityBehavior>(AbilityType::SpikyTrap);
    auto* trap = Laid<SpikyTrapBehavior>(traps.TrapPool());
    ASSERT_NE(trap, nullptr);
    // An enemy inside the damage radius but outside the trigger.
    auto& near = Enemy(At(*trap) + Vector2(0.8f, 0));
    // Stops at 2.8 s, shortly before the lifetime of 3 s, to show that the enemy nearby hasn't set
    // the trap off. The loop after it stops on the frame of the blast, so the loss is read before
    // later frames could add hits from spikes.
    Steps(140, 0.02);
    EXPECT_FALSE(trap->HasExploded());
    for (int frame = 0; frame < 20 && !trap->HasExploded(); ++frame)
        Step(0.02);
    ASSERT_TRUE(trap->HasExploded());
    EXPECT_NEAR(Engine::Time::timeAsDouble() - start, 3, 0.05) << "at the end of its lifetime";
    EXPECT_FLOAT_EQ(Lost(near), 2 * 5);
    EXPECT_EQ(Out(traps.SpikePool()), 6);
    EXPECT_EQ(audio->Count(SpikyTrapBehavior::SPIKY_TRAP_EXPLOSION_HASH), 1);
}

// The collider's radius is in the mine's own scale. At scale 2 it has to be halved to 0.25 to keep
// the trigger at 0.5 in the world, while the blast radius does double from 1 to 2.
TEST_F(MinesTest, TheHerosSizeGrowsAMineAndItsBlastButNotItsTrigger) {
    player->RecalculateSizeMultiplier(2);
    auto& runes = Add<MagicRuneAbilityBehavior>(AbilityType::MagicRune);
    auto* rune = Laid<MagicRuneMineBehavior>(runes.MinePool());
    ASSERT_NE(rune, nullptr);
    EXPECT_FLOAT_EQ(rune->transform().localScale().x, 2);
    EXPECT_FLOAT_EQ(rune->DamageRadius, 2);
    EXPECT_FLOAT_EQ(rune->mineTriggerCollider->radius() * rune->transform().localScale().x, 0.5f);
}

TEST_F(MinesTest, TwoTouchesInOneStepExplodeAMineOnce) {
    auto& traps = Add<SpikyTrapAbilityBehavior>(AbilityType::SpikyTrap);
    auto* trap = Laid<SpikyTrapBehavior>(traps.TrapPool());
    ASSERT_NE(trap, nullptr);
    auto& first = Enemy(At(*trap));
    auto& second = Enemy(At(*trap) + Vector2(0.2f, 0));
    // Takes the trap past its 0.2 s of arming, with both enemies within the trigger.
    Steps(12, 0.02);
    // Both enters of one physics step, as the step reports them: the trigger was still on for both.
    trap->OnTriggerEnter(*first.enemyCollider);
    // Calling the handler directly bypasses the physics, so only the trap's own check can stop a
    // repeat. A second blast would show as 20 lost, twelve spikes or two sounds.
    trap->OnTriggerEnter(*second.enemyCollider);
    EXPECT_FLOAT_EQ(Lost(first), 2 * 5) << "one blast";
    EXPECT_FLOAT_EQ(Lost(second), 2 * 5);
    EXPECT_EQ(Out(traps.SpikePool()), 6) << "one ring of spikes";
    EXPECT_EQ(audio->Count(SpikyTrapBehavior::SPIKY_TRAP_EXPLOSION_HASH), 1);
}

TEST_F(MinesTest, AnUpgradeDoesNotMoveTheNextLayingAndLaidMinesOutliveAClear) {
    auto& runes = Add<MagicRuneAbilityBehavior>(AbilityType::MagicRune);
    for (auto& level : Data<MagicRuneAbilityData>(AbilityType::MagicRune).levels)
        level.abilityCooldown = 1;
    // The running wait was read from the first level (50 s); the upgrade changes what comes next.
    Steps(10, 0.02);
    Data<MagicRuneAbilityData>(AbilityType::MagicRune).Upgrade(1);
    Steps(10, 0.02);
    // An upgrade that restarted the cycle would have laid a second rune and played its sound
    // again.
    EXPECT_EQ(audio->Count(MagicRuneAbilityBehavior::MAGIC_RUNE_SETUP_HASH), 1);
    // Looked up before the clear, since the rune is followed on its own from there on.
    auto* rune = Laid<MagicRuneMineBehavior>(runes.MinePool());
    ASSERT_NE(rune, nullptr);
    runes.Clear();
    // Ends at about 3.4 s: after the rune's lifetime of 3 s, but before the further second after
    // which an exploded rune goes back.
    Steps(150, 0.02);
    EXPECT_TRUE(rune->HasExploded()) << "a laid rune finishes on its own";
}

// Each case breaks one key of a single level. The record must be dropped, leaving the database
// empty, and the logged error must give the file, the position in the JSON and the key, such as
// "broken.json: abilities[0].levels[0].mineLifetime".
TEST_F(StrikesAndMinesTest, LevelsWithNoCountIntervalLifetimeOrRateAreRefusedWithFileAndKey) {
    struct Case {
        const char* kind;
        const char* level;
        const char* key;
    } cases[] = {
        {"LightningAmuletAbilityData",
         R"({"lightningsCount": 0, "abilityCooldown": 1, "durationBetweenHits": 0.1})", "lightningsCount"},
        {"LightningAmuletAbilityData",
         R"({"lightningsCount": 1, "abilityCooldown": 1, "durationBetweenHits": 0})", "durationBetweenHits"},
        {"ThunderRingAbilityData",
         R"({"ballLightningCount": -1, "abilityCooldown": 1, "durationBetweenHits": 0.1})",
         "ballLightningCount"},
        {"MagicRuneAbilityData", R"({"mineLifetime": 0})", "mineLifetime"},
        {"SpikyTrapAbilityData", R"({"abilityCooldown": -2})", "abilityCooldown"},
        {"ShootingStarAbilityData", R"({"abilityCooldown": 3, "projectileLifetime": -1})",
         "projectileLifetime"},
        {"VoidStarAbilityData", R"({"projectilesCount": 0})", "projectilesCount"},
        {"SolarMagnifierAbilityData",
         R"({"abilityCooldown": 3, "projectileLifetime": 2, "timeBetweenProjectiles": 0.2, "projectileCount": 1,
             "damageRate": 0, "projectileSpeed": 5})",
         "damageRate"},
        {"LunarProjectorAbilityData",
         R"({"projectileCount": 4, "projectileLifetime": 0, "abilityCooldown": 1})", "projectileLifetime"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + std::string(" ") + c.key);
        // A new capture for each case, so that an error logged for an earlier one can't satisfy
        // this check.
        Engine::LogCapture capture;
        const std::string text =
            std::string(R"({"abilities": [{"kind": ")") + c.kind + R"(", "levels": [)" + c.level + "]}]}";
        AbilitiesDatabase refused = AbilitiesDatabase::FromText(text, "broken.json");
        EXPECT_EQ(refused.AbilitiesCount(), 0);
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error,
                                     std::string("broken.json: abilities[0].levels[0].") + c.key));
    }
}

} // namespace

namespace {

// Compares the shipped records with a fixed table, so changing a number, a kind or an evolution's
// base means changing both. In the four pairs here the evolution's number is its base's plus 200,
// as with 2 and 202.
TEST(StrikeAndOrbitRecordsTest, TheShippedCatalogueHoldsEachAtItsNumberAndEachEvolutionConsumesItsBase) {
    const AbilitiesDatabase database = AbilitiesDatabase::Load();
    struct Case {
        AbilityType type;
        std::string_view kind;
        int number;
        AbilityType base; // the ability itself for a base active
    } cases[] = {
        {AbilityType::LightningAmulet, LightningAmuletAbilityData::KIND, 2, AbilityType::LightningAmulet},
        {AbilityType::ThunderRing, ThunderRingAbilityData::KIND, 202, AbilityType::LightningAmulet},
        {AbilityType::MagicRune, MagicRuneAbilityData::KIND, 5, AbilityType::MagicRune},
        {AbilityType::SpikyTrap, SpikyTrapAbilityData::KIND, 205, AbilityType::MagicRune},
        {AbilityType::ShootingStar, "ShootingStarAbilityData", 0, AbilityType::ShootingStar},
        {AbilityType::VoidStar, "VoidStarAbilityData", 200, AbilityType::ShootingStar},
        {AbilityType::SolarMagnifier, "SolarMagnifierAbilityData", 9, AbilityType::SolarMagnifier},
        {AbilityType::LunarProjector, "LunarProjectorAbilityData", 209, AbilityType::SolarMagnifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind));
        const AbilityData* data = database.GetAbility(c.type);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(static_cast<int>(data->type), c.number);
        EXPECT_EQ(data->KindName(), c.kind);
        EXPECT_TRUE(data->isActiveAbility);
        // A base active names itself as its base in the table, so differing types mark an
        // evolution.
        EXPECT_EQ(data->isEvolution, c.base != c.type);
        if (c.base == c.type)
            continue;
        bool consumesBase = false;
        // One matching requirement is enough, and others may stand beside it. Levels count from 0,
        // so a base with five levels must be at level 4.
        for (const EvolutionRequirement& requirement : data->evolutionRequirements)
            consumesBase |=
                requirement.abilityType == c.base && requirement.shouldRemoveAfterEvolution &&
                requirement.requiredAbilityLevel == database.GetAbility(c.base)->LevelsCount() - 1;
        EXPECT_TRUE(consumesBase) << "taken at the base's last level, in its place";
    }
}

} // namespace
