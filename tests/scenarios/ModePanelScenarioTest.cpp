/*
 * Plays the game from its lobby into a run and checks that the mode and tier picked on the panel
 * come out at the other end: in the session, the enemies' numbers, the badge and what a defeat
 * reports. The fixture brings the game up to the lobby; a test then picks with taps or clicks and
 * calls EnterRun, after which the session, the stage and Badge can be read. Input goes through
 * virtual devices and whole frames, so focus order and screen rectangles are tested as well.
 */
#include "enemies/enemy/EnemyBehavior.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/input/Mouse.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "meta/hud/DifficultyBadgeHudBehavior.h"
#include "meta/lobby/LobbyWindowBehavior.h"
#include "meta/lobby/QHLobbyModePanel.h"
#include "meta/platform/AnalyticsEvents.h"
#include "meta/platform/MockAnalyticsService.h"
#include "meta/platform/MockPlayGamesService.h"
#include "meta/platform/PlatformServices.h"
#include "meta/session/GameSessionManager.h"
#include "meta/windows/DailyModifierPreviewBehavior.h"
#include "meta/windows/DifficultyModalWindowBehavior.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "run/stage/StageData.h"
#include "tests/support/GameBuildTest.h"
#include "tests/support/WeaponChoice.h"

#include <gtest/gtest.h>

using namespace Quellhorn;
using Engine::Key;
using Meta::Lobby::LobbyWindowBehavior;
using Meta::Lobby::QHLobbyModePanel;
using Meta::Session::DifficultyTier;
using Meta::Session::GameSessionManager;
using Meta::Session::RunMode;

