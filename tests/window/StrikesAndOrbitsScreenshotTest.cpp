// The run in a real window with every strike, mine, orbit and ray ability at its last level: the
// picture is kept beside the test program ("strikes-and-orbits.png") to be looked at, and the void
// stars' violet is found on it around the hero.

#include "abilities/AbilitiesDatabase.h"
#include "abilities/AbilityManager.h"
#include "engine/Engine.h"
#include "engine/render/Screen.h"
#include "run/player/PlayerBehavior.h"
#include "run/shell/GameController.h"
#include "run/shell/LoadingProgressReporter.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "tests/support/WeaponChoice.h"
#include "tests/support/WindowGameTest.h"

#include <gtest/gtest.h>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;
using Core::AbilityType;

class StrikesAndOrbitsScreenshotTest : public WindowGameTest {};

TEST_F(StrikesAndOrbitsScreenshotTest, EveryStrikeMineOrbitAndRayShowsInARun) {
    engine->StepFrames(5, 1.0 / 60);
    auto stage = Core::GameController::SaveManager()->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
    stage->SetIsPlaying(true);
    stage->SetResetStageData(true);
    stage->SetTime(20);
    Core::GameController::LoadStage();
    for (int i = 0; i < 120 && UI::LoadingProgressReporter::Status() != "Ready"; ++i)
        engine->Step(1.0 / 60);
    ASSERT_TRUE(Core::StageController::IsLoaded());
    ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
    Core::Abilities::AbilityManager* manager = Core::StageController::AbilityManager();
    ASSERT_NE(manager, nullptr);
    // The evolutions first, so that none takes its base away.
    for (AbilityType type :
         {AbilityType::ThunderRing, AbilityType::SpikyTrap, AbilityType::VoidStar,
          AbilityType::LunarProjector, AbilityType::LightningAmulet, AbilityType::MagicRune,
          AbilityType::ShootingStar, AbilityType::SolarMagnifier}) {
        Core::Abilities::AbilityData* data = manager->abilitiesDatabase->GetAbility(type);
        ASSERT_NE(data, nullptr);
        ASSERT_NE(manager->AddAbility(*data, data->LevelsCount() - 1), nullptr);
    }
    engine->StepFrames(100, 1.0 / 60);

    const Image picture = Picture("strikes-and-orbits.png");
    ASSERT_EQ(picture.width, Screen::width());
    // The void stars' dark violet, somewhere on the circle around the hero.
    int violet = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            violet += SameColour(picture.At(x, y), Pixel{59, 29, 102, 255}, 24) ? 1 : 0;
    EXPECT_GT(violet, 100);
}

} // namespace
} // namespace Quellhorn::Testing
