#include "abilities/AbilityManager.h"
#include "abilities/ui/AbilitiesWindowBehavior.h"
#include "abilities/ui/AbilityCardBehavior.h"
#include "engine/Time.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "run/experience/ExperienceManager.h"
#include "run/stage/StageController.h"
#include "tests/support/GameBuildTest.h"
#include "tests/support/WeaponChoice.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Quellhorn;
using Core::AbilityType;
using Engine::Key;

namespace {

// The whole game from the main menu: the unarmed hero chooses a weapon with the keyboard, then a
// level-up offers cards and Enter takes the first.
class LevelUpWindowScenarioTest : public Testing::GameBuildTest {
protected:
    // Steps until the window is open and its first card selected (the frame after it opened).
    bool WaitForChoice(Core::Abilities::UI::AbilitiesWindowBehavior*& window) {
        return StepUntil(
            [&window] {
                window = Testing::AbilitiesWindow();
                return window && window->IsOpen() && !window->Cards().empty() &&
                       Engine::UiSystem::Current().events().currentSelectedGameObject() ==
                           &window->Cards().front()->gameObject();
            },
            120);
    }
};

TEST_F(LevelUpWindowScenarioTest, TheWeaponChoiceAndALevelUpAreTakenWithEnter) {
    devices = std::make_unique<Engine::VirtualDevices>();
    engine->StepFrames(10, 1.0 / 60);
    StartRun();
    ASSERT_TRUE(StepUntil(&Ready));
    Core::Abilities::AbilityManager* abilities = Core::StageController::AbilityManager();
    ASSERT_NE(abilities, nullptr);

    Core::Abilities::UI::AbilitiesWindowBehavior* window = nullptr;
    ASSERT_TRUE(WaitForChoice(window)) << "the weapon choice";
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    const AbilityType weapon = window->Cards().front()->Data()->type;
    Tap(Key::Enter);
    ASSERT_TRUE(StepUntil([window] { return !window->IsOpen(); }, 60));
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_EQ(abilities->GetAquiredAbilityTypes(), std::vector<AbilityType>{weapon});
    EXPECT_EQ(abilities->GetAbilityLevel(weapon), 0);

    Core::ExperienceManager* experience = Core::StageController::ExperienceManager();
    ASSERT_NE(experience, nullptr);
    experience->AddXP(experience->TargetXP());
    ASSERT_TRUE(WaitForChoice(window)) << "the level-up";
    EXPECT_TRUE(window->IsLevelUpPanel());
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    // The offer is drawn at random from the catalogue; Enter takes the first card, which is new
    // (level 0) or the owned weapon's next level, as its badge says.
    const Core::Abilities::UI::AbilityCardBehavior* first = window->Cards().front();
    const AbilityType picked = first->Data()->type;
    const int before = abilities->GetAbilityLevel(picked);
    EXPECT_EQ(first->LevelText(), before < 0 ? std::string("NEW!") : "LVL " + std::to_string(before + 2));
    Tap(Key::Enter);
    EXPECT_EQ(abilities->GetAbilityLevel(picked), before + 1);
    ASSERT_TRUE(StepUntil([window] { return !window->IsOpen(); }, 60));
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

} // namespace