namespace {

// The game as the executable starts it, played from the lobby's mode panel by keyboard and mouse.
class ModePanelScenarioTest : public Testing::GameBuildTest {
protected:
    // The base class comes first, because the frames stepped at the end need its engine.
    void SetUp() override {
        GameBuildTest::SetUp();
        devices = std::make_unique<Engine::VirtualDevices>();
        engine->StepFrames(3, 1.0 / 60);
    }
    static Engine::GameObject* Selected() {
        return Engine::UiSystem::Current().events().currentSelectedGameObject();
    }
    // The lobby has to be loaded and `name` has to be a child of the panel's root, since each
    // lookup is dereferenced at once. Do not call it inside a run.
    static Engine::GameObject& ModeButton(const char* name) {
        auto* lobby = Engine::FindObjectOfType<LobbyWindowBehavior>();
        return lobby->transform().Find(QHLobbyModePanel::RootName)->Find(name)->gameObject();
    }
    // A left click in the middle of `object`'s rectangle on the screen.
    void Click(Engine::GameObject& object) {
        // Moving, pressing and releasing get a frame each. With no step between press and release
        // the button would already be up again when the next frame ran, and no click could be
        // seen.
        const Engine::Rect rect = object.GetComponent<Engine::RectTransform>()->screenRect();
        devices->mouse.MoveTo(rect.Center());
        engine->Step(1.0 / 60);
        devices->mouse.SetButton(Engine::MouseButton::Left, true);
        engine->Step(1.0 / 60);
        devices->mouse.SetButton(Engine::MouseButton::Left, false);
        engine->Step(1.0 / 60);
    }
    // Waits for the run scene and takes the starting weapon.
    void EnterRun() {
        ASSERT_TRUE(StepUntil(&Ready));
        ASSERT_TRUE(Core::StageController::IsLoaded());
        ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
    }
    static std::string Badge() {
        auto* badge = Engine::FindObjectOfType<Meta::Hud::DifficultyBadgeHudBehavior>();
        return badge ? badge->badgeLabel->text() : "no badge";
    }
};

TEST_F(ModePanelScenarioTest, TheKeyboardPicksHardAndTheCampaignRunsEnemiesAreHard) {
    auto* lobby = Engine::FindObjectOfType<LobbyWindowBehavior>();
    ASSERT_NE(lobby, nullptr);
    // Up goes from the play button to Practice and then to the difficulty button; the very first
    // tap only makes the focus visible. The two Down taps further on walk the same way back.
    Tap(Key::UpArrow);
    ASSERT_EQ(Selected(), &lobby->playButton.Get()->gameObject()) << "the first key shows the focus";
    Tap(Key::UpArrow);
    EXPECT_EQ(Selected(), &ModeButton("Practice"));
    Tap(Key::UpArrow);
    ASSERT_EQ(Selected(), &ModeButton("Difficulty Button"));
    Tap(Key::Enter);

    auto* window = Engine::FindObjectOfType<Meta::Windows::DifficultyModalWindowBehavior>();
    ASSERT_NE(window, nullptr) << "the difficulty window opened";
    EXPECT_EQ(Selected(), &window->normalButton.Get()->gameObject());
    EXPECT_EQ(window->previewLabel->text(), "Normal\nEnemy HP: 1x  Damage: 1x\nRewards: 1x  Boss talent: +2");
    Tap(Key::DownArrow);
    ASSERT_EQ(Selected(), &window->hardButton.Get()->gameObject());
    Tap(Key::Enter);
    EXPECT_FALSE(window->gameObject().activeSelf());
    EXPECT_EQ(Meta::Session::QHDifficultySelection::Selected(), DifficultyTier::Hard);
    EXPECT_EQ(ModeButton("Difficulty Button").GetComponentInChildren<Engine::Label>()->text(), "Hard");
    ASSERT_EQ(Selected(), &ModeButton("Difficulty Button")) << "the focus came back to the panel";

    Tap(Key::DownArrow);
    Tap(Key::DownArrow);
    ASSERT_EQ(Selected(), &lobby->playButton.Get()->gameObject());
    Tap(Key::Enter);
    EnterRun();

    const GameSessionManager& session = *GameSessionManager::Instance();
    EXPECT_EQ(session.GetRunMode(), RunMode::Campaign);
    EXPECT_EQ(session.Difficulty(), DifficultyTier::Hard);
    EXPECT_EQ(Badge(), "Campaign \u00B7 Hard");
    const Core::StageData& stage = *Core::StageController::Stage();
    // Hard stands for 1.35 times the health and 1.25 times the damage of the stage: a stage factor
    // of 2 would give 2.7 and 2.5.
    EXPECT_FLOAT_EQ(Core::StageController::ScaledEnemyHp(), stage.enemyHP * 1.35f);
    EXPECT_FLOAT_EQ(Core::StageController::ScaledEnemyDamage(), stage.enemyDamage * 1.25f);
    // The loop below would pass without checking anything on an empty list, so an enemy has to be
    // there first.
    ASSERT_TRUE(
        StepUntil([] { return !Engine::FindObjectsOfType<Core::Enemy::EnemyBehavior>().empty(); }, 600));
    // An enemy's own `hp` is the base: 10 on a stage of factor 2 would come to 27.
    for (Core::Enemy::EnemyBehavior* enemy : Engine::FindObjectsOfType<Core::Enemy::EnemyBehavior>())
        EXPECT_FLOAT_EQ(enemy->MaxHP, enemy->hp * stage.enemyHP * 1.35f);
}

TEST_F(ModePanelScenarioTest, TheMouseStartsTodaysDailyRunWithTheModifiersThePreviewNamed) {
    auto* preview = Engine::FindObjectOfType<Meta::Windows::DailyModifierPreviewBehavior>();
    ASSERT_NE(preview, nullptr);
    // Copied before the click, because the label belongs to the lobby and the comparison is made
    // inside the run.
    const std::string shown = preview->modifiersLabel->text();
    // With a start position of 0, rfind can match only at the front, so this asks whether the text
    // begins with the prefix.
    ASSERT_EQ(shown.rfind("Today: ", 0), 0u) << shown;

    Click(ModeButton("Daily Challenge"));
    EnterRun();
    const GameSessionManager& session = *GameSessionManager::Instance();
    EXPECT_EQ(session.GetRunMode(), RunMode::DailyChallenge);
    EXPECT_TRUE(session.IsDailyScoredRun());
    EXPECT_EQ(session.Difficulty(), DifficultyTier::Normal);
    ASSERT_EQ(session.ActiveModifiers().size(), 3u);
    std::string played = "Today: ";
    for (size_t i = 0; i < 3; ++i)
        played += (i ? " \u00B7 " : "") + session.ActiveModifiers()[i].DisplayName;
    EXPECT_EQ(played, shown);
    EXPECT_EQ(Badge(), "DailyChallenge \u00B7 Normal");
}

TEST_F(ModePanelScenarioTest, TheMouseStartsAnEndlessRunAtTheTierPickedInTheWindow) {
    Click(ModeButton("Difficulty Button"));
    auto* window = Engine::FindObjectOfType<Meta::Windows::DifficultyModalWindowBehavior>();
    ASSERT_NE(window, nullptr);
    Click(window->nightmareButton.Get()->gameObject());
    EXPECT_FALSE(window->gameObject().activeSelf());
    Click(ModeButton("Endless"));
    EnterRun();
    const GameSessionManager& session = *GameSessionManager::Instance();
    EXPECT_EQ(session.GetRunMode(), RunMode::Endless);
    EXPECT_EQ(session.Difficulty(), DifficultyTier::Nightmare);
    EXPECT_EQ(Badge(), "Endless \u00B7 Nightmare");

    // A defeat posts the loops survived and says how the run ended; nothing leaves the machine.
    Core::PlayerBehavior::Player()->TakeDamage(1e9f);
    ASSERT_TRUE(StepUntil([] { return Engine::Time::timeScale() == 0; }, 120)) << "the defeat";
    // The cast gives null unless the mock is the installed service, so the test stops before it
    // reads the recorded events.
    auto* sink =
        dynamic_cast<const Meta::Platform::MockAnalyticsService*>(Meta::Platform::AnalyticsEvents::Service());
    ASSERT_NE(sink, nullptr);
    ASSERT_FALSE(sink->events.empty());
    EXPECT_EQ(sink->events.back().name, "run_end");
    EXPECT_EQ(sink->events.back().parameters,
              (Meta::Platform::AnalyticsParameters{{"victory", 0}, {"mode", "Endless"}}));
    auto* board = dynamic_cast<const Meta::Platform::MockPlayGamesService*>(
        Meta::Platform::PlatformServices::PlayGames());
    ASSERT_NE(board, nullptr);
    using Score = std::pair<std::string, int64_t>;
    // The whole list is compared, so a second submission would fail too. The score is 0 because
    // the hero fell in the first loop.
    EXPECT_EQ(board->submittedScores, (std::vector<Score>{{"qh_endless_waves", 0}}));
}

} // namespace
