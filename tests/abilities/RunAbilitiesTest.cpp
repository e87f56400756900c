/*
 * Plays the start of a run in the built game, from the main menu through the weapon choice to the
 * first level-up. The test acts through the ability cards and the experience manager, then reads
 * the results from the window, the save, the projectiles in the scene and the AbilityManager.
 * Where a result takes time, it steps the engine until the expected state shows up or a limit is
 * reached.
 */
#include "abilities/AbilitiesSave.h"
#include "abilities/AbilityManager.h"
#include "engine/Time.h"
#include "run/experience/ExperienceManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/projectiles/SimplePlayerProjectileBehavior.h"
#include "run/stage/StageController.h"
#include "tests/support/GameBuildTest.h"
#include "tests/support/WeaponChoice.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Quellhorn;
using Core::AbilityType;
using Core::Abilities::AbilityData;
using Core::Abilities::AbilityManager;

namespace {

// A fresh run from the real main menu, with the first character, who starts unarmed.
class RunAbilitiesTest : public Testing::GameBuildTest {};

TEST_F(RunAbilitiesTest, AnUnarmedHeroTakesTheChosenWeaponAndALevelUpOffersItsNextLevel) {
    engine->StepFrames(10, 1.0 / 60);
    StartRun();
    ASSERT_TRUE(StepUntil(&Ready));
    AbilityManager* abilities = Core::StageController::AbilityManager();
    ASSERT_NE(abilities, nullptr);
    Core::Abilities::UI::AbilitiesWindowBehavior* window = nullptr;
    // The window is looked up on each try, because it may not exist or not be open yet; the lambda
    // leaves the pointer in `window` for the rest of the test.
    ASSERT_TRUE(StepUntil(
        [&window] {
            window = Testing::AbilitiesWindow();
            return window && window->IsOpen();
        },
        60));
    EXPECT_FALSE(window->IsLevelUpPanel());
    Core::Abilities::UI::AbilityCardBehavior* wand = nullptr;
    for (auto* card : window->Cards()) {
        ASSERT_TRUE(card->Data() && card->Data()->IsWeaponAbility());
        if (card->Data()->type == AbilityType::WoodenWand)
            wand = card;
    }
    ASSERT_NE(wand, nullptr) << "every starting weapon is offered while there are three or fewer";
    wand->OnAbilitySelected();
    ASSERT_TRUE(StepUntil([window] { return !window->IsOpen(); }, 60));
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    const AbilityType weaponType = AbilityType::WoodenWand;
    auto record = Core::GameController::SaveManager()->GetSave<Core::Abilities::AbilitiesSave>(
        Core::Abilities::AbilitiesSave::SAVE_NAME);
    EXPECT_EQ(record->GetSavedAbilities(), (std::vector<AbilityType>{weaponType}));
    // Only an active projectile counts as a shot, so the weapon has to be firing, not just owned
    // and saved.
    EXPECT_TRUE(StepUntil(
        [] {
            for (auto* shot : Engine::FindObjectsOfType<Core::SimplePlayerProjectileBehavior>())
                if (shot->gameObject().activeInHierarchy())
                    return true;
            return false;
        },
        120));

    std::vector<std::vector<AbilityData*>> offers;
    // Weapon choices are filtered out, so the count below covers level-ups alone.
    abilities->onAbilitiesOffered.Add([&offers](const std::vector<AbilityData*>& shown, bool isLevelUp) {
        if (isLevelUp)
            offers.push_back(shown);
    });
    Core::ExperienceManager* experience = Core::StageController::ExperienceManager();
    ASSERT_NE(experience, nullptr);
    // Adding exactly the target gives one level and so one offer. It has to arrive within the
    // call, as no frame is stepped before the check.
    experience->AddXP(experience->TargetXP());
    ASSERT_EQ(offers.size(), 1u);
    ASSERT_EQ(offers[0].size(), 3u);
    // The card first in the catalogue is picked: the wand gains a level, anything else is new at 0.
    ASSERT_TRUE(StepUntil([window] { return window->IsOpen(); }, 60));
    Core::Abilities::UI::AbilityCardBehavior* first = Testing::FirstInCatalogue(*window);
    ASSERT_NE(first, nullptr);
    // Copied before the offer is taken, so the check at the end does not depend on the card still
    // showing the same ability.
    const AbilityType picked = first->Data()->type;
    ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); }));
    EXPECT_EQ(abilities->GetAbilityLevel(picked), picked == weaponType ? 1 : 0);
}

} // namespace
