/*
 * Checks how a run is configured, scaled, scored, saved and restored. Configuring sets mode, tier
 * and seed in the session and writes them to the run record; a restore goes the other way and also
 * sets the lobby's tier. Daily runs derive their seed from the UTC date and their modifiers from
 * the seed, so the tests pin the clock to fixed days. Multipliers combine the tier with endless
 * loops, daily modifiers and talents. The lobby's selection is static and has to be put back after
 * tests that change it.
 */
#include "engine/Clock.h"
#include "meta/session/DifficultyTier.h"
#include "meta/session/RunModifierUtility.h"
#include "tests/support/SessionServicesTest.h"

#include <gtest/gtest.h>

using namespace Quellhorn;
using namespace Quellhorn::Meta::Session;
using Meta::Records::TalentTreeIds;

namespace {

class GameSessionManagerTest : public Testing::SessionServicesTest {
protected:
    void TearDown() override {
        // Takes out a pinned date, which would otherwise decide the daily seed of later tests.
        Engine::Clock::ResetSources();
        // The selected tier outlives the session object, so it is set back to Normal by hand.
        QHDifficultySelection::Set(DifficultyTier::Normal);
        SessionServicesTest::TearDown();
    }

    // Pins the UTC clock to noon of the day "yyyyMMdd".
    static void PinDate(int year, unsigned month, unsigned day) {
        const auto date = std::chrono::sys_days{std::chrono::year{year} / std::chrono::month{month} /
                                                std::chrono::day{day}};
        // Captures the date by value, because the clock calls this long after PinDate has
        // returned. Noon is twelve hours from either change of day.
        Engine::Clock::SetUtcNowSource([date] { return Engine::Clock::TimePoint(date) + std::chrono::hours(12); });
    }

