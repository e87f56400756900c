#include "abilities/AbilitiesSave.h"
#include "abilities/AbilityManager.h"
#include "engine/Time.h"
#include "run/experience/ExperienceManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/projectiles/SimplePlayerProjectileBehavior.h"
#include "run/stage/StageController.h"
#include "tests/support/GameBuildTest.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Quellhorn;
using Core::AbilityType;
using Core::Abilities::AbilityData;
using Core::Abilities::AbilityManager;

namespace {

// A fresh run from the real main menu, with the first character, who starts unarmed.
class RunAbilitiesTest : public Testing::GameBuildTest {};

TEST_F(RunAbilitiesTest, AnUnarmedHeroGetsTheFirstWeaponAndALevelUpOffersItsNextLevel) {
    engine->StepFrames(10, 1.0 / 60);
    StartRun();
    ASSERT_TRUE(StepUntil(&Ready));
    AbilityManager* abilities = Core::StageController::AbilityManager();
    ASSERT_NE(abilities, nullptr);
    ASSERT_TRUE(StepUntil([abilities] { return abilities->IsAbilityAquired(AbilityType::WoodenWand); }, 60));
    auto record = Core::GameController::SaveManager()->GetSave<Core::Abilities::AbilitiesSave>(
        Core::Abilities::AbilitiesSave::SAVE_NAME);
    EXPECT_EQ(record->GetSavedAbilities(), (std::vector<AbilityType>{AbilityType::WoodenWand}));
    EXPECT_TRUE(StepUntil(
        [] {
            for (auto* shot : Engine::FindObjectsOfType<Core::SimplePlayerProjectileBehavior>())
                if (shot->gameObject().activeInHierarchy())
                    return true;
            return false;
        },
        120));

    std::vector<std::vector<AbilityData*>> offers;
    abilities->onAbilitiesOffered.Add([&offers](const std::vector<AbilityData*>& shown, bool isLevelUp) {
        if (isLevelUp)
            offers.push_back(shown);
    });
    Core::ExperienceManager* experience = Core::StageController::ExperienceManager();
    ASSERT_NE(experience, nullptr);
    experience->AddXP(experience->TargetXP());
    ASSERT_EQ(offers.size(), 1u);
    ASSERT_EQ(offers[0].size(), 3u);
    // The wand gains a level; anything else offered is new at level 0.
    const AbilityType picked = offers[0][0]->type;
    abilities->PickAbility(*offers[0][0]);
    EXPECT_EQ(abilities->GetAbilityLevel(picked), picked == AbilityType::WoodenWand ? 1 : 0);
}

} // namespace
