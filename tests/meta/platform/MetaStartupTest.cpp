/*
 * Checks the services and panels that come up with the main menu, and how they behave as scenes
 * are loaded, left and destroyed. The tests go from the lobby into a run and back, unlock a
 * talent, destroy the menu or visit a side window, then look at the analytics sink, the input
 * listeners and the newly created lobby. The bootstrapper and managers must exist once, while a
 * lobby lasts only as long as its scene and has to be looked up again after each return. A derived
 * fixture repeats the start for a player whose tutorial is unfinished.
 */
#include "core/currency/CurrenciesManager.h"
#include "core/currency/CurrencySave.h"
#include "core/input/IInputManager.h"
#include "core/input/InputAsset.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/InputAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "meta/lobby/LobbyWindowBehavior.h"
#include "meta/lobby/MainMenuScreenBehavior.h"
#include "meta/lobby/QHLobbyModePanel.h"
#include "meta/platform/AnalyticsEvents.h"
#include "meta/platform/MainThreadDispatcher.h"
#include "meta/platform/MockAnalyticsService.h"
#include "meta/platform/PlatformBootstrapper.h"
#include "meta/platform/PlatformServices.h"
#include "meta/records/TalentTreeSave.h"
#include "meta/records/TutorialSave.h"
#include "meta/relics/RelicsManager.h"
#include "meta/session/GameSessionManager.h"
#include "meta/windows/LocalPersonalBestBehavior.h"
#include "meta/windows/TalentTreeWindowBehavior.h"
#include "meta/windows/TutorialOverlayBehavior.h"
#include "run/shell/GameController.h"
#include "run/stage/StageSave.h"
#include "tests/support/GameScenesTest.h"

#include <gtest/gtest.h>

using namespace Quellhorn;
using Core::GameController;
using Meta::Lobby::LobbyWindowBehavior;
using Meta::Lobby::QHLobbyModePanel;
using Meta::Platform::PlatformBootstrapper;
using Meta::Windows::TutorialOverlayBehavior;

