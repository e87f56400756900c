/*
 * Runs the real main menu against prepared save records and checks what the lobby shows, which
 * button holds the focus, and what selecting, buying, starting, continuing or cancelling writes
 * back. The stage record and the lobby's widgets are read side by side, since the lobby follows
 * the record. A test that needs a save from an earlier session goes through Relaunch, which saves
 * the edited record, replaces the engine and looks the lobby up again; the record is then fetched
 * anew as well.
 */
#include "core/currency/CurrenciesManager.h"
#include "core/input/IInputManager.h"
#include "core/input/InputAsset.h"
#include "core/save/ISaveManager.h"
#include "core/ui/ScalingLabelBehavior.h"
#include "engine/GameObject.h"
#include "engine/input/InputAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "meta/lobby/IMainMenuWindow.h"
#include "meta/lobby/LobbyInfoPopup.h"
#include "meta/lobby/LobbyWindowBehavior.h"
#include "meta/lobby/MainMenuScreenBehavior.h"
#include "meta/records/RunSessionSave.h"
#include "meta/session/GameSessionManager.h"
#include "run/shell/GameController.h"
#include "run/stage/StageSave.h"
#include "run/stage/StagesDatabase.h"
#include "tests/support/GameScenesTest.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace Quellhorn;
using Core::GameController;
using Core::StageSave;
using Meta::Lobby::LobbyWindowBehavior;

namespace {

// The shipped stages: 0 meadow (always open), 1 canyon (after the meadow), 2 bridge (sold for
// 2500 gold), 3 arena (after the canyon or the bridge).
enum StageIndex { Meadow = 0, Canyon = 1, Bridge = 2, Arena = 3 };

// The real main menu on a headless engine, relaunched as a new process would start it on a save
// that the test prepared.
class LobbyWindowTest : public Testing::GameScenesTest {
protected:
    // The base class has to bring up the menu first, because the lobby is looked up in the running
    // scene. A failed ASSERT here keeps the test body from running, so the tests can use the lobby
    // without checking it.
    void SetUp() override {
        GameScenesTest::SetUp();
        stages = Core::StagesDatabase::Load();
        lobby = Engine::FindObjectOfType<LobbyWindowBehavior>();
        ASSERT_NE(lobby, nullptr);
    }

    static std::shared_ptr<StageSave> Record() {
        return GameController::SaveManager()->GetSave<StageSave>(StageSave::SAVE_NAME);
    }
    // The run record, which holds the context of an interrupted run.
    static std::shared_ptr<Meta::Records::RunSessionSave> RunRecord() {
        return GameController::SaveManager()->GetSave<Meta::Records::RunSessionSave>(
            Meta::Records::RunSessionSave::SAVE_NAME);
    }
    // A run in progress, as a mid-run save leaves it: playing, with its context in the run record.
    static void Interrupted(StageSave& record, Meta::Session::RunMode mode = Meta::Session::RunMode::Campaign,
                            Meta::Session::DifficultyTier tier = Meta::Session::DifficultyTier::Normal) {
        // Two records change here: the flag goes into the record passed in, the context into the
        // run record held by the save manager. Both must be set before the save is written, so
        // callers do this inside Relaunch's edit.
        record.isPlaying = true;
        RunRecord()->CaptureSessionContext(mode, tier, 0, 0, false);
    }
    static std::shared_ptr<Core::Currency::CurrencySave> Gold() {
        return GameController::CurrenciesManager()->GetCurrency("gold", false);
    }
    // The database hands out a pointer that is dereferenced here, so the index must name a shipped
    // stage, 0 to 3.
    const Core::StageData& Stage(int index) const { return *stages.GetStage(index); }

