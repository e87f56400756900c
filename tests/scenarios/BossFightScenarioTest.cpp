#include "abilities/ui/AbilitiesWindowBehavior.h"
#include "abilities/ui/ChestWindowBehavior.h"
#include "core/currency/CurrenciesManager.h"
#include "core/currency/CurrencySave.h"
#include "enemies/bosses/Boss.h"
#include "enemies/bosses/BossBehavior.h"
#include "enemies/bosses/EnemyMaskBehavior.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Button.h"
#include "run/drops/DropBehavior.h"
#include "run/drops/DropManager.h"
#include "run/field/StageFieldManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "tests/support/GameBuildTest.h"
#include "tests/support/WeaponChoice.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Quellhorn;
using Engine::Key;

namespace {

constexpr double FRAME = 1.0 / 60;
// The first stage's first boss clip: the mask, with a chest.
constexpr double FIRST_FIGHT = 300;

// The whole game from the main menu: a run on the first stage, ten seconds before its first boss
// clip, plays into the mask's fight; the hero walks to and fro while his wand (made stronger and
// the hero tougher through the run's own multipliers) wears the mask down; its chest opens the
// chest window, the take pays the coins and the timeline goes on.
class BossFightScenarioTest : public Testing::GameBuildTest {
protected:
    // One frame, with the scripted walk (left and right in turns of a second) and any level-up
    // offer taken.
    void Play() {
        const bool left = static_cast<int64_t>(Engine::Time::time()) % 2 == 0;
        devices->keyboard.Release(left ? Key::D : Key::A);
        devices->keyboard.Press(left ? Key::A : Key::D);
        if (auto* window = Testing::AbilitiesWindow(); window && window->IsOpen() && !window->IsClosing())
            if (auto* card = Testing::FirstInCatalogue(*window))
                card->OnAbilitySelected();
        engine->Step(FRAME);
    }
    template <class F> bool PlayUntil(F done, double seconds) {
        for (double waited = 0; waited < seconds; waited += FRAME) {
            if (done())
                return true;
            Play();
        }
        return done();
    }
    // One frame walking toward `target` (world units), with the offers taken as in `Play`.
    void Steer(Engine::Vector2 target) {
        const Engine::Vector2 to =
            target - Engine::Vector2(Core::PlayerBehavior::Player()->transform().position());
        const auto hold = [this](Key key, bool down) {
            if (down)
                devices->keyboard.Press(key);
            else
                devices->keyboard.Release(key);
        };
        hold(Key::D, to.x > 0.05f);
        hold(Key::A, to.x < -0.05f);
        hold(Key::W, to.y > 0.05f);
        hold(Key::S, to.y < -0.05f);
        engine->Step(FRAME);
    }
    void StopWalking() {
        devices->keyboard.Release(Key::W);
        devices->keyboard.Release(Key::S);
        devices->keyboard.Release(Key::A);
        devices->keyboard.Release(Key::D);
    }
    Core::Enemy::BossBehavior* FirstFight() const {
        Engine::TimelinePlayer* director = Core::StageController::Director();
        for (Engine::TimelineClip* clip :
             director->asset()->ClipsOf<Core::Enemy::BossTrack, Core::Enemy::Boss>())
            if (clip->start == FIRST_FIGHT)
                return static_cast<Core::Enemy::BossBehavior*>(director->BehaviourOf(*clip));
        return nullptr;
    }
};

TEST_F(BossFightScenarioTest, TheFirstStagesMaskFightEndsInItsChestAndTheRunGoesOn) {
    devices = std::make_unique<Engine::VirtualDevices>();
    engine->StepFrames(10, FRAME);
    Engine::Random::InitState(16);
    StartRun(FIRST_FIGHT - 10);
    ASSERT_TRUE(StepUntil(&Ready));
    ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(FRAME); })) << "the starting weapon";
    Core::PlayerBehavior* hero = Core::PlayerBehavior::Player();
    ASSERT_NE(hero, nullptr);
    hero->RecalculateDamage(40);
    hero->RecalculateMaxHP(30);
    Engine::TimelinePlayer* director = Core::StageController::Director();
    Core::Enemy::BossBehavior* fight = FirstFight();
    ASSERT_NE(fight, nullptr);

    ASSERT_TRUE(
        PlayUntil([&] { return fight->CurrentState() == Core::Enemy::BossBehavior::State::Fight; }, 20))
        << "the clip's warning leads into the fight";
    Core::StageFieldManager* field = Core::StageController::FieldManager();
    ASSERT_NE(field->Fence(), nullptr);
    const double heldAt = director->time();
    ASSERT_TRUE(PlayUntil([&] { return fight->Boss() != nullptr; }, 5)) << "the mask lands";
    auto* mask = dynamic_cast<Core::Enemy::EnemyMaskBehavior*>(fight->Boss());
    ASSERT_NE(mask, nullptr);
    // The gems of the waves before the fight come in now, so that their level-ups are over before
    // the boss's chest lands.
    Core::StageController::DropManager()->PickUpAllDrop();

    ASSERT_TRUE(
        PlayUntil([&] { return fight->CurrentState() == Core::Enemy::BossBehavior::State::Done; }, 120))
        << "the mask falls to the wand; the hero has " << hero->HP() << " health, time runs at "
        << Engine::Time::timeScale();
    EXPECT_FALSE(hero->HP() <= 0) << "the hero lived through the fight";
    // It plays on from the frame of the death.
    EXPECT_NEAR(director->time(), heldAt, 2 * FRAME) << "the timeline held still during the fight";
    EXPECT_EQ(field->Fence(), nullptr);

    auto* chest = Engine::FindObjectOfType<Core::UI::Chest::ChestWindowBehavior>(true);
    ASSERT_NE(chest, nullptr);
    // The hero walks to the magnet the mask left, which brings the chest in.
    Core::Drop::DropBehavior* magnet = nullptr;
    for (Core::Drop::DropBehavior* drop : Engine::FindObjectsOfType<Core::Drop::DropBehavior>())
        if (drop->DropType() == Core::Drop::DropType::Magnet)
            magnet = drop;
    ASSERT_NE(magnet, nullptr);
    const Engine::Vector2 magnetAt(magnet->transform().position());
    for (double waited = 0; waited < 10 && !chest->IsOpen(); waited += FRAME)
        Steer(magnetAt);
    ASSERT_TRUE(chest->IsOpen()) << "the magnet brings the chest in";
    StopWalking();
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    auto* coins = Core::Currency::CurrenciesManager::Instance()->GetDefaultCurrency(true).get();
    const int before = coins->Amount();
    ASSERT_TRUE(StepUntil([&] { return !chest->IsAnimationPlaying(); }, 12 * 60)) << "the reveal runs";
    engine->StepFrames(30, FRAME);
    Tap(Key::Enter);
    EXPECT_EQ(coins->Amount(), before + chest->CoinsReward()) << "the take pays";
    ASSERT_TRUE(StepUntil([&] { return !chest->IsOpen(); }, 60));
    EXPECT_EQ(Engine::Time::timeScale(), 1);

    ASSERT_TRUE(PlayUntil([&] { return director->time() > heldAt + 2; }, 4)) << "the timeline goes on";
    EXPECT_EQ(director->state(), Engine::PlayState::Playing);
    EXPECT_EQ(fight->CurrentState(), Core::Enemy::BossBehavior::State::Done);
}

} // namespace
