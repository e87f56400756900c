// A run in a real window with every exploding, bouncing and aura ability at work: the game's own
// build started on the main menu, a run started as the lobby starts it, the eight abilities given
// to the hero at their top levels, and the window's picture kept as area-abilities.png and checked
// for the auras' tints round the hero.

#include "abilities/AbilityManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Screen.h"
#include "run/player/PlayerBehavior.h"
#include "run/shell/GameController.h"
#include "run/shell/LoadingProgressReporter.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "tests/support/WeaponChoice.h"
#include "tests/support/WindowGameTest.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;
using Core::AbilityType;

class AreaAbilitiesScreenshotTest : public WindowGameTest {};

TEST_F(AreaAbilitiesScreenshotTest, EveryExplodingBouncingAndAuraAbilityWorksAtOnce) {
    engine->StepFrames(5, 1.0 / 60);
    auto stage = Core::GameController::SaveManager()->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
    stage->SetIsPlaying(true);
    stage->SetResetStageData(true);
    stage->SetTime(0);
    Core::GameController::LoadStage();
    for (int i = 0; i < 120 && UI::LoadingProgressReporter::Status() != "Ready"; ++i)
        engine->Step(1.0 / 60);
    ASSERT_TRUE(Core::StageController::IsLoaded());
    ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
    Core::Abilities::AbilityManager* abilities = Core::StageController::AbilityManager();
    ASSERT_NE(abilities, nullptr);
    // Evolutions first: added after them, the base abilities are not consumed.
    const AbilityType types[] = {AbilityType::Meteor,    AbilityType::MaceBall,   AbilityType::SilverStakes,
                                 AbilityType::TimeGazer, AbilityType::Fireball,   AbilityType::RollingStone,
                                 AbilityType::IceShard,  AbilityType::GuardianEye};
    for (AbilityType type : types) {
        Core::Abilities::AbilityData* data = abilities->GetAbilityData(type);
        ASSERT_NE(data, nullptr);
        ASSERT_NE(abilities->AddAbility(*data, data->LevelsCount() - 1), nullptr);
    }
    engine->StepFrames(100, 1.0 / 60);
    for (AbilityType type : types)
        EXPECT_TRUE(abilities->IsAbilityAquired(type)) << static_cast<int>(type);

    const Image picture = Picture("area-abilities.png");
    ASSERT_EQ(picture.width, Screen::width());
    ASSERT_EQ(picture.height, Screen::height());
    // The fields are drawn round the hero: a ring of samples just inside the guardian eye's edge
    // is tinted cold or violet (blue above red) in most places, where the bare meadow is green.
    const int cx = picture.width / 2, cy = picture.height / 2;
    const int radius = picture.height / 8;
    int tinted = 0;
    for (int i = 0; i < 16; ++i) {
        const double angle = i * 3.14159265 / 8;
        const Pixel p = picture.At(cx + static_cast<int>(radius * std::cos(angle)),
                                   cy + static_cast<int>(radius * std::sin(angle)));
        tinted += p.b > p.r ? 1 : 0;
    }
    EXPECT_GE(tinted, 8) << "no aura round the hero";
}

} // namespace
} // namespace Quellhorn::Testing
