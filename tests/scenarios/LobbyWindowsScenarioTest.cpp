/*
 * Plays through the lobby's windows on the full game build: skipping the tutorial, buying a hero,
 * an upgrade and a talent, keeping settings over a restart, and walking the lists by keyboard and
 * gamepad. Clicks are mostly made by calling a button's handler directly, while the last test
 * sends real device input through the focus system. The tests share the base fixture's engine,
 * devices and options, and look windows up in the loaded scene. Those pointers die with their
 * scene, so they must be found again after a run or a restart.
 */
#include "core/audio/IAudioManager.h"
#include "core/currency/CurrenciesManager.h"
#include "core/currency/CurrencySave.h"
#include "core/ui/ToggleBehavior.h"
#include "core/upgrades/UpgradesManager.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/input/Gamepad.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "meta/lobby/MainMenuScreenBehavior.h"
#include "meta/records/TalentTreeSave.h"
#include "meta/records/TutorialSave.h"
#include "meta/session/GameSessionManager.h"
#include "meta/session/TalentPointUtility.h"
#include "meta/windows/CharacterItemBehavior.h"
#include "meta/windows/CharactersWindowBehavior.h"
#include "meta/windows/SettingsWindowBehavior.h"
#include "meta/windows/TalentTreeWindowBehavior.h"
#include "meta/windows/TutorialOverlayBehavior.h"
#include "meta/windows/UpgradeItemBehavior.h"
#include "meta/windows/UpgradesWindowBehavior.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "tests/support/GameBuildTest.h"
#include "tests/support/WeaponChoice.h"

#include <gtest/gtest.h>

using namespace Quellhorn;
using Core::GameController;

namespace {

// A new player's way through the lobby's windows on a fresh save, from the real main menu: the
// tutorial first, then a run's gold and a boss's talent points spent on a hero, an upgrade and a
// talent, and the next run played with them.
class LobbyWindowsScenarioTest : public Testing::GameBuildTest {
protected:
    // Leaves the tutorial pending, so it covers the lobby at the start; the tests that are not
    // about it complete it first.
    bool StartWithTutorialCompleted() const override { return false; }

    // Dereferences the search result, so call it while the main menu is loaded, not during a run.
    static Meta::Lobby::MainMenuScreenBehavior& Screen() {
        return *Engine::FindObjectOfType<Meta::Lobby::MainMenuScreenBehavior>();
    }
    // The argument includes inactive objects; closed windows are inactive and would not be found
    // without it.
    template <class T> static T* Find() { return Engine::FindObjectOfType<T>(true); }
    static std::shared_ptr<Core::Currency::CurrencySave> Bank() {
        // False asks for the banked gold, while true gives the purse of the current run, which
        // reaches the bank on the way back to the menu.
        return GameController::CurrenciesManager()->GetCurrency("gold", false);
    }
    // The campaign is configured before the run starts, as the run is set up from it. An ASSERT
    // returns from the function it stands in, so a failure here ends this helper and not the
    // calling test.
    void StartCampaignRun() {
        Meta::Session::GameSessionManager::Instance()->ConfigureCampaign(
            Meta::Session::DifficultyTier::Normal);
        StartRun();
        ASSERT_TRUE(StepUntil(&Ready));
        ASSERT_TRUE(Core::StageController::IsLoaded());
    }
    void BackToTheMenu() {
        GameController::LoadMainMenu();
        ASSERT_TRUE(StepUntil(&Ready));
        engine->StepFrames(3, 1.0 / 60);
    }
};

TEST_F(LobbyWindowsScenarioTest, ANewPlayerSkipsTheTutorialThenBuysAHeroAnUpgradeAndATalentForTheNextRun) {
    engine->StepFrames(10, 1.0 / 60);
    auto* tutorial = Find<Meta::Windows::TutorialOverlayBehavior>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->gameObject().activeSelf()) << "a fresh save shows the tutorial";
    EXPECT_EQ(tutorial->bodyText->text(), tutorial->steps[0]);
    tutorial->skipButton->onClick();
    EXPECT_FALSE(tutorial->gameObject().activeSelf());
    EXPECT_TRUE(tutorial->tutorialSave->Completed());