namespace {

// The real main menu as the game starts it, for a returning player.
class MetaStartupTest : public Testing::GameScenesTest {
protected:
    static LobbyWindowBehavior* Lobby() { return Engine::FindObjectOfType<LobbyWindowBehavior>(true); }
    // Gives the mock behind the analytics events, whose recorded list the tests read, or null when
    // another kind of service or none is in use.
    static const Meta::Platform::MockAnalyticsService* Sink() {
        return dynamic_cast<const Meta::Platform::MockAnalyticsService*>(
            Meta::Platform::AnalyticsEvents::Service());
    }
    // From the lobby into a run and back to a new lobby.
    void RunAndBack(const std::function<void(LobbyWindowBehavior&)>& start) {
        start(*Lobby());
        ASSERT_TRUE(StepUntilReady());
        ASSERT_TRUE(Engine::SceneManager::IsLoaded("Game"));
        GameController::LoadMainMenu();
        ASSERT_TRUE(StepUntilReady());
        Step();
        ASSERT_NE(Lobby(), nullptr);
    }
};

TEST_F(MetaStartupTest, TheMainMenuStartsTheMetaLayerOnce) {
    ASSERT_EQ(Engine::FindObjectsOfType<PlatformBootstrapper>(true).size(), 1u);
    // Remembered so that the end of the test can tell whether the same bootstrapper survived, and
    // not just that one is left.
    PlatformBootstrapper* bootstrapper = PlatformBootstrapper::Instance();
    ASSERT_NE(bootstrapper, nullptr);
    EXPECT_EQ(bootstrapper->gameObject().name(), "Quellhorn Bootstrapper");
    EXPECT_EQ(Engine::FindObjectsOfType<Meta::Session::GameSessionManager>(true).size(), 1u);
    EXPECT_EQ(Engine::FindObjectsOfType<Meta::Relics::RelicsManager>(true).size(), 1u);
    ASSERT_NE(Meta::Session::GameSessionManager::Instance(), nullptr);
    EXPECT_NE(Meta::Session::GameSessionManager::Instance()->DailyChallenge(), nullptr);
    EXPECT_NE(Meta::Platform::MainThreadDispatcher::Instance(), nullptr);
    // The desktop's consent needs no form: the leaderboards are ready on the first frame.
    EXPECT_TRUE(Meta::Platform::PlatformServices::IsReady());
    EXPECT_NE(Sink(), nullptr);
    LobbyWindowBehavior* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_NE(lobby->gameObject().GetComponent<QHLobbyModePanel>(), nullptr);
    EXPECT_NE(lobby->gameObject().GetComponent<Meta::Windows::LocalPersonalBestBehavior>(), nullptr);

    // A later bootstrapper gives way to the first.
    Engine::GameObject::Create("Second Bootstrapper").AddComponent<PlatformBootstrapper>();
    // The newcomer gets one step to remove itself before the count.
    Step();
    EXPECT_EQ(Engine::FindObjectsOfType<PlatformBootstrapper>(true).size(), 1u);
    EXPECT_EQ(PlatformBootstrapper::Instance(), bootstrapper);
    EXPECT_EQ(Engine::FindObjectsOfType<QHLobbyModePanel>(true).size(), 1u);
}

TEST_F(MetaStartupTest, EveryReturnToTheMenuGivesTheNewLobbyItsPanelAndBestsAndRunsSayHowTheyStarted) {
    // A `Ref` turns false once its object is destroyed, which a plain pointer could not show.
    Engine::Ref<LobbyWindowBehavior> first = Lobby();
    RunAndBack(
        [](LobbyWindowBehavior& lobby) { lobby.StartEndlessRun(Meta::Session::DifficultyTier::Hard); });
    LobbyWindowBehavior* second = Lobby();
    EXPECT_FALSE(first) << "the first lobby went with its scene";
    auto* panel = second->gameObject().GetComponent<QHLobbyModePanel>();
    ASSERT_NE(panel, nullptr);
    // Having the panel on the new lobby is not enough; it must also have built its controls there.
    EXPECT_TRUE(panel->uiBuilt);
    EXPECT_EQ(Engine::FindObjectsOfType<QHLobbyModePanel>(true).size(), 1u);
    EXPECT_NE(second->gameObject().GetComponent<Meta::Windows::LocalPersonalBestBehavior>(), nullptr);

    ASSERT_NE(Sink(), nullptr);
    ASSERT_FALSE(Sink()->events.empty());
    // The run's start is the first event recorded, and it is still there after the return to the
    // menu, so the sink has outlived both scene changes.
    const auto& start = Sink()->events.front();
    EXPECT_EQ(start.name, "run_start");
    EXPECT_EQ(start.parameters,
              (Meta::Platform::AnalyticsParameters{{"mode", "Endless"}, {"difficulty", "Hard"}}));
}

TEST_F(MetaStartupTest, ATalentUnlockedInItsWindowIsReported) {
    auto* talents = Engine::FindObjectOfType<Meta::Windows::TalentTreeWindowBehavior>(true);
    ASSERT_NE(talents, nullptr);
    talents->Open();
    ASSERT_NE(talents->talentSave, nullptr);
    ASSERT_FALSE(talents->nodes.empty());
    const auto& node = talents->nodes.front();
    // Tried first without points: an event sent for the attempt and not for the success would show
    // up in the check below.
    talents->TryUnlockNode(node);
    EXPECT_TRUE(Sink()->events.empty()) << "no points, no unlock, nothing sent";
    // Exactly the node's cost is added, so the second attempt succeeds on the boundary.
    talents->talentSave->AddPoints(node.Cost);
    talents->TryUnlockNode(node);
    ASSERT_EQ(Sink()->events.size(), 1u);
    EXPECT_EQ(Sink()->events[0].name, "talent_unlock");
    EXPECT_EQ(Sink()->events[0].parameters, (Meta::Platform::AnalyticsParameters{{"node_id", node.Id}}));
}

TEST_F(MetaStartupTest, TheLobbyAndItsBubbleLetGoOfTheirActionsWhenDestroyed) {
    const Core::Input::InputAsset& actions = GameController::InputManager()->InputAsset();
    ASSERT_NE(actions.UI.Settings, nullptr);
    ASSERT_NE(actions.UI.Back, nullptr);
    // The two baselines differ. "Back" is counted before the bubble opens, so it must end at this
    // same number, while "Settings" already includes the lobby's own listener and must end one
    // lower.
    const int backBefore = actions.UI.Back->performed.Count();
    const int settingsWithLobby = actions.UI.Settings->performed.Count();
    // The canyon is locked and says how to open it: its bubble listens to "Back" while open.
    GameController::SaveManager()
        ->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME)
        ->SetSelectedStageId(1);
    Lobby()->InfoButtonClicked();
    ASSERT_EQ(actions.UI.Back->performed.Count(), backBefore + 1);
    // A scene change destroys the menu without closing the lobby or its bubble first.
    Engine::Destroy(Lobby()->transform().parent()->gameObject());
    Step();
    ASSERT_EQ(Lobby(), nullptr);
    EXPECT_EQ(actions.UI.Settings->performed.Count(), settingsWithLobby - 1);
    EXPECT_EQ(actions.UI.Back->performed.Count(), backBefore);
}