    // Writes `edit`'s changes to the "Stage" record into the save file, then starts the game anew
    // on it, past the main menu's first start pass.
    void Relaunch(const std::function<void(StageSave&)>& edit) {
        // This record belongs to the game still running. Clearing, editing and saving have to come
        // in this order and before the engine goes, because the new game starts from the file.
        std::shared_ptr<StageSave> record = Record();
        // A fresh start would open the first stage anyway; the edit starts from a blank record.
        record->Stages().clear();
        edit(*record);
        GameController::SaveManager()->Save(false);
        // The explicit reset destroys the old engine before the new one is built; the assignment
        // alone would construct the second while the first still lived.
        engine.reset();
        engine = std::make_unique<Engine::Engine>(Engine::MakeHeadlessBackend());
        Start();
        Engine::SceneManager::SetLoadFrames(2);
        Step();
        // The old pointer referred to the lobby of the engine just destroyed.
        lobby = Engine::FindObjectOfType<LobbyWindowBehavior>();
        ASSERT_NE(lobby, nullptr);
    }

    static Engine::GameObject* Selected() {
        return Engine::UiSystem::Current().events().currentSelectedGameObject();
    }
    static Engine::GameObject* ObjectOf(const Engine::Ref<Engine::Button>& button) {
        return &button.Get()->gameObject();
    }
    static bool Shown(const Engine::Component* component) { return component->gameObject().activeSelf(); }
    // A click that the button takes only while interactable, as a pointer's or a submit's.
    static void Press(const Engine::Ref<Engine::Button>& button) {
        // OnSubmit is called directly, without the event system, so the effect can be checked at
        // once. A test that depends on the focus selects the button first. Calling onClick instead
        // would skip the interactable check.
        Engine::BaseEventData data;
        button.Get()->OnSubmit(data);
    }

