#include "abilities/AbilityManager.h"
#include "abilities/ui/AbilitiesWindowBehavior.h"
#include "abilities/ui/AbilityCardBehavior.h"
#include "core/ui/ScalingLabelBehavior.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "run/drops/DropManager.h"
#include "run/drops/GemBehavior.h"
#include "run/experience/ExperienceManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "tests/support/GameBuildTest.h"
#include "tests/support/WeaponChoice.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Quellhorn;
using Core::StageController;
using Engine::Key;

namespace {

// The whole game from the main menu: the hero takes a weapon, two gems landing in one frame give
// two levels, each offered in its own window, and a bomb picked up among the first wave's enemies
// kills them all, leaves their gems and counts them on the in-run screen.
class BombAndLevelUpsScenarioTest : public Testing::GameBuildTest {
protected:
    // Keeps the platform's missing-device messages out of the test output.
    Engine::LogCapture log;

    // Steps until the window offers cards with the first selected (the frame after it opened).
    bool WaitForChoice(Core::Abilities::UI::AbilitiesWindowBehavior*& window) {
        return StepUntil(
            [&window] {
                window = Testing::AbilitiesWindow();
                return window && window->IsOpen() && !window->IsClosing() && !window->Cards().empty() &&
                       Engine::UiSystem::Current().events().currentSelectedGameObject() ==
                           &window->Cards().front()->gameObject();
            },
            120);
    }
};

TEST_F(BombAndLevelUpsScenarioTest, TwoLevelsFromOneFrameAreBothOfferedAndABombClearsTheWave) {
    devices = std::make_unique<Engine::VirtualDevices>();
    engine->StepFrames(10, 1.0 / 60);
    StartRun();
    ASSERT_TRUE(StepUntil(&Ready));
    Core::Abilities::UI::AbilitiesWindowBehavior* window = nullptr;
    ASSERT_TRUE(WaitForChoice(window)) << "the weapon choice";
    Tap(Key::Enter);
    ASSERT_TRUE(StepUntil([window] { return !window->IsOpen(); }, 60));

    Core::ExperienceManager* experience = StageController::ExperienceManager();
    Core::DropManager* drops = StageController::DropManager();
    Core::Enemy::EnemiesSpawner* spawner = StageController::EnemiesSpawner();
    ASSERT_TRUE(experience && drops && spawner);
    ASSERT_EQ(experience->Level(), 0);

    // A gem of 5 points and one of 20 land in the same frame (frames of 30 ms hold both ends of
    // their flights, 2 ms apart): 5 fill the first level, 20 the second (10 points) with 10 to
    // spare, and they wait for the first level's pick.
    const Engine::Vector2 center = Core::PlayerBehavior::CenterPosition();
    drops->Drop(Core::Drop::DropType::MediumGem, {center.x, center.y, 0});
    drops->Drop(Core::Drop::DropType::BigGem, {center.x, center.y, 0});
    for (int i = 0; i < 30 && experience->Level() == 0; ++i)
        engine->Step(0.03);
    EXPECT_EQ(experience->Level(), 1);
    EXPECT_FLOAT_EQ(experience->XP(), 20) << "both gems landed in the frame of the first level";
    ASSERT_TRUE(WaitForChoice(window)) << "the first level's cards";
    EXPECT_EQ(experience->Level(), 1);
    EXPECT_TRUE(window->IsLevelUpPanel());
    Tap(Key::Enter);
    ASSERT_TRUE(StepUntil([&] { return experience->Level() == 2 && window->IsClosing(); }, 10));
    ASSERT_TRUE(WaitForChoice(window)) << "the second level's own cards";
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    Tap(Key::Enter);
    ASSERT_TRUE(StepUntil([window] { return !window->IsOpen(); }, 60));
    EXPECT_EQ(experience->Level(), 2);
    EXPECT_EQ(Engine::Time::timeScale(), 1);

    // The first wave closes in; then a bomb lands on the hero.
    ASSERT_TRUE(StepUntil([spawner] { return spawner->AliveCount() >= 5; }, 600));
    std::vector<Engine::Ref<Core::Enemy::EnemyBehavior>> wave;
    for (int i = 0; i < spawner->AliveCount(); ++i)
        wave.emplace_back(spawner->EnemyAt(i));
    const int killedBefore = spawner->EnemiesDiedCounter();
    const Engine::Vector2 at = Core::PlayerBehavior::CenterPosition();
    drops->Drop(Core::Drop::DropType::Bomb, {at.x, at.y, 0});
    auto waveDead = [&wave] {
        for (const auto& enemy : wave)
            if (enemy && enemy->IsAlive())
                return false;
        return true;
    };
    ASSERT_TRUE(StepUntil(waveDead, 60));

    // Every enemy of the wave left its gem where it fell, and the screen counts them.
    EXPECT_GE(spawner->EnemiesDiedCounter(), killedBefore + static_cast<int>(wave.size()));
    std::vector<Core::Drop::GemBehavior*> gems = Engine::FindObjectsOfType<Core::Drop::GemBehavior>();
    for (const auto& enemy : wave) {
        ASSERT_TRUE(enemy);
        const Engine::Vector3 fell = enemy->transform().position();
        const bool dropped = std::any_of(gems.begin(), gems.end(), [&fell](Core::Drop::GemBehavior* gem) {
            return (gem->transform().position() - fell).Magnitude() <= 0.25f;
        });
        EXPECT_TRUE(dropped) << "no gem where an enemy fell";
    }
    Core::UI::ScalingLabelBehavior* kills = spawner->enemiesDiedLabel.Get();
    ASSERT_NE(kills, nullptr);
    EXPECT_EQ(kills->label->text(), std::to_string(spawner->EnemiesDiedCounter()));
}

} // namespace