TEST_F(MetaStartupTest, ALobbyBackFromASideWindowFollowsTheBankAgain) {
    auto* screen = Engine::FindObjectOfType<Meta::Lobby::MainMenuScreenBehavior>();
    ASSERT_NE(screen, nullptr);
    LobbyWindowBehavior* lobby = Lobby();
    auto stage = GameController::SaveManager()->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
    stage->SetSelectedStageId(2); // the bridge, sold for 2500 gold
    // The price is out of reach before the visit to the upgrades, so the button can become usable
    // only through the deposit made afterwards.
    ASSERT_FALSE(lobby->playButton->interactable());
    screen->ShowUpgrades();
    Step();
    screen->HideUpgrades();
    Step();
    // The deposit comes after the lobby is shown again, and no step follows it. A lobby that
    // stopped listening to the balance when it was hidden and did not start again would keep the
    // button grey.
    GameController::CurrenciesManager()->GetCurrency("gold", false)->Deposit(2500);
    EXPECT_TRUE(lobby->playButton->interactable()) << "the price became affordable after the window";
}

// The main menu of a player who never finished the tutorial.
class FirstRunTest : public MetaStartupTest {
protected:
    // Overrides the base fixture's choice so that the menu starts with the tutorial still to be
    // done. The rest of the set-up and the trip into a run are inherited.
    bool StartWithTutorialCompleted() const override { return false; }
    static TutorialOverlayBehavior* Tutorial() {
        return Engine::FindObjectOfType<TutorialOverlayBehavior>(true);
    }
    // A menu without any overlay counts as not shown, whereas `Body` needs the overlay to exist.
    // Both look it up afresh, because each return to the menu brings a new one.
    static bool Shown() { return Tutorial() && Tutorial()->gameObject().activeInHierarchy(); }
    static std::string Body() { return Tutorial()->bodyText->text(); }
};

TEST_F(FirstRunTest, TheTutorialComesBackFromTheStepReachedUntilItIsDone) {
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Body(), Tutorial()->steps[0]);
    Tutorial()->nextButton->onClick();
    EXPECT_EQ(Body(), Tutorial()->steps[1]);

    // Left midway: the next menu offers it again from there.
    RunAndBack([](LobbyWindowBehavior& lobby) { lobby.StartStage(); });
    ASSERT_TRUE(Shown());
    // The new overlay opens on the second step, so the step reached was kept outside the overlay
    // that was lost with its scene.
    EXPECT_EQ(Body(), Tutorial()->steps[1]);

    // Skipping counts as finishing: it hides the overlay and marks the record completed. The
    // second trip into a run then shows that the mark holds for later menus.
    Tutorial()->skipButton->onClick();
    EXPECT_FALSE(Shown());
    auto record = GameController::SaveManager()->GetSave<Meta::Records::TutorialSave>(
        Meta::Records::TutorialSave::SAVE_NAME);
    EXPECT_TRUE(record->Completed());
    RunAndBack([](LobbyWindowBehavior& lobby) { lobby.StartStage(); });
    EXPECT_FALSE(Shown());
}

TEST_F(MetaStartupTest, AReturningPlayerSeesNoTutorial) {
    auto* tutorial = Engine::FindObjectOfType<TutorialOverlayBehavior>(true);
    // The overlay is present in the menu for a returning player too; it just must not be active.
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(tutorial->gameObject().activeInHierarchy());
}

} // namespace
