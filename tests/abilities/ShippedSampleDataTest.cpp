/*
 * Tests the game data as it is loaded, not data the tests write: the chest sizes the ability
 * manager rolls, the extra weight a passive gains from an owned ability's evolution, and the rush
 * clips in the stage timelines. The first two tests use the manager that StageController hands out
 * in the scene the fixture prepares, while the last loads the stage records and their timelines
 * itself. None of them edits a record, so a change of data alone can make one fail.
 */
#include "abilities/AbilityData.h"
#include "abilities/AbilityManager.h"
#include "abilities/ui/ChestWindowBehavior.h"
#include "enemies/waves/WaveClips.h"
#include "engine/DataRecords.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/timeline/TimelineAsset.h"
#include "run/stage/StageController.h"
#include "run/stage/StagesDatabase.h"
#include "run/ui/GameScreenBehavior.h"
#include "tests/support/RunSceneTest.h"
#include "tests/support/WeaponChoice.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace Quellhorn::Testing {
namespace {

using Core::AbilityType;
using Core::StageController;
using Core::Abilities::AbilityData;
using Core::Abilities::AbilityManager;
using Core::Abilities::ChestRewards;

// The shipped data leaves none of the rules it feeds idle.
class ShippedSampleDataTest : public RunSceneTest {
protected:
    Engine::LogCapture log;
};

// The run's chests give one, three or five rewards, each now and then.
TEST_F(ShippedSampleDataTest, ChestsGiveOneThreeOrFiveRewards) {
    AbilityManager* manager = StageController::AbilityManager();
    Core::UI::Chest::ChestWindowBehavior* window = StageController::GameScreen()->chestWindow.Get();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(TakeFirstOffer([this] { Step(); })) << "the starting weapon";
    EXPECT_GT(manager->chestChanceTier5, 0);
    // With the check above this puts both chances over zero, since tier 3 must exceed a positive
    // tier 5.
    EXPECT_GT(manager->chestChanceTier3, manager->chestChanceTier5);
    std::set<size_t> sizes;
    // Each pass seeds the generator with its own number, so the rolls repeat from run to run. The
    // loop stops at three distinct sizes; an unexpected size counts as one of them and then fails
    // the comparison after the loop.
    for (int seed = 0; seed < 60 && sizes.size() < 3; ++seed) {
        Engine::Random::InitState(seed);
        ChestRewards rewards = manager->ShowChest();
        sizes.insert(rewards.selected.size());
        ASSERT_TRUE(window->IsOpen());
        // The window has to be closed again before the next seed opens a chest, hence skip, take
        // and a short wait ahead of the check.
        window->SkipAnimationButton();
        window->TakeButton();
        Wait(0.4);
        ASSERT_FALSE(window->IsOpen());
    }
    EXPECT_EQ(sizes, (std::set<size_t>{1, 3, 5}));
}

// Owning an ability whose evolution needs a passive makes that passive weigh more in the offers.
TEST_F(ShippedSampleDataTest, ThePassiveAnOwnedAbilityEvolvesWithWeighsMore) {
    AbilityManager* manager = StageController::AbilityManager();
    ASSERT_NE(manager, nullptr);
    AbilityData* boomerang = manager->GetAbilityData(AbilityType::Boomerang);
    ASSERT_NE(boomerang, nullptr);
    ASSERT_NE(manager->AddAbility(*boomerang, 0), nullptr);
    // A type that is absent from the weighted list counts as weight 0.
    auto weightOf = [manager](AbilityType type) {
        for (const Core::Abilities::WeightedAbility& entry : manager->GetWeightedAbilities(12, {}))
            if (entry.abilityData->type == type)
                return entry.weight;
        return 0.0f;
    };
    EXPECT_TRUE(manager->IsRequiredForAquiredEvolution(AbilityType::Duration));
    // Size is the yardstick, so the two passives must weigh the same apart from the multiplier: a
    // Size weight of 10 and a multiplier of 2 would ask for 20.
    EXPECT_FLOAT_EQ(weightOf(AbilityType::Duration),
                    weightOf(AbilityType::Size) *
                        manager->abilitiesDatabase->requiredForEvolutionWeightMultiplier);
}

// At least one stage keeps a population of rushers on the field.
TEST_F(ShippedSampleDataTest, AStageHoldsAMaintainedRush) {
    int maintained = 0;
    for (const Core::StageData& stage : Core::StagesDatabase::Load().stages) {
        Engine::TimelineAsset timeline;
        // A stage with no timeline, or one that does not load, is passed over; only the total over
        // all stages counts.
        if (stage.timeline.empty() || !Engine::DataRecords::Load(stage.timeline, timeline))
            continue;
        // The cast gives null for a clip with another kind of record or none, and a rush counts
        // only if it has both enemies and a duration above zero.
        for (const Engine::TimelineTrack& track : timeline.tracks)
            for (const Engine::TimelineClip& clip : track.clips)
                if (const auto* rush = dynamic_cast<const Core::Enemy::MaintainRushWave*>(clip.record.get());
                    rush && rush->enemiesCount > 0 && clip.duration > 0)
                    ++maintained;
    }
    EXPECT_GT(maintained, 0);
}

} // namespace
} // namespace Quellhorn::Testing
