#include "abilities/AbilityManager.h"
#include "abilities/ui/AbilitiesWindowBehavior.h"
#include "abilities/ui/ChestWindowBehavior.h"
#include "core/save/ISaveManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "run/experience/ExperienceManager.h"
#include "run/shell/GameController.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "run/ui/GameScreenBehavior.h"
#include "tests/support/RunSceneTest.h"
#include "tests/support/WeaponChoice.h"

#include <gtest/gtest.h>

namespace Quellhorn::Testing {
namespace {

using Core::ExperienceManager;
using Core::StageController;
using Core::Abilities::UI::AbilitiesWindowBehavior;
using Core::UI::Chest::ChestWindowBehavior;

// The real run scene past the weapon choice, with time running.
class RunWindowTurnsTest : public RunSceneTest {
protected:
    void SetUp() override {
        RunSceneTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(TakeFirstOffer([this] { Step(); }));
        experience = StageController::ExperienceManager();
        levelUp = AbilitiesWindow();
        chest = StageController::GameScreen()->chestWindow.Get();
        ASSERT_TRUE(experience && levelUp && chest);
        ASSERT_EQ(experience->Level(), 0);
        ASSERT_EQ(Engine::Time::timeScale(), 1);
    }
    // Takes the level-up window's first card and waits for the slide.
    void TakeCard() {
        ASSERT_TRUE(levelUp->IsOpen());
        AbilityCardBehavior* card = FirstInCatalogue(*levelUp);
        ASSERT_NE(card, nullptr);
        card->OnAbilitySelected();
        Wait(0.4);
    }
    Core::StageSave& Record() const {
        return *Core::GameController::SaveManager()->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
    }

    using AbilityCardBehavior = Core::Abilities::UI::AbilityCardBehavior;
    Engine::LogCapture log;
    ExperienceManager* experience = nullptr;
    AbilitiesWindowBehavior* levelUp = nullptr;
    ChestWindowBehavior* chest = nullptr;
};

// Two gems that each fill a level in one frame: the second only adds its points while the first
// level's window is open, and its level is offered in a window of its own after the first pick.
TEST_F(RunWindowTurnsTest, TwoLevelsFromOneFrameAreOfferedOneAfterTheOther) {
    experience->AddXP(experience->TargetXP());
    const float secondLevel = experience->TargetXP();
    experience->AddXP(secondLevel);
    EXPECT_EQ(experience->Level(), 1) << "the second level waits for the first pick";
    EXPECT_FLOAT_EQ(experience->XP(), secondLevel);
    EXPECT_TRUE(Record().levelUpPending);
    ASSERT_TRUE(levelUp->IsOpen());
    const int ownedBefore =
        static_cast<int>(StageController::AbilityManager()->GetAquiredAbilityTypes().size());

    TakeCard();
    EXPECT_EQ(experience->Level(), 2);
    ASSERT_TRUE(levelUp->IsOpen()) << "the second level's own window";
    EXPECT_TRUE(levelUp->IsLevelUpPanel());
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    TakeCard();
    EXPECT_FALSE(levelUp->IsOpen());
    EXPECT_FALSE(Record().levelUpPending);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    int levels = 0;
    for (Core::AbilityType type : StageController::AbilityManager()->GetAquiredAbilityTypes())
        levels += StageController::AbilityManager()->GetAbilityLevel(type) + 1;
    EXPECT_GE(levels, ownedBefore + 2) << "two picks were taken";
}

// A level-up and a chest in one frame: the chest waits for the level-up window to close, time
// stays stopped between them, and runs again only once the chest has closed too.
TEST_F(RunWindowTurnsTest, ALevelUpAndAChestFromOneFrameTakeTurnsAndTimeWaitsForBoth) {
    experience->AddXP(experience->TargetXP());
    StageController::AbilityManager()->ShowChest();
    ASSERT_TRUE(levelUp->IsOpen());
    EXPECT_FALSE(chest->IsOpen()) << "the chest waits for its turn";
    TakeCard();
    EXPECT_FALSE(levelUp->IsOpen());
    ASSERT_TRUE(chest->IsOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 0) << "time still waits for the chest";
    Wait(1);
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    chest->SkipAnimationButton();
    chest->TakeButton();
    Wait(0.4);
    EXPECT_FALSE(chest->IsOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

// The process ends while a level-up waits for its pick: the continued run offers it again, at
// the same level, and the pick raises nothing more than that level's.
TEST_F(RunWindowTurnsTest, AContinuedRunOffersTheLevelUpItsProcessLeftOpen) {
    experience->AddXP(experience->TargetXP());
    ASSERT_TRUE(levelUp->IsOpen());
    ASSERT_TRUE(Record().levelUpPending);

    // The save as the process left it; the continue offer loads the run again from it.
    Record().resetAbilities = false;
    Record().isPlaying = true;
    Engine::Time::SetTimeScale(1);
    Core::GameController::LoadStage();
    ASSERT_TRUE(StepUntilReady());
    experience = StageController::ExperienceManager();
    ASSERT_NE(experience, nullptr);
    AbilitiesWindowBehavior* window = nullptr;
    for (int i = 0; i < 30 && !(window && window->IsOpen()); ++i) {
        Step();
        window = AbilitiesWindow();
    }
    ASSERT_TRUE(window && window->IsOpen()) << "the pending level-up is offered again";
    EXPECT_TRUE(window->IsLevelUpPanel());
    EXPECT_EQ(experience->Level(), 1);
    levelUp = window;
    TakeCard();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(Record().levelUpPending);
    EXPECT_EQ(experience->Level(), 1);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

} // namespace
} // namespace Quellhorn::Testing