    // Reduces modifiers to their ids, which gtest can compare and print.
    static std::vector<std::string> Ids(const std::vector<RunModifierDefinition>& modifiers) {
        std::vector<std::string> ids;
        for (const RunModifierDefinition& modifier : modifiers)
            ids.push_back(modifier.Id);
        return ids;
    }
};

// Values outside the four tiers, above or below, are labelled with their number and get Normal's
// factors and points, so an odd value in a save still gives a playable run.
TEST(DifficultyTierTest, EachTierAndAValueOutsideThemHaveTheirValues) {
    const struct {
        int32_t tier;
        const char* label;
        float hp, damage, reward;
        int32_t points;
    } cases[] = {{0, "Easy", 0.75f, 0.75f, 0.75f, 1},   {1, "Normal", 1, 1, 1, 2},
                 {2, "Hard", 1.35f, 1.25f, 1.25f, 4},   {3, "Nightmare", 1.75f, 1.5f, 1.5f, 7},
                 {7, "7", 1, 1, 1, 2},                  {-1, "-1", 1, 1, 1, 2}};
    for (const auto& c : cases) {
        const auto tier = static_cast<DifficultyTier>(c.tier);
        EXPECT_EQ(DifficultyTierExtensions::DisplayLabel(tier), c.label);
        EXPECT_EQ(DifficultyTierExtensions::EnemyHpMultiplier(tier), c.hp) << c.tier;
        EXPECT_EQ(DifficultyTierExtensions::EnemyDamageMultiplier(tier), c.damage) << c.tier;
        EXPECT_EQ(DifficultyTierExtensions::RewardMultiplier(tier), c.reward) << c.tier;
        EXPECT_EQ(DifficultyTierExtensions::TalentPointsPerBossKill(tier), c.points) << c.tier;
    }
}

TEST(DifficultyTierTest, TheSelectionCyclesRoundBothWays) {
    QHDifficultySelection::Set(DifficultyTier::Nightmare);
    QHDifficultySelection::CycleNext();
    EXPECT_EQ(QHDifficultySelection::Selected(), DifficultyTier::Easy);
    QHDifficultySelection::CyclePrevious();
    EXPECT_EQ(QHDifficultySelection::Selected(), DifficultyTier::Nightmare);
    // From a value outside the tiers the next step lands on the first one. A plain remainder would
    // give (9 + 1) % 4 = 2, which is Hard.
    QHDifficultySelection::Set(static_cast<DifficultyTier>(9));
    QHDifficultySelection::CycleNext();
    EXPECT_EQ(QHDifficultySelection::Selected(), DifficultyTier::Easy);
    // No fixture tidies up after this test, so it restores the selection itself.
    QHDifficultySelection::Set(DifficultyTier::Normal);
}

TEST(RunModifierUtilityTest, TheSeedOfADayWrapsAsThirtyTwoBits) {
    // The date is read as a number and multiplied by 31337: 634890785037, of which the low 32 bits
    // are 3530592525, or -764374771 as a signed value.
    EXPECT_EQ(RunModifierUtility::DailySeedOf("20260101"), -764374771);
    // 99991231 × 31337 is far past 32 bits; the wrapped bits are the same on every machine.
    EXPECT_EQ(RunModifierUtility::DailySeedOf("99991231"), static_cast<int32_t>(99991231u * 31337u));
    EXPECT_EQ(RunModifierUtility::DailySeedOf(""), 0);
    // Text that is not a number throughout gives 0. The leading 2026 is not used, which would have
    // given 63488762.
    EXPECT_EQ(RunModifierUtility::DailySeedOf("2026-01-01"), 0);
}

// The ids are written out, so a change to the seed, the generator, the shuffle or the order of the
// modifier lists shows up here. Players on the same day must get the same three.
TEST(RunModifierUtilityTest, ThreeFixedDaysGiveTheirModifiersTwoBlessingsThenACurse) {
    const struct {
        const char* date;
        std::vector<std::string> ids;
    } cases[] = {
        {"20260101", {"bless_slots", "bless_chests", "curse_fragile"}},
        {"20261220", {"bless_xp", "bless_slots", "curse_horde"}},
        {"20270704", {"bless_xp", "bless_chests", "curse_horde"}},
    };
    for (const auto& c : cases) {
        const int32_t seed = RunModifierUtility::DailySeedOf(c.date);
        std::vector<std::string> ids;
        for (const RunModifierDefinition& modifier : RunModifierUtility::GetDailyModifiers(seed))
            ids.push_back(modifier.Id);
        EXPECT_EQ(ids, c.ids) << c.date;
        // The same seed, asked again, gives the same three.
        std::vector<std::string> again;
        // Asks a second time to show that no generator state is carried from one call to the next.
        for (const RunModifierDefinition& modifier : RunModifierUtility::GetDailyModifiers(seed))
            again.push_back(modifier.Id);
        EXPECT_EQ(again, ids);
    }
}

TEST(RunModifierUtilityTest, ShuffleDrawsFromTheBack) {
    std::vector<RunModifierDefinition> list{RunModifierUtility::BlessingXp, RunModifierUtility::BlessingChests,
                                            RunModifierUtility::BlessingSlots};
    Engine::SeededRandom generator(5);
    // Copied before the shuffle, so the copy replays the very draws the shuffle is going to take.
    Engine::SeededRandom copy = generator;
    RunModifierUtility::Shuffle(list, generator);
    std::vector<std::string> expected{"bless_xp", "bless_chests", "bless_slots"};
    // With three entries the last one is swapped with index Next(3), then the middle one with
    // index Next(2); the first needs no draw. Both the number and the order of draws matter, since
    // another scheme would change the modifiers of a given day.
    for (int n = 3; n >= 2; --n)
        std::swap(expected[static_cast<size_t>(n - 1)], expected[static_cast<size_t>(copy.Next(n))]);
    std::vector<std::string> ids;
    for (const RunModifierDefinition& modifier : list)
        ids.push_back(modifier.Id);
    EXPECT_EQ(ids, expected);
}

TEST(EndlessFactorTest, GrowsQuicklyForTwentyLoopsAndSlowlyAfter) {
    const struct {
        int32_t loops;
        float factor;
    } cases[] = {{0, 1}, {1, 1.15f}, {20, 4.0f}, {21, 4.0075f}, {40, 4.15f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(GameSessionManager::EndlessFactor(c.loops), c.factor) << c.loops;
    // The same single-precision steps as the game takes, bit for bit.
    const float a = 0.15f * 21.0f;
    EXPECT_EQ(GameSessionManager::EndlessFactor(21), 1.0f + std::min(a, 3.0f) + std::max(a - 3.0f, 0.0f) * 0.05f);
}

TEST_F(GameSessionManagerTest, ADailyRunPlaysAtNormalWithTheDaysSeedWhateverTheLobbysTier) {
    PinDate(2026, 1, 1);
    QHDifficultySelection::Set(DifficultyTier::Nightmare);
    // Leaves a Hard endless run with one loop behind, so the checks show that the daily
    // configuration replaces tier, mode and loop count and takes nothing from the lobby either.
    session->ConfigureEndless(DifficultyTier::Hard);
    session->IncrementEndlessLoop();
    session->ConfigureDailyChallenge(true);
    EXPECT_EQ(session->GetRunMode(), RunMode::DailyChallenge);
    EXPECT_EQ(session->Difficulty(), DifficultyTier::Normal);
    EXPECT_EQ(session->EndlessLoopCount(), 0);
    EXPECT_EQ(session->DailySeed(), -764374771);
    EXPECT_TRUE(session->IsDailyScoredRun());
    EXPECT_EQ(Ids(session->ActiveModifiers()), Ids(RunModifierUtility::GetDailyModifiers(-764374771)));
    // The record is filled by configuring alone; no separate save call is needed for the context
    // to be there.
    EXPECT_TRUE(Run().HasSessionContext());
    EXPECT_EQ(Run().SavedRunMode(), RunMode::DailyChallenge);
    EXPECT_EQ(Run().SavedDifficulty(), DifficultyTier::Normal);
    EXPECT_EQ(Run().SavedDailySeed(), -764374771);
}

// The context holds the seed but no modifier list, so a restore rebuilds the three from the saved
// seed. Taking the date from the clock instead would switch a run in progress to the next day's
// modifiers.
TEST_F(GameSessionManagerTest, TheModifiersOfADayComeBackWithARestoredRun) {
    PinDate(2026, 12, 20);
    session->ConfigureDailyChallenge(false);
    const std::vector<std::string> configured = Ids(session->ActiveModifiers());
    // The next day's process restores the run begun the day before, with that day's three.
    RestartWithManagers();
    PinDate(2026, 12, 21);
    ASSERT_TRUE(session->TryRestoreSessionFromSave());
    EXPECT_EQ(Ids(session->ActiveModifiers()), configured);
    EXPECT_EQ(session->DailySeed(), RunModifierUtility::DailySeedOf("20261220"));
    // Whether the run is scored belongs to the context too and comes back as it was configured.
    EXPECT_FALSE(session->IsDailyScoredRun());
}

TEST_F(GameSessionManagerTest, ARestoreWithoutAContextChangesNothing) {
    session->ConfigureEndless(DifficultyTier::Hard);
    session->IncrementEndlessLoop();
    // Clears the saved context only. The live session keeps its Hard endless run with one loop, as
    // the checks after the refused restore show.
    session->ClearSessionContext();
    // Differs from the session's tier on purpose, so a restore that touched the lobby's choice
    // would be noticed.
    QHDifficultySelection::Set(DifficultyTier::Easy);
    EXPECT_FALSE(session->TryRestoreSessionFromSave());
    EXPECT_EQ(session->GetRunMode(), RunMode::Endless);
    EXPECT_EQ(session->Difficulty(), DifficultyTier::Hard);
    EXPECT_EQ(session->EndlessLoopCount(), 1);
    EXPECT_EQ(QHDifficultySelection::Selected(), DifficultyTier::Easy);
    // The cleared record holds a campaign run at Normal.
    EXPECT_EQ(Run().SavedRunMode(), RunMode::Campaign);
    EXPECT_EQ(Run().SavedDifficulty(), DifficultyTier::Normal);
    EXPECT_EQ(Run().SavedEndlessLoopCount(), 0);
}

// The restart replaces the managers, so mode, loops and tier can only come from the saved data.
// The lobby's selection follows the restored run.
TEST_F(GameSessionManagerTest, ARestoreTakesTheRunsContextAndTier) {
    session->ConfigureEndless(DifficultyTier::Nightmare);
    session->IncrementEndlessLoop();
    session->IncrementEndlessLoop();
    RestartWithManagers();
    ASSERT_TRUE(session->TryRestoreSessionFromSave());
    EXPECT_EQ(session->GetRunMode(), RunMode::Endless);
    EXPECT_EQ(session->EndlessLoopCount(), 2);
    EXPECT_EQ(QHDifficultySelection::Selected(), DifficultyTier::Nightmare);
    // Two loops give a factor of 1 + 2 × 0.15 = 1.3, applied to both health (1.75 × 1.3 = 2.275)
    // and damage (1.5 × 1.3 = 1.95).
    EXPECT_FLOAT_EQ(session->GetEnemyHpMultiplier(), 1.75f * 1.3f);
    EXPECT_FLOAT_EQ(session->GetEnemyDamageMultiplier(), 1.5f * 1.3f);
    EXPECT_EQ(session->LifetimeStats()->EndlessLoopsBest(), 2);
}

TEST_F(GameSessionManagerTest, TheDailyModifiersScaleEnemiesAndRewards) {
    // 2 January 2026 plays Swift Growth, Treasure Tide and Restless Horde; the 3rd Treasure Tide,
    // Expanded Mind and Fragile Hero.
    struct Case {
        const char* date;
        float hp, damage, reward;
    };
    const Case cases[] = {
        {"20260102", 1.15f, 1, 1.0f * 1.1f * 1.2f * 1.15f},
        {"20260103", 1, 1.2f, 0},
    };
    // Unlocked at no cost, because a new tree has no points. It puts the 1.1 into the reward
    // product of the first case.
    session->TalentTree()->TryUnlock(TalentTreeIds::GoldenInstinct, 0);
    for (const Case& c : cases) {
        const int year = std::stoi(std::string(c.date).substr(0, 4));
        const auto month = static_cast<unsigned>(std::stoi(std::string(c.date).substr(4, 2)));
        const auto day = static_cast<unsigned>(std::stoi(std::string(c.date).substr(6, 2)));
        PinDate(year, month, day);
        session->ConfigureDailyChallenge(true);
        EXPECT_FLOAT_EQ(session->GetEnemyHpMultiplier(), c.hp) << c.date;
        EXPECT_FLOAT_EQ(session->GetEnemyDamageMultiplier(), c.damage) << c.date;
        // A reward of 0 in the table means that it is not checked for that day.
        if (c.reward > 0) {
            // Compared exactly, so the table multiplies in single precision and from left to
            // right; another order could differ in the last bit.
            EXPECT_EQ(session->GetRewardMultiplier(), c.reward) << c.date;
        }
    }
}

// A kill is worth 10, a second 1 and a combo 25 before the reward factor. Five kills give 50 ×
// 0.75 = 37.5 and go up to 38, while three give 22.5 and go down to 22; six seconds give 4.5 and
// go down to 4. Rounding halves upwards would make these 23 and 5.
TEST_F(GameSessionManagerTest, TheDailyScoreRoundsHalvesToTheEvenNeighbour) {
    // Easy's reward factor of 0.75 puts some bases exactly on a half.
    session->ConfigureCampaign(DifficultyTier::Easy);
    const struct {
        int32_t kills;
        float time;
        int32_t combos;
        int32_t score;
    } cases[] = {{5, 0, 0, 38}, {3, 0, 0, 22}, {0, 2.9f, 0, 2}, {0, 6, 0, 4}, {0, 0, 2, 38}, {1, 1.5f, 1, 27}};
    for (const auto& c : cases)
        EXPECT_EQ(session->CalculateDailyScore(c.kills, c.time, c.combos), c.score)
            << c.kills << " kills, " << c.time << " s, " << c.combos << " combos";
    session->ConfigureCampaign(DifficultyTier::Normal);
    // Counts past what 32 bits can sum are held at the largest score instead of wrapping negative.
    EXPECT_GT(session->CalculateDailyScore(INT32_MAX, 0, INT32_MAX), 0);
}

// Talents take effect on the next read, without configuring a run again. One reroll is the base,
// and the talent makes it two.
TEST_F(GameSessionManagerTest, TalentsAndRelicsAddRerollsAndSlots) {
    EXPECT_EQ(session->GetBonusRerolls(), 1);
    EXPECT_EQ(session->GetPassiveSlotBonus(), 0);
    session->TalentTree()->TryUnlock(TalentTreeIds::ExtraReroll, 0);
    session->TalentTree()->TryUnlock(TalentTreeIds::ExpandedMind, 0);
    EXPECT_EQ(session->GetBonusRerolls(), 2);
    EXPECT_EQ(session->GetPassiveSlotBonus(), 1);
    EXPECT_FLOAT_EQ(session->GetTalentGoldMultiplier(), 1);
    session->TalentTree()->TryUnlock(TalentTreeIds::GoldenInstinct, 0);
    EXPECT_FLOAT_EQ(session->GetTalentGoldMultiplier(), 1.1f);
}

// Configuring counts the bonus rerolls before it empties the held relics. The token therefore
// gives 1 + 1 = 2 in the run that follows and nothing in the one after; the opposite order would
// lose it.
TEST_F(GameSessionManagerTest, ARerollTokenHeldWhenTheNextRunIsConfiguredAddsOneReroll) {
    session->ConfigureCampaign(DifficultyTier::Normal);
    EXPECT_EQ(Run().RerollsRemaining(), 1);
    ASSERT_TRUE(relics->TryGrantRelic(relics->GetRelicById("reroll_token")));
    ASSERT_TRUE(relics->TryGrantRelic(relics->GetRelicById("qh_core")));
    // The slot bonus is different: it is read from the relics held at the moment and applies at
    // once.
    EXPECT_EQ(session->GetPassiveSlotBonus(), 1);
    // The token counts for the run configured next, then leaves with the reset.
    session->ConfigureCampaign(DifficultyTier::Normal);
    EXPECT_EQ(Run().RerollsRemaining(), 2);
    EXPECT_TRUE(Run().ActiveRelicIds().empty());
    session->ConfigureCampaign(DifficultyTier::Normal);
    EXPECT_EQ(Run().RerollsRemaining(), 1);
}

// With no records bound, configuring and counting loops must still work, while restoring and
// granting report failure. The readers fall back to their base values, 1 for the reroll count and
// the multipliers, instead of reaching through a null record.
TEST_F(GameSessionManagerTest, WithoutRecordsEveryFactorIsNeutral) {
    session->BindSaves(nullptr, nullptr, nullptr, nullptr, nullptr);
    session->ConfigureDailyChallenge(true);
    session->IncrementEndlessLoop();
    EXPECT_FALSE(session->TryRestoreSessionFromSave());
    EXPECT_EQ(session->GetBonusRerolls(), 1);
    EXPECT_FLOAT_EQ(session->GetTalentGoldMultiplier(), 1);
    EXPECT_FALSE(relics->TryGrantRandomRelic());
    EXPECT_FALSE(relics->HasRelic("qh_core"));
    EXPECT_FLOAT_EQ(relics->GetMaxHpMultiplier(), 1);
}

} // namespace