    // A run: the coins it picks up and a boss's talent points.
    StartCampaignRun();
    ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
    // Deposited into the run's purse, not the bank, so that the check after the return proves the
    // transfer.
    Core::Currency::CurrenciesManager::Instance()->GetDefaultCurrency(true)->Deposit(2000);
    int32_t points = 0;
    // One award may give more than one point, so the loop goes on until at least three are
    // gathered, whatever the size of the award.
    while (points < 3)
        points += Meta::Session::TalentPointUtility::AwardBossKillPoints();
    BackToTheMenu();
    EXPECT_FALSE(Find<Meta::Windows::TutorialOverlayBehavior>()->gameObject().activeSelf())
        << "skipped once, never shown again";
    // An ASSERT, because the hero's price is subtracted from this amount below.
    ASSERT_EQ(Bank()->Amount(), 2000) << "the run's coins reached the bank";

    Screen().ShowCharacters();
    engine->StepFrames(2, 1.0 / 60);
    auto* heroes = Find<Meta::Windows::CharactersWindowBehavior>();
    // Taken by position; the id check that follows fails if the order of the heroes changes.
    auto* witch = dynamic_cast<Meta::Windows::CharacterItemBehavior*>(heroes->Items().at(1).Get());
    ASSERT_EQ(witch->CharacterId(), "ember_witch");
    const int price = witch->Data()->Price().Amount();
    // One click both buys the hero and selects it, as the balance and the button's text show.
    witch->upgradeButton->onClick();
    EXPECT_EQ(Bank()->Amount(), 2000 - price);
    EXPECT_EQ(witch->buttonText->text(), "SELECTED");
    heroes->backButton->onClick();

    Screen().ShowUpgrades();
    engine->StepFrames(2, 1.0 / 60);
    auto* upgrades = Find<Meta::Windows::UpgradesWindowBehavior>();
    Meta::Windows::UpgradeItemBehavior* damage = nullptr;
    // Found by type, so the order of the upgrades in the list does not matter.
    for (const auto& item : upgrades->Items())
        if (auto* entry = dynamic_cast<Meta::Windows::UpgradeItemBehavior*>(item.Get());
            entry && entry->Data()->upgradeType == Core::Upgrades::UpgradeType::Damage)
            damage = entry;
    ASSERT_NE(damage, nullptr);
    damage->upgradeButton->onClick();
    // Levels count from zero, so 0 is the first level bought and not a missing upgrade.
    EXPECT_EQ(GameController::UpgradesManager()->GetUpgradeLevel(Core::Upgrades::UpgradeType::Damage), 0);
    upgrades->backButton->onClick();

    auto* talents = Find<Meta::Windows::TalentTreeWindowBehavior>();
    talents->Open();
    talents->TryUnlockNode(talents->nodes[0]);
    EXPECT_TRUE(talents->talentSave->IsUnlocked(Meta::Records::TalentTreeIds::ExtraReroll));
    talents->Close();

    // The next run is the witch's, with the damage upgrade's first level.
    StartCampaignRun();
    Core::PlayerBehavior* hero = Core::PlayerBehavior::Player();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->Data(), nullptr);
    EXPECT_EQ(hero->Data()->Id(), "ember_witch");
    const float upgrade =
        GameController::UpgradesManager()->GetUpgadeValue(Core::Upgrades::UpgradeType::Damage);
    // Checked first because with a multiplier of 1 the next line would hold even if the upgrade
    // were never applied. With a base damage of 10 and a multiplier of 1.5, for instance, the hero
    // must deal 15.
    EXPECT_GT(upgrade, 1);
    EXPECT_FLOAT_EQ(hero->Damage(), hero->Data()->BaseDamage() * upgrade);
}

TEST_F(LobbyWindowsScenarioTest, TheSettingsSwitchesSurviveARestart) {
    engine->StepFrames(10, 1.0 / 60);
    Find<Meta::Windows::TutorialOverlayBehavior>()->Complete();
    Screen().ShowSettings();
    engine->StepFrames(3, 1.0 / 60);
    auto* settings = Find<Meta::Windows::SettingsWindowBehavior>();
    settings->soundToggle->SetToggle(false);
    settings->vibrationToggle->SetToggle(false);
    settings->backButton->onClick();
    // Written out explicitly, so the restart below has the switches on disk to read.
    GameController::SaveManager()->Save(false);

    // A restart within one process: the old engine goes first, then the registered scenes are
    // cleared and set up again, and the preferences are reread before the new engine starts. The
    // settings pointer is dead from here until it is looked up again.
    engine.reset();
    Engine::SceneManager::ClearBuild();
    PrepareGame(options);
    Engine::Preferences::Reload();
    engine = std::make_unique<Engine::Engine>(Engine::MakeHeadlessBackend());
    ASSERT_TRUE(engine->Start(options.scene));
    engine->StepFrames(10, 1.0 / 60);
    // Read before the settings window is opened, so the values must come from the start of the
    // game and not from the window's switches.
    EXPECT_FLOAT_EQ(GameController::AudioManager()->SoundVolume(), 0);
    EXPECT_FALSE(GameController::VibrationManager()->IsVibrationEnabled());
    // The untouched switch is the control: it shows that the restart did not simply silence
    // everything.
    EXPECT_GT(GameController::AudioManager()->MusicVolume(), 0) << "the music was left on";
    Screen().ShowSettings();
    engine->StepFrames(3, 1.0 / 60);
    settings = Find<Meta::Windows::SettingsWindowBehavior>();
    EXPECT_FALSE(settings->soundToggle->IsOn());
    EXPECT_FALSE(settings->vibrationToggle->IsOn());
    EXPECT_TRUE(settings->musicToggle->IsOn());
}

