/*
 * Checks how relics are granted and what the held ones add up to. The manager keeps its held ids
 * in the run record, looks them up in the relic database and notes grants in the codex. Tests
 * therefore drive it from two sides: they write ids straight into the record, or replace the clock
 * that seeds the draw. DrawOf repeats a draw with the same seed, so that a grant can be predicted
 * instead of hard-coded.
 */
#include "engine/Clock.h"
#include "tests/support/SessionServicesTest.h"

#include <gtest/gtest.h>

using namespace Quellhorn;
using namespace Quellhorn::Meta::Relics;

namespace {

class RelicsManagerTest : public Testing::SessionServicesTest {
protected:
    void SetUp() override {
        SessionServicesTest::SetUp();
        // Starts from a campaign run, so draws are seeded by the tick count unless a test switches
        // to a daily run.
        session->ConfigureCampaign(Meta::Session::DifficultyTier::Normal);
    }
    void TearDown() override {
        // The tick sources capture locals of the test by reference, and those are gone by now;
        // they must not be called again.
        Engine::Clock::ResetSources();
        SessionServicesTest::TearDown();
    }

    // Puts `ids` in the run record as a save (edited or not) may hold them.
    void Hold(std::vector<std::string> ids) { Run().activeRelicIds = std::move(ids); }
    // The default relic the generator of `seed` draws.
    const RelicData* DrawOf(int32_t seed) {
        // Builds a new generator for each call, so a prediction neither depends on earlier draws
        // nor disturbs the manager's.
        Engine::SeededRandom generator(seed);
        return relics->database->GetRandom(generator);
    }
};

TEST_F(RelicsManagerTest, TheDefaultTableHoldsTheNineRelicsInOrder) {
    std::vector<std::string> ids;
    for (const RelicData& relic : relics->database->Relics())
        ids.push_back(relic.Id());
    EXPECT_EQ(ids, (std::vector<std::string>{"qh_core", "glass_soul", "magnet_heart", "combo_lens", "boss_hunter",
                                             "time_shard", "lucky_coin", "phoenix_ash", "reroll_token"}));
    // A second setup leaves a filled table alone.
    relics->database->SetupDefaultRelics();
    EXPECT_EQ(relics->database->Relics().size(), 9u);
    EXPECT_EQ(relics->GetRelicById("phoenix_ash")->EffectType(), RelicEffectType::PhoenixRevive);
    EXPECT_EQ(relics->GetRelicById("nothing"), nullptr);
}

// The source counts its calls and returns a different value for each, 7919, 15838 and so on, so
// the count shows whether a draw was even begun.
TEST_F(RelicsManagerTest, AFourthRelicIsRefusedBeforeAnyDraw) {
    int ticksAsked = 0;
    Engine::Clock::SetTickCountSource([&] { return ++ticksAsked * int64_t{7919}; });
    int granted = 0;
    // A draw may hit a relic already held and grant nothing, hence up to 40 tries for three
    // grants.
    for (int chest = 0; chest < 40 && granted < 3; ++chest)
        granted += relics->TryGrantRandomRelic() ? 1 : 0;
    ASSERT_EQ(granted, 3);
    const int asked = ticksAsked;
    EXPECT_FALSE(relics->TryGrantRandomRelic());
    EXPECT_EQ(ticksAsked, asked) << "no draw once three are held";
    EXPECT_EQ(Run().ActiveRelicIds().size(), 3u);
    // Each grant was recorded in the codex, in grant order.
    EXPECT_EQ(session->Codex()->DiscoveredRelicIds(), Run().ActiveRelicIds());
}

TEST_F(RelicsManagerTest, OutsideDailyRunsTheDrawFollowsTheTickCount) {
    int64_t tick = 0;
    Engine::Clock::SetTickCountSource([&] { return tick; });
    // Two tick counts whose draws differ.
    int64_t other = 1;
    // Without a seed that draws another relic, the second half could not tell the new tick count
    // from the old one.
    while (DrawOf(static_cast<int32_t>(other)) == DrawOf(0))
        ++other;
    ASSERT_TRUE(relics->TryGrantRandomRelic());
    EXPECT_EQ(Run().ActiveRelicIds(), std::vector<std::string>{DrawOf(0)->Id()});
    // Configuring a new run empties the held relics, so the list compared below has one entry
    // again.
    session->ConfigureCampaign(Meta::Session::DifficultyTier::Normal);
    tick = other;
    ASSERT_TRUE(relics->TryGrantRandomRelic());
    EXPECT_EQ(Run().ActiveRelicIds(), std::vector<std::string>{DrawOf(static_cast<int32_t>(other))->Id()});
}

// A daily chest draws with the day's seed plus the number of relics held. A refused draw leaves
// that number as it is, so the next chest gets the same seed and the same relic.
TEST_F(RelicsManagerTest, ADailyDrawOfAHeldRelicRepeatsAtEveryChest) {
    session->ConfigureDailyChallenge(true);
    const int32_t seed = session->DailySeed();
    // The first chest of the day draws from the day's seed.
    ASSERT_TRUE(relics->TryGrantRandomRelic());
    EXPECT_EQ(Run().ActiveRelicIds(), std::vector<std::string>{DrawOf(seed)->Id()});
    // Holding what the second chest draws, every later chest draws it again and grants nothing.
    Hold({DrawOf(seed + 1)->Id()});
    EXPECT_FALSE(relics->TryGrantRandomRelic());
    EXPECT_FALSE(relics->TryGrantRandomRelic());
    EXPECT_EQ(Run().ActiveRelicIds().size(), 1u);
}

TEST_F(RelicsManagerTest, TheDailyDrawSeedWrapsAtThirtyTwoBits) {
    // A seed of the largest int plus one held relic is the smallest int, not an overflow.
    Hold({"not_a_relic"});
    // Writes the largest seed into the record, from where the restore below carries it into the
    // session. The unknown id still counts as one held relic, so the draw uses INT32_MAX + 1,
    // wrapped to INT32_MIN.
    Run().CaptureSessionContext(Meta::Session::RunMode::DailyChallenge, Meta::Session::DifficultyTier::Normal, 0,
                                INT32_MAX, true);
    ASSERT_TRUE(session->TryRestoreSessionFromSave());
    ASSERT_TRUE(relics->TryGrantRandomRelic());
    EXPECT_EQ(Run().ActiveRelicIds().back(), DrawOf(INT32_MIN)->Id());
}

// Magnitudes are added, not multiplied: two time shards give 1 - 0.1 - 0.1 = 0.8, where a product
// would give 0.81. A relic held twice counts twice, and ids that are not in the database count for
// nothing.
TEST_F(RelicsManagerTest, TheReadersSumTheHeldRelics) {
    auto extra = [](const char* id, RelicEffectType effect, float magnitude) {
        return RelicsDatabase::CreateRelic(id, id, "", effect, magnitude);
    };
    // These three reach the limits. With a time shard the cooldown would be 1 - 0.1 - 1.5 = -0.6
    // and is held at 0; with the glass soul the health would be 1 - 0.4 - 0.9 = -0.3 and is held
    // at 0.25. The blank lens adds 0 and leaves the combo bonus at 0.5.
    relics->database->relics.push_back(extra("deep_shard", RelicEffectType::CooldownReduction, 1.5f));
    relics->database->relics.push_back(extra("heavy_heart", RelicEffectType::MaxHpPenalty, 0.9f));
    relics->database->relics.push_back(extra("blank_lens", RelicEffectType::ComboAmplifier, 0));
    const struct {
        std::vector<std::string> held;
        float damage, cooldown, maxHp, combo, pickup, gold, boss;
    } cases[] = {
        {{}, 1, 1, 1, 0, 1, 1, 1},
        {{"time_shard"}, 1, 0.9f, 1, 0, 1, 1, 1},
        {{"time_shard", "time_shard"}, 1, 0.8f, 1, 0, 1, 1, 1},
        {{"time_shard", "deep_shard"}, 1, 0, 1, 0, 1, 1, 1},
        {{"glass_soul"}, 1.4f, 1, 0.6f, 0, 1, 1, 1},
        {{"glass_soul", "heavy_heart"}, 1.4f, 1, 0.25f, 0, 1, 1, 1},
        {{"combo_lens", "blank_lens"}, 1, 1, 1, 0.5f, 1, 1, 1},
        {{"magnet_heart", "lucky_coin", "boss_hunter"}, 1, 1, 1, 0, 3, 1.25f, 1.5f},
        {{"unknown", "glass_soul_2"}, 1, 1, 1, 0, 1, 1, 1},
    };
    for (const auto& c : cases) {
        Hold(c.held);
        const std::string name = c.held.empty() ? "none" : c.held.front() + "...";
        EXPECT_FLOAT_EQ(relics->GetDamageMultiplier(), c.damage) << name;
        EXPECT_FLOAT_EQ(relics->GetCooldownMultiplier(), c.cooldown) << name;
        EXPECT_FLOAT_EQ(relics->GetMaxHpMultiplier(), c.maxHp) << name;
        EXPECT_FLOAT_EQ(relics->GetComboAmplifierBonus(), c.combo) << name;
        EXPECT_FLOAT_EQ(relics->GetPickupRadiusMultiplier(), c.pickup) << name;
        EXPECT_FLOAT_EQ(relics->GetGoldMultiplier(), c.gold) << name;
        EXPECT_FLOAT_EQ(relics->GetBossDamageMultiplier(), c.boss) << name;
    }
    Hold({"phoenix_ash", "reroll_token", "qh_core"});
    EXPECT_TRUE(relics->HasPhoenixRevive());
    EXPECT_EQ(relics->GetBonusRerolls(), 1);
    EXPECT_EQ(relics->GetPassiveSlotBonus(), 1);
}

// Refusals leave no trace: after two grants of the same relic and one of null, the codex lists it
// once.
TEST_F(RelicsManagerTest, AGrantIsRefusedForARelicHeldOrMissing) {
    EXPECT_TRUE(relics->TryGrantRelic(relics->GetRelicById("lucky_coin")));
    EXPECT_FALSE(relics->TryGrantRelic(relics->GetRelicById("lucky_coin")));
    EXPECT_FALSE(relics->TryGrantRelic(nullptr));
    EXPECT_TRUE(relics->HasRelic("lucky_coin"));
    EXPECT_EQ(session->Codex()->DiscoveredRelicIds(), std::vector<std::string>{"lucky_coin"});
}

} // namespace