    Core::StagesDatabase stages;
    // Not owned: the lobby lives in the scene, so whatever replaces the scene, be it Relaunch or a
    // return to the menu, must be followed by a new lookup.
    LobbyWindowBehavior* lobby = nullptr;
};

TEST_F(LobbyWindowTest, AFreshSaveOpensAndShowsTheFirstStageOnly) {
    std::shared_ptr<StageSave> record = Record();
    EXPECT_TRUE(record->IsStageUnlocked(Stage(Meadow)));
    EXPECT_FALSE(record->IsStageUnlocked(Stage(Canyon)));
    EXPECT_FALSE(record->IsStageUnlocked(Stage(Bridge)));
    EXPECT_FALSE(record->IsStageUnlocked(Stage(Arena)));
    EXPECT_EQ(record->SelectedStageId(), Meadow);

    EXPECT_EQ(lobby->stageLabel->text(), "Sunlit Meadow");
    // Stage ids count from 0, the number shown to the player from 1.
    EXPECT_EQ(lobby->stageNumberLabel->text(), "Stage 1");
    EXPECT_FALSE(Shown(lobby->lockImage.Get()));
    EXPECT_FALSE(Shown(lobby->attemptsText.Get())) << "never attempted";
    EXPECT_TRUE(lobby->playButton->interactable());
    EXPECT_TRUE(lobby->playText->activeSelf());
    EXPECT_FALSE(Shown(lobby->leftButton.Get())) << "nothing before the first stage";
    EXPECT_TRUE(Shown(lobby->rightButton.Get()));
    EXPECT_FALSE(lobby->IsContinueOfferShown());
    EXPECT_EQ(Selected(), ObjectOf(lobby->playButton));
}

TEST_F(LobbyWindowTest, OneStartOpensWhatTheSaveHasEarnedAndSelectsTheHighestOpenStage) {
    struct Case {
        const char* name;
        std::vector<int> completed;
        std::vector<bool> open;
        int selected;
    };
    // A row gives the stages won, then for each index whether the stage must be open, then the
    // expected selection. In the last row the bridge is won without being open, so stages 1 and 2
    // stay locked, the arena opens, and 3 is the highest open stage.
    const Case cases[] = {
        {"nothing won", {}, {true, false, false, false}, Meadow},
        {"the meadow won: the canyon opens", {Meadow}, {true, true, false, false}, Canyon},
        // The canyon opens in the pass and the arena after it, in the same start.
        {"meadow and canyon won: a chain", {Meadow, Canyon}, {true, true, false, true}, Arena},
        // The arena's second condition alone; the bridge itself stays for sale.
        {"only the bridge won", {Bridge}, {true, false, false, true}, Arena},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Relaunch clears the stage list first, so no win carries over from the case before. The
        // bridge is open in none of the cases, so a start that kept the old selection would fail
        // in every row.
        Relaunch([&](StageSave& record) {
            for (int index : c.completed)
                record.CompleteStage(Stage(index));
            // The start selects the highest open stage, whatever was selected before.
            record.selectedStageId = Bridge;
        });
        std::shared_ptr<StageSave> record = Record();
        for (int index = 0; index < 4; ++index)
            EXPECT_EQ(record->IsStageUnlocked(Stage(index)), c.open[static_cast<size_t>(index)]) << index;
        EXPECT_EQ(record->SelectedStageId(), c.selected);
        EXPECT_EQ(lobby->stageLabel->text(), Stage(c.selected).DisplayName());
    }
}

TEST_F(LobbyWindowTest, TheArrowsStepThroughTheListAndStopAtBothEnds) {
    std::shared_ptr<StageSave> record = Record();
    lobby->DecrementSelectedStageId();
    EXPECT_EQ(record->SelectedStageId(), Meadow) << "no step before the first stage";

    // Press does not select the button, so the arrow is given the focus by hand; only then does
    // hiding it at the last stage have a focus to pass on.
    lobby->rightButton.Get()->Select();
    // Locked stages are stepped onto as well: the presses reach ids 1, 2 and 3, shown as Stage 2,
    // Stage 3 and Stage 4.
    for (int step = 1; step <= 3; ++step) {
        Press(lobby->rightButton);
        EXPECT_EQ(record->SelectedStageId(), step);
        EXPECT_EQ(lobby->stageNumberLabel->text(), "Stage " + std::to_string(step + 1));
        EXPECT_TRUE(Shown(lobby->leftButton.Get()));
    }
    EXPECT_FALSE(Shown(lobby->rightButton.Get())) << "nothing after the last stage";
    EXPECT_EQ(Selected(), ObjectOf(lobby->leftButton)) << "the focus moved off the hidden arrow";
    // This call bypasses the hidden arrow, so the method itself has to stop at the last stage.
    lobby->IncremenSelectedStageId();
    EXPECT_EQ(record->SelectedStageId(), Arena);

    // Three presses lead from 3 back to 0. The left arrow holds the focus from the way up and is
    // hidden on the first stage, so the focus has to pass to the right one.
    for (int step = 2; step >= 0; --step)
        Press(lobby->leftButton);
    EXPECT_EQ(record->SelectedStageId(), Meadow);
    EXPECT_FALSE(Shown(lobby->leftButton.Get()));
    EXPECT_EQ(Selected(), ObjectOf(lobby->rightButton));
}

TEST_F(LobbyWindowTest, ALockedStageWithoutAPriceCannotStartAndTellsHowToOpenIt) {
    std::shared_ptr<StageSave> record = Record();
    lobby->IncremenSelectedStageId();
    ASSERT_EQ(record->SelectedStageId(), Canyon);
    EXPECT_TRUE(Shown(lobby->lockImage.Get()));
    EXPECT_FALSE(lobby->playButton->interactable());
    EXPECT_TRUE(lobby->playText->activeSelf()) << "the caption shows, not a price";
    EXPECT_FALSE(Shown(lobby->purchaseLabel.Get()));

    // The inert button refuses the press, while StartStage bypasses the button and must refuse the
    // locked stage by itself. The five frames give a scene change time to show if one had been
    // started.
    Press(lobby->playButton);
    lobby->StartStage();
    Steps(5);
    EXPECT_FALSE(record->IsPlaying());
    EXPECT_EQ(record->GetStageAttempts(Stage(Canyon)), 0);
    EXPECT_FALSE(Engine::SceneManager::IsLoaded("Loading Screen"));

    // The info button opens the unlock description; "Back" closes it and gives the button its
    // navigation back.
    ASSERT_TRUE(Shown(lobby->infoButton.Get()));
    Meta::Lobby::LobbyInfoPopup& popup = *lobby->infoPopup.Get();
    // The mode is read before the popup opens, since opening sets it to None and closing has to
    // restore this very value.
    const Engine::NavigationMode before = lobby->infoButton->navigation().mode;
    Press(lobby->infoButton);
    EXPECT_TRUE(popup.IsShown());
    EXPECT_EQ(popup.descriptionText->text(), "Complete the\nSunlit Meadow");
    EXPECT_GT(popup.descriptionRect->rect().height, popup.descriptionText->preferredHeight());
    EXPECT_EQ(lobby->infoButton->navigation().mode, Engine::NavigationMode::None);
    // The Back action is raised by hand, without an input device; the popup has to react to it
    // while it is open.
    GameController::InputManager()->InputAsset().UI.Back->performed(Engine::InputActionContext{});
    EXPECT_FALSE(popup.IsShown());
    EXPECT_FALSE(Shown(&popup));
    EXPECT_EQ(lobby->infoButton->navigation().mode, before);

    // Stepping away closes a bubble that would describe the stage left behind.
    Press(lobby->infoButton);
    ASSERT_TRUE(popup.IsShown());
    lobby->DecrementSelectedStageId();
    EXPECT_FALSE(popup.IsShown());
    EXPECT_FALSE(Shown(lobby->infoButton.Get())) << "an open stage has nothing to tell";
}

TEST_F(LobbyWindowTest, APricedStageSellsOnlyWhenTheBankHoldsThePrice) {
    std::shared_ptr<StageSave> record = Record();
    // No refresh follows: the lobby reacts to the record's new selection, and the checks below
    // read the widgets straight away.
    record->SetSelectedStageId(Bridge);
    Core::UI::ScalingLabelBehavior& price = *lobby->purchaseLabel.Get();
    EXPECT_TRUE(Shown(&price));
    EXPECT_EQ(price.label->text(), "2500");
    EXPECT_FALSE(lobby->playText->activeSelf());
    EXPECT_FALSE(lobby->playButton->interactable()) << "0 gold";

    // Too little: the button stays inert and even a direct call buys nothing.
    Gold()->Deposit(2499);
    EXPECT_FALSE(lobby->playButton->interactable());
    // onClick runs the handler without the interactable check, so the purchase itself has to
    // compare the bank with the price: 2499 is one short of 2500.
    lobby->playButton->onClick();
    EXPECT_EQ(Gold()->Amount(), 2499);
    EXPECT_FALSE(record->IsStageUnlocked(Stage(Bridge)));

    // The price reached: the button wakes at once and buys the stage.
    Gold()->Deposit(1);
    // No frame passes after the deposit, so the button has to react to the change of the amount
    // and cannot wait for the next update.
    EXPECT_TRUE(lobby->playButton->interactable());
    Press(lobby->playButton);
    EXPECT_EQ(Gold()->Amount(), 0);
    EXPECT_TRUE(record->IsStageUnlocked(Stage(Bridge)));
    EXPECT_FALSE(Shown(&price));
    EXPECT_FALSE(Shown(lobby->lockImage.Get()));
    EXPECT_TRUE(lobby->playButton->interactable());
    EXPECT_FALSE(record->IsPlaying()) << "buying does not start a run";

    // The stage now plays; a later gold change no longer touches the button.
    Gold()->Deposit(10);
    // The same button now does something else: its first press bought the stage, this one starts
    // the run.
    Press(lobby->playButton);
    EXPECT_TRUE(record->IsPlaying());
}

TEST_F(LobbyWindowTest, StartingARunResetsTheRunFieldsCountsOneAttemptAndLoadsTheRun) {
    std::shared_ptr<StageSave> record = Record();
    // The fields get values that differ from those of a new run, so that each reset checked below
    // is visible.
    record->time = 300;
    record->xpLevel = 9;
    record->xp = 4.5f;
    record->enemiesKilled = 120;
    record->resetAbilities = false;
    RunRecord()->TryAddRelic("qh_core", 3);
    Meta::Session::QHDifficultySelection::Set(Meta::Session::DifficultyTier::Hard);

    Press(lobby->playButton);
    Press(lobby->playButton);
    // A campaign run at the lobby's tier, without the last run's relics.
    const auto* session = Meta::Session::GameSessionManager::Instance();
    EXPECT_EQ(session->GetRunMode(), Meta::Session::RunMode::Campaign);
    EXPECT_EQ(session->Difficulty(), Meta::Session::DifficultyTier::Hard);
    EXPECT_TRUE(RunRecord()->HasSessionContext());
    EXPECT_TRUE(RunRecord()->ActiveRelicIds().empty());
    EXPECT_TRUE(record->isPlaying);
    EXPECT_TRUE(record->resetAbilities);
    EXPECT_EQ(record->time, 0);
    EXPECT_EQ(record->xpLevel, 0);
    EXPECT_EQ(record->xp, 0);
    EXPECT_EQ(record->enemiesKilled, 0);
    EXPECT_EQ(record->GetStageAttempts(Stage(Meadow)), 1) << "a second press waits for the change under way";
    // The record's fields change with the press itself, while the Game scene needs further frames
    // to load.
    ASSERT_TRUE(StepUntilReady());
    EXPECT_TRUE(Engine::SceneManager::IsLoaded("Game"));
    // The progress log would hold this entry twice if the second press had started a load of its
    // own.
    EXPECT_EQ(progress.With("0.550 Loading game").size(), 1u) << "one scene change";
}

TEST_F(LobbyWindowTest, TheAttemptsLabelShowsTheRunsStarted) {
    // The attempts are added to the cleared record before it is saved, so the label's 3 comes from
    // the save and not from runs started in this test.
    Relaunch([&](StageSave& record) {
        for (int run = 0; run < 3; ++run)
            record.IncrementStageAttempts(Stage(Meadow));
    });
    EXPECT_TRUE(Shown(lobby->attemptsText.Get()));
    EXPECT_EQ(lobby->attemptsText->text(), "Attempts Made: 3");
}

TEST_F(LobbyWindowTest, AnInterruptedRunIsOfferedOnTheFirstMenuAndContinuesWithItsProgress) {
    // The won meadow opens the canyon at the start, which would otherwise select stage 1; the
    // interrupted run has to keep the selection at 0. resetAbilities is true beforehand so that
    // the confirm button's change to false can be seen.
    Relaunch([&](StageSave& record) {
        record.CompleteStage(Stage(Meadow));
        record.selectedStageId = Meadow;
        Interrupted(record, Meta::Session::RunMode::Endless, Meta::Session::DifficultyTier::Hard);
        record.resetAbilities = true;
        record.time = 95;
    });
    ASSERT_TRUE(lobby->IsContinueOfferShown());
    EXPECT_TRUE(Shown(lobby->contituePopupRect.Get()));
    EXPECT_EQ(Selected(), ObjectOf(lobby->confirmButton));
    EXPECT_EQ(Record()->SelectedStageId(), Meadow) << "the interrupted run's stage, not the highest open";
    EXPECT_EQ(lobby->stageLabel->text(), "Sunlit Meadow");

    Press(lobby->confirmButton);
    std::shared_ptr<StageSave> record = Record();
    EXPECT_FALSE(record->resetAbilities);
    EXPECT_TRUE(record->isPlaying);
    // A new run would set the time to 0; a continued one keeps its 95.
    EXPECT_EQ(record->time, 95);
    EXPECT_EQ(record->GetStageAttempts(Stage(Meadow)), 0) << "a continued run is no new attempt";
    // It comes back in its own mode and tier.
    const auto* session = Meta::Session::GameSessionManager::Instance();
    EXPECT_EQ(session->GetRunMode(), Meta::Session::RunMode::Endless);
    EXPECT_EQ(session->Difficulty(), Meta::Session::DifficultyTier::Hard);
    ASSERT_TRUE(StepUntilReady());
    EXPECT_TRUE(Engine::SceneManager::IsLoaded("Game"));
}

TEST_F(LobbyWindowTest, ARunWhoseContextWasLostIsNotOffered) {
    // Left playing but with no context, it would come back in another mode than it was played in.
    Relaunch([&](StageSave& record) {
        record.isPlaying = true;
        // The playing flag alone is not enough for an offer; the run record must hold a context
        // too.
        RunRecord()->ClearSessionContext();
    });
    EXPECT_FALSE(lobby->IsContinueOfferShown());
    EXPECT_EQ(Selected(), ObjectOf(lobby->playButton));
}

TEST_F(LobbyWindowTest, CancellingTheOfferDropsTheRunForGood) {
    Relaunch([&](StageSave& record) { Interrupted(record); });
    ASSERT_TRUE(lobby->IsContinueOfferShown());
    Press(lobby->cancelButton);
    EXPECT_FALSE(Record()->isPlaying);
    EXPECT_FALSE(RunRecord()->HasSessionContext());
    EXPECT_EQ(Selected(), ObjectOf(lobby->playButton));
    // The offer must not come back on a later frame either.
    Steps(20);
    EXPECT_FALSE(lobby->IsContinueOfferShown());
    EXPECT_FALSE(Shown(lobby->contituePopupRect.Get()));

    // The next launch has nothing to offer.
    Relaunch([](StageSave&) {});
    // The empty edit hands on what the cancel left behind: a record that is not playing and a run
    // record without a context.
    EXPECT_FALSE(lobby->IsContinueOfferShown());
}

TEST_F(LobbyWindowTest, TheMenuAfterARunNeverOffersToContinue) {
    Press(lobby->playButton);
    ASSERT_TRUE(StepUntilReady());
    ASSERT_TRUE(Record()->isPlaying);
    // The menu is loaded again within the same process while isPlaying is still true. The flag
    // alone would call for an offer, but only the first menu after a launch makes one.
    GameController::LoadMainMenu();
    ASSERT_TRUE(StepUntilReady());
    Step();
    // The menu scene has been loaded anew, so the lobby is looked up again.
    lobby = Engine::FindObjectOfType<LobbyWindowBehavior>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(Record()->isPlaying);
    EXPECT_FALSE(lobby->IsContinueOfferShown());
    EXPECT_EQ(Selected(), ObjectOf(lobby->playButton));
}

TEST_F(LobbyWindowTest, ADamagedSelectionIsNotOfferedAndFallsBackToAnOpenStage) {
    // Stage ids run from 0 to 3, so 42 names no stage. With the stage list cleared only the meadow
    // is open, which makes it the one to fall back to.
    Relaunch([](StageSave& record) {
        record.isPlaying = true;
        record.selectedStageId = 42;
    });
    EXPECT_FALSE(lobby->IsContinueOfferShown());
    EXPECT_EQ(Record()->SelectedStageId(), Meadow);
    EXPECT_EQ(lobby->stageLabel->text(), "Sunlit Meadow");
}

// A side window that counts what the main menu asks of it.
class CountingWindow : public Engine::Component, public Meta::Lobby::IMainMenuWindow {
public:
    int opened = 0, closed = 0;
    // The callback is dropped, so this window never asks to be closed; the test calls HideUpgrades
    // instead.
    void Init(std::function<void()>) override {}
    void Open() override { ++opened; }
    void Close() override { ++closed; }
};

TEST_F(LobbyWindowTest, TheMainMenuSwapsTheLobbyForAWindowOnlyWhenTheWindowExists) {
    auto* screen = Engine::FindObjectOfType<Meta::Lobby::MainMenuScreenBehavior>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->canvas);
    screen->upgradesWindow = nullptr;
    screen->ShowUpgrades();
    EXPECT_TRUE(lobby->gameObject().activeSelf()) << "no upgrades window: the lobby stays";

    // The component belongs to its game object; the screen is only given its address.
    auto& window = Engine::GameObject::Create("Upgrades").AddComponent<CountingWindow>();
    screen->upgradesWindow = &window;
    screen->ShowUpgrades();
    EXPECT_FALSE(lobby->gameObject().activeSelf());
    EXPECT_EQ(window.opened, 1);
    screen->HideUpgrades();
    EXPECT_EQ(window.closed, 1);
    EXPECT_TRUE(lobby->gameObject().activeSelf());
    // The focus is checked after one frame with the lobby active again.
    Step();
    EXPECT_EQ(Selected(), ObjectOf(lobby->playButton)) << "the reopened lobby takes the focus";
}

} // namespace