// Every list window by the keyboard and by a gamepad: the first entry takes the focus on opening,
// the arrows or the d-pad walk the two columns down to the back button, and its press (Enter, the
// pad's south button, or "Back") returns to the lobby.
TEST_F(LobbyWindowsScenarioTest, TheListWindowsAreWalkedByKeysAndByAGamepad) {
    devices = std::make_unique<Engine::VirtualDevices>();
    engine->StepFrames(10, 1.0 / 60);
    Find<Meta::Windows::TutorialOverlayBehavior>()->Complete();
    Engine::Gamepad& pad = devices->ConnectGamepad();
    // The gamepad's counterpart of Tap: a frame with the button held, then one with it released.
    const auto padTap = [&](Engine::GamepadButton button) {
        pad.Press(button);
        engine->Step(1.0 / 60);
        pad.Release(button);
        engine->Step(1.0 / 60);
    };
    const auto selected = [] { return Engine::EventSystem::Current().currentSelectedGameObject(); };
    struct Case {
        const char* name;
        bool gamepad;
    };
    // Both windows meet both devices, and the order also changes device between cases: keys, pad,
    // pad again, then back to keys.
    for (const Case& c : {Case{"heroes by keys", false}, Case{"upgrades by pad", true},
                          Case{"heroes by pad", true}, Case{"upgrades by keys", false}}) {
        SCOPED_TRACE(c.name);
        // True when the name starts with "heroes", so the case names choose the window and must
        // keep that first word.
        const bool heroes = std::string(c.name).rfind("heroes", 0) == 0;
        Meta::Windows::ListWindowBehavior* window = heroes
                                                        ? static_cast<Meta::Windows::ListWindowBehavior*>(
                                                              Find<Meta::Windows::CharactersWindowBehavior>())
                                                        : Find<Meta::Windows::UpgradesWindowBehavior>();
        // The device is the one in use before the window opens (its first touch only takes it up).
        if (c.gamepad)
            padTap(Engine::GamepadButton::DpadUp);
        else
            Tap(Engine::Key::UpArrow);
        if (heroes)
            Screen().ShowCharacters();
        else
            Screen().ShowUpgrades();
        engine->StepFrames(3, 1.0 / 60);
        const auto& items = window->Items();
        // Four entries make the two full rows that the steps below visit.
        ASSERT_GE(items.size(), 4u);
        EXPECT_EQ(selected(), &items[0]->upgradeButton->gameObject());
        const auto step = [&](Engine::Key key, Engine::GamepadButton button) {
            if (c.gamepad)
                padTap(button);
            else
                Tap(key);
        };
        // Entries fill the two columns row by row, so right goes from 0 to 1, down adds two to
        // reach 3, and left comes back to 2.
        step(Engine::Key::RightArrow, Engine::GamepadButton::DpadRight);
        EXPECT_EQ(selected(), &items[1]->upgradeButton->gameObject());
        step(Engine::Key::DownArrow, Engine::GamepadButton::DpadDown);
        EXPECT_EQ(selected(), &items[3]->upgradeButton->gameObject());
        step(Engine::Key::LeftArrow, Engine::GamepadButton::DpadLeft);
        EXPECT_EQ(selected(), &items[2]->upgradeButton->gameObject());
        // Down the left column to the back button.
        for (size_t row = 0; row < items.size() && selected() != &window->backButton->gameObject(); ++row)
            step(Engine::Key::DownArrow, Engine::GamepadButton::DpadDown);
        ASSERT_EQ(selected(), &window->backButton->gameObject());
        step(Engine::Key::Enter, Engine::GamepadButton::South);
        EXPECT_FALSE(window->gameObject().activeSelf()) << "back in the lobby";
        // Lets the lobby settle before the next case sends its first press.
        engine->StepFrames(3, 1.0 / 60);
    }
}

} // namespace
