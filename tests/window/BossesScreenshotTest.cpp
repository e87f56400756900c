// Each of the later bosses' fights in a real window (a virtual X server on machines without a
// display): its stage's run played into the boss clip, and the window's picture taken at a busy
// moment of the fight.

#include "enemies/bosses/Boss.h"
#include "enemies/bosses/BossBehavior.h"
#include "enemies/bosses/EnemyBellBehavior.h"
#include "enemies/bosses/EnemyMegaSlimeBehavior.h"
#include "enemies/bosses/QueenWaspBehavior.h"
#include "enemies/bosses/VoidBehavior.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/render/Screen.h"
#include "engine/timeline/TimelinePlayer.h"
#include "run/player/PlayerBehavior.h"
#include "run/shell/GameController.h"
#include "run/shell/LoadingProgressReporter.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "tests/support/WeaponChoice.h"
#include "tests/support/WindowGameTest.h"

#include <functional>
#include <gtest/gtest.h>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;

// Shoot does the whole fight; a test supplies the stage, the clip's start, the file name and a
// condition that casts the boss to its own type.
class BossesScreenshotTest : public WindowGameTest {
protected:
    void Play() {
        // An open offer holds the run's time, so the fight would stand still until a card is
        // taken. A window already closing is left alone, or a second card would be picked.
        if (auto* window = AbilitiesWindow(); window && window->IsOpen() && !window->IsClosing())
            if (auto* card = FirstInCatalogue(*window))
                card->OnAbilitySelected();
        engine->Step(1.0 / 60);
    }
    // Plays stage `stageIndex` into its boss clip at `clipStart` until `busy` holds for the boss,
    // then takes the picture `file`.
    void Shoot(int stageIndex, double clipStart, const char* file,
               const std::function<bool(Core::Enemy::EnemyBehavior&)>& busy) {
        VirtualDevices devices;
        engine->StepFrames(5, 1.0 / 60);
        // Seeded before the stage loads, so that draws from Random start from the same state each
        // time.
        Random::InitState(21);
        auto stage =
            Core::GameController::SaveManager()->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
        stage->SetSelectedStageId(stageIndex);
        stage->SetIsPlaying(true);
        stage->SetResetStageData(true);
        // One second inside the clip: a clip at 315 starts the run at 316. The save must be filled
        // in before LoadStage starts the run from it.
        stage->SetTime(static_cast<float>(clipStart + 1));
        Core::GameController::LoadStage();
        // Gives loading at most 120 steps, two seconds of game time; running out shows up in the
        // assertion below.
        for (int i = 0; i < 120 && UI::LoadingProgressReporter::Status() != "Ready"; ++i)
            engine->Step(1.0 / 60);
        // A failed ASSERT returns from Shoot only, not from the calling test, so nothing that
        // relies on the picture should follow the call there.
        ASSERT_TRUE(Core::StageController::IsLoaded());
        ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
        // A hero or boss that falls too early would end the fight before its busy moment.
        Core::PlayerBehavior::Player()->RecalculateMaxHP(100);
        Core::PlayerBehavior::Player()->RecalculateDamage(0.1f);
        TimelinePlayer* director = Core::StageController::Director();
        Core::Enemy::BossBehavior* fight = nullptr;
        // Exact comparison works for whole seconds such as 315, which a double holds exactly.
        // Without a clip at that start, fight stays null.
        for (TimelineClip* clip : director->asset()->ClipsOf<Core::Enemy::BossTrack, Core::Enemy::Boss>())
            if (clip->start == clipStart)
                fight = static_cast<Core::Enemy::BossBehavior*>(director->BehaviourOf(*clip));
        ASSERT_NE(fight, nullptr);
        // At most 1200 steps, 20 seconds of game time, for the boss to appear.
        for (int i = 0; i < 20 * 60 && !fight->Boss(); ++i)
            Play();
        ASSERT_NE(fight->Boss(), nullptr) << "the boss has landed";
        bool shown = false;
        for (int i = 0; i < 30 * 60 && !shown; ++i) {
            // The hero walks to and fro, a second each way.
            const bool left = static_cast<int64_t>(Time::time()) % 2 == 0;
            // The other key is let go first, so A and D are never held together: second 4 holds A,
            // second 5 holds D.
            devices.keyboard.Release(left ? Key::D : Key::A);
            devices.keyboard.Press(left ? Key::A : Key::D);
            Play();
            // The boss can be gone after a step, so it is looked up again before busy gets a
            // reference to it. The loop ends on the very step that meets the condition, and the
            // picture shows that moment.
            shown = fight->Boss() && busy(*fight->Boss());
        }
        ASSERT_TRUE(shown) << "the fight reached its busy moment";
        const Image picture = Picture(file);
        EXPECT_EQ(picture.width, Screen::width());
    }
};

TEST_F(BossesScreenshotTest, TheMegaSlimesSwordsFallWhileItsSlimesComeOut) {
    Shoot(0, 315, "boss-mega-slime.png", [](Core::Enemy::EnemyBehavior& boss) {
        // Casting to a reference throws when the boss is of another type, so a wrong stage or clip
        // fails the test.
        auto& slime = dynamic_cast<Core::Enemy::EnemyMegaSlimeBehavior&>(boss);
        int falling = 0;
        // A sword with no warning circle counts as falling. Four swords, two of them still with
        // circles, are enough.
        for (const auto& sword : slime.Swords())
            falling += sword->WarningCircle() == nullptr;
        return falling >= 2 && slime.Swords().size() >= 4;
    });
}

TEST_F(BossesScreenshotTest, TheVoidsHolesFireTheirRingsWhileItsShadesCome) {
    Shoot(1, 315, "boss-void.png", [](Core::Enemy::EnemyBehavior& boss) {
        auto& body = dynamic_cast<Core::Enemy::VoidBehavior&>(boss);
        // Rings well on their way out of the holes.
        size_t flying = 0;
        // Shots are summed over all holes, and those within 1.5 units of their own hole are left
        // out: two holes with ten distant shots each reach 20.
        for (const auto& hole : body.BlackHoles())
            for (const auto& shot : hole->Projectiles())
                flying += (shot->transform().position() - hole->transform().position()).Magnitude() > 1.5f;
        return flying >= 20 && !body.Shades().empty();
    });
}

TEST_F(BossesScreenshotTest, TheQueenWaspsMinesLieAroundWhileItDashesAgain) {
    Shoot(2, 315, "boss-queen-wasp.png", [](Core::Enemy::EnemyBehavior& boss) {
        auto& wasp = dynamic_cast<Core::Enemy::QueenWaspBehavior&>(boss);
        int lying = 0;
        for (const auto& mine : wasp.ActiveMines())
            lying += mine->IsArmed() && !mine->IsShaking();
        // The third mine may be in any state: two armed and still beside one shaking will do.
        return lying >= 2 && wasp.ActiveMines().size() >= 3;
    });
}

TEST_F(BossesScreenshotTest, TheBellsSpikeRingsFlyOut) {
    Shoot(3, 255, "boss-bell.png", [](Core::Enemy::EnemyBehavior& boss) {
        // Counts spikes wherever they are: 17 play on, 18 take the picture.
        return dynamic_cast<Core::Enemy::EnemyBellBehavior&>(boss).Projectiles().size() >= 18;
    });
}

} // namespace
} // namespace Quellhorn::Testing
