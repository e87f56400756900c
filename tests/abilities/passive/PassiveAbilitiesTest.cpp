/*
 * Checks the passive abilities through the hero's own numbers: the stat factors, damage reduction,
 * timed regeneration and the heal filler, and then the refusal of records with a zero cooldown.
 * Each case writes known values into the database before adding the ability, and raises it by
 * picking the same record again. Clear must undo what the ability did to the hero, but the
 * manager's record of ownership is removed separately.
 */
#include "abilities/passive/PassiveAbilityBehaviors.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "tests/abilities/passive/AbilityRunFixture.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace Quellhorn;
using namespace Quellhorn::Core::Abilities;
using Core::AbilityType;
using Core::PlayerBehavior;

namespace {

class PassiveAbilitiesTest : public Testing::AbilityRunTest {};

// Each stat passive, owned at level 0 then raised to level 1, moves its stat by the level's own
// factor (never a product of levels), and its Clear brings the stat back.
TEST_F(PassiveAbilitiesTest, EachStatPassiveGivesItsLevelsFactorAndClearGivesItBack) {
    struct Case {
        AbilityType type;
        std::function<float(const PlayerBehavior&)> stat;
    } cases[] = {
        {AbilityType::Magnet, [](const PlayerBehavior& p) { return std::sqrt(p.MagnetRadiusSqr()); }},
        {AbilityType::MoveSpeed, [](const PlayerBehavior& p) { return p.Speed(); }},
        {AbilityType::Damage, [](const PlayerBehavior& p) { return p.Damage(); }},
        {AbilityType::MaxHP, [](const PlayerBehavior& p) { return p.HP(); }},
        {AbilityType::XP, [](const PlayerBehavior& p) { return p.XPMultiplier(); }},
        {AbilityType::Cooldown, [](const PlayerBehavior& p) { return p.CooldownMultiplier(); }},
        {AbilityType::ProjectileSpeed, [](const PlayerBehavior& p) { return p.ProjectileSpeedMultiplier(); }},
        {AbilityType::Size, [](const PlayerBehavior& p) { return p.SizeMultiplier(); }},
        {AbilityType::Duration, [](const PlayerBehavior& p) { return p.DurationMultiplier(); }},
        {AbilityType::IncreasedGold, [](const PlayerBehavior& p) { return p.GoldMultiplier(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        AbilityData& data = *database->GetAbility(c.type);
        ASSERT_GE(data.LevelsCount(), 2);
        const float factors[] = {1.1f, 1.25f};
        // The cooldown passive shortens: its factors stay below 1.
        const bool shortens = c.type == AbilityType::Cooldown;
        for (int level = 0; level < 2; ++level) {
            // The record hands out its levels as const, so the cast is what lets the test set
            // them. Both levels are written before the ability is added, and an unknown level
            // class fails the test rather than leaving shipped values in place.
            auto* row = const_cast<AbilityLevel*>(data.GetAbilityLevel(level));
            const float factor = shortens ? 1 / factors[level] : factors[level];
            if (auto* cooldown = dynamic_cast<CooldownAbilityLevel*>(row))
                cooldown->cooldownMultiplier = factor;
            else if (auto* stat = dynamic_cast<StatFactorAbilityLevel*>(row))
                stat->value = factor;
            else
                FAIL() << "unexpected level class";
        }
        // Read before the ability is added, so both ratios compare with the bare hero. Were levels
        // multiplied together, the second would be 1.375 instead of 1.25.
        const float base = c.stat(*player);
        Core::IAbilityBehavior* owned = manager->AddAbility(data, 0);
        ASSERT_NE(owned, nullptr);
        const float at0 = c.stat(*player) / base;
        manager->PickAbility(data);
        const float at1 = c.stat(*player) / base;
        if (shortens) {
            EXPECT_NEAR(at0, 1 / 1.1f, 1e-4);
            EXPECT_NEAR(at1, 1 / 1.25f, 1e-4);
        } else {
            EXPECT_NEAR(at0, 1.1f, 1e-4);
            EXPECT_NEAR(at1, 1.25f, 1e-4) << "the level's own factor, not 1.1 x 1.25";
        }
        owned->Clear();
        EXPECT_NEAR(c.stat(*player), base, 1e-4);
        // Clear has already restored the stat; the step and the removal from the save let the next
        // passive start unowned.
        Step();
        manager->Save().RemoveAbility(c.type);
    }
}

TEST_F(PassiveAbilitiesTest, TheArmourTakesItsPercentAwayAndClearingItPushesZero) {
    auto& data = Data<DamageReductionAbilityData>(AbilityType::DamageReduction);
    // 20 percent off leaves a multiplier of 1 - 0.2 = 0.8, and clearing must bring it back to
    // exactly 1.
    data.levels[0].damageReductionPercent = 20;
    auto& armour = Add<DamageReductionAbilityBehavior>(AbilityType::DamageReduction);
    EXPECT_FLOAT_EQ(player->DamageReductionMultiplier(), 0.8f);
    armour.Clear();
    EXPECT_FLOAT_EQ(player->DamageReductionMultiplier(), 1);
}

TEST_F(PassiveAbilitiesTest,
       RegenerationHealsAtOnceThenEveryCooldownUnderTheMultiplierAndKeepsCountOnUpgrade) {
    auto& data = Data<RestoreHPAbilityData>(AbilityType::RestoreHP);
    for (auto& level : data.levels) {
        level.cooldown = 10;
        level.restoredHPPercent = 5;
    }
    // Shortens the cooldown of 10 s to 8 s. The damage after it leaves room for healing, since
    // heals are found below by watching the HP rise.
    player->RecalculateCooldownMuliplier(0.8f);
    player->TakeDamage(90);
    const double start = Engine::Time::timeAsDouble();
    std::vector<double> heals;
    float last = player->HP();
    auto& regeneration = Add<RestoreHPAbilityBehavior>(AbilityType::RestoreHP);
    // The first heal happens while the ability is being added, before any step, so it is noted by
    // hand at time 0.
    if (player->HP() > last)
        heals.push_back(0);
    last = player->HP();
    // 1800 frames are 18 s, which holds the heals at 0, 8 and 16 but not the one at 24. The
    // upgrade comes at 5 s: if it restarted the count, the next heal would come at 13, and if it
    // healed by itself, a fourth entry would appear.
    for (int frame = 0; frame < 1800; ++frame) {
        if (frame == 500)
            manager->PickAbility(data);
        Step(0.01);
        if (player->HP() > last)
            heals.push_back(Engine::Time::timeAsDouble() - start);
        last = player->HP();
    }
    ASSERT_EQ(heals.size(), 3u);
    // The allowed error grows by about one frame of 0.01 s for each wait.
    EXPECT_NEAR(heals[0], 0, 1e-9);
    EXPECT_NEAR(heals[1], 8, 0.011) << "the upgrade at 5 s does not restart the count";
    EXPECT_NEAR(heals[2], 16, 0.022);
    EXPECT_EQ(regeneration.levelId, 1);

    regeneration.Clear();
    EXPECT_FALSE(regeneration.IsHealing());
}

TEST_F(PassiveAbilitiesTest, PickingAnOwnedHealFillerHealsAgainAndKeepsLevelZero) {
    auto& data = Data<HealEndgameAbilityData>(AbilityType::HealEndgame);
    EXPECT_EQ(HealEndgameAbilityLevel{}.healPersentage, 40);
    data.levels[0].healPersentage = 40;
    // For a hero of 100 HP without armour the values run 10, 50 after the first heal, 20 after the
    // second hit and 60 after the pick, so no heal is cut off at full health.
    player->TakeDamage(90);
    const float hurt = player->HP();
    Add<HealEndgameAbilityBehavior>(AbilityType::HealEndgame);
    EXPECT_FLOAT_EQ(player->HP(), hurt + 40);
    // Past the hit's invulnerability, so the next hit counts.
    Steps(30, 0.02);
    player->TakeDamage(30);
    const float again = player->HP();
    // Makes sure the second hit landed; had the hero still been invulnerable, the next check would
    // measure a heal from the wrong starting point.
    ASSERT_LT(again, hurt + 40);
    manager->PickAbility(data);
    EXPECT_FLOAT_EQ(player->HP(), again + 40);
    EXPECT_EQ(manager->GetAbilityLevel(AbilityType::HealEndgame), 0);
}

// Two records have a zero, one of them only in its second level, and each is dropped whole with
// one error. The errors name places in the file, while the magnet, third there, becomes entry 0 of
// the database.
TEST(PassiveRecordsTest, ZeroCooldownsAreRefusedAtLoadWithTheirKey) {
    Engine::LogCapture log;
    AbilitiesDatabase database = AbilitiesDatabase::FromText(
        R"({"abilities": [
            {"kind": "RestoreHPAbilityData", "levels": [{"restoredHPPercent": 2, "cooldown": 0}]},
            {"kind": "CooldownAbilityData", "levels": [{"cooldownMultiplier": 0.9}, {"cooldownMultiplier": 0}]},
            {"kind": "MagnetAbilityData", "type": 3, "levels": [{"radiusMultiplier": 1.5}]}
        ]})",
        "passives.json");
    ASSERT_EQ(database.AbilitiesCount(), 1);
    EXPECT_EQ(database.GetAbility(0)->type, AbilityType::Magnet) << "the stored type is not trusted";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "passives.json: abilities[0].levels[0].cooldown"));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "passives.json: abilities[1].levels[1].cooldownMultiplier"));
}

} // namespace
