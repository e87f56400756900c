/*
 * Drives the main menu's characters, upgrades, settings and legal text windows through real
 * scenes, and checks what their items show against the saved records and the gold balance. The
 * fixture finds the menu screen and the two list windows after the base class has set the scenes
 * up, and finds them again whenever a test relaunches the engine. Tests act by pressing buttons,
 * calling an item's click method or raising input events, then read labels, button states and the
 * current selection. Gold is the state that ties the windows together: spending it in one changes
 * what the other can offer.
 */
#include "abilities/AbilitiesDatabase.h"
#include "core/currency/CurrenciesManager.h"
#include "core/currency/CurrencySave.h"
#include "core/input/IInputManager.h"
#include "core/input/InputAsset.h"
#include "core/ui/ScalingLabelBehavior.h"
#include "core/ui/ToggleBehavior.h"
#include "core/upgrades/UpgradesManager.h"
#include "engine/GameObject.h"
#include "engine/input/InputAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "meta/lobby/LobbyWindowBehavior.h"
#include "meta/lobby/MainMenuScreenBehavior.h"
#include "meta/windows/CharacterItemBehavior.h"
#include "meta/windows/CharactersWindowBehavior.h"
#include "meta/windows/LegalTextWindowBehavior.h"
#include "meta/windows/LegalTexts.h"
#include "meta/windows/ListItemUtility.h"
#include "meta/windows/SettingsWindowBehavior.h"
#include "meta/windows/UpgradeItemBehavior.h"
#include "meta/windows/UpgradesWindowBehavior.h"
#include "run/characters/CharactersDatabase.h"
#include "run/characters/CharactersSave.h"
#include "run/shell/GameController.h"
#include "tests/support/GameScenesTest.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Quellhorn;
using Core::GameController;
using Meta::Windows::CharacterItemBehavior;
using Meta::Windows::UpgradeItemBehavior;

namespace {

// The real main menu with its characters and upgrades windows, on a fresh save.
class SideWindowsTest : public Testing::GameScenesTest {
protected:
    // The windows can be looked up only after the base fixture has run. A fatal failure in SetUp
    // makes GoogleTest skip the test body, so the tests use these pointers without checking them
    // again.
    void SetUp() override {
        GameScenesTest::SetUp();
        SetUp2();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(characters, nullptr);
        ASSERT_NE(upgrades, nullptr);
    }

    static std::shared_ptr<Core::Currency::CurrencySave> Gold() {
        return GameController::CurrenciesManager()->GetCurrency("gold", false);
    }
    static std::shared_ptr<Core::CharactersSave> CharactersRecord() {
        return GameController::SaveManager()->GetSave<Core::CharactersSave>(Core::CharactersSave::SAVE_NAME);
    }
    static Engine::GameObject* Selected() {
        return Engine::UiSystem::Current().events().currentSelectedGameObject();
    }
    // `T` has to be the type of item the window really holds, since the cast is dereferenced at
    // once. An index past the end throws from `at`.
    template <class T> static T& Item(const Meta::Windows::ListWindowBehavior& window, size_t index) {
        return *dynamic_cast<T*>(window.Items().at(index).Get());
    }
    // Goes through the button's own submit handling, so the link from button to action is tested
    // too, which a direct call to an item's click method would pass over.
    static void Press(Engine::Button& button) {
        Engine::BaseEventData data;
        button.OnSubmit(data);
    }

    // Saves, then starts the game anew on the same folder, past the main menu's first start pass.
    void Relaunch() {
        GameController::SaveManager()->Save(false);
        // The old engine is destroyed before the new one is built; assigning straight over it
        // would construct the second while the first was still alive. Whatever was not saved above
        // is lost here, and pointers to old scene objects are dead from here on.
        engine.reset();
        engine = std::make_unique<Engine::Engine>(Engine::MakeHeadlessBackend());
        Start();
        Engine::SceneManager::SetLoadFrames(2);
        Step();
        SetUp2();
    }
    // Called for the first launch and after each relaunch, because the scene objects found earlier
    // die with their engine.
    void SetUp2() {
        screen = Engine::FindObjectOfType<Meta::Lobby::MainMenuScreenBehavior>();
        characters = Engine::FindObjectOfType<Meta::Windows::CharactersWindowBehavior>(true);
        upgrades = Engine::FindObjectOfType<Meta::Windows::UpgradesWindowBehavior>(true);
    }

    Meta::Lobby::MainMenuScreenBehavior* screen = nullptr;
    Meta::Windows::CharactersWindowBehavior* characters = nullptr;
    Meta::Windows::UpgradesWindowBehavior* upgrades = nullptr;
};

TEST_F(SideWindowsTest, ASaveWithoutAKnownCharacterGetsTheFirstOneBoughtAndSelected) {
    std::shared_ptr<Core::CharactersSave> record = CharactersRecord();
    EXPECT_EQ(record->SelectedCharacterId(), "wanderer") << "a fresh save";
    EXPECT_TRUE(record->HasCharacterBeenBought("wanderer"));

    // Leaves the save with no bought character and a selected id that no character has. The repair
    // is expected during the next launch, not at once, hence the relaunch before the checks.
    record->UnlockedCharacters().clear();
    record->SetSelectedCharacterId("no_such_hero");
    Relaunch();
    // Fetched again, because the pointer from before the relaunch still holds the old record and
    // would not show the repair.
    record = CharactersRecord();
    EXPECT_EQ(record->SelectedCharacterId(), "wanderer");
    EXPECT_TRUE(record->HasCharacterBeenBought("wanderer"));

    ASSERT_EQ(characters->Items().size(), static_cast<size_t>(characters->database->CharactersCount()));
    ASSERT_GE(characters->Items().size(), 6u) << "enough heroes to fill two columns past one screen";
    auto& first = Item<CharacterItemBehavior>(*characters, 0);
    EXPECT_EQ(first.buttonText->text(), "SELECTED");
    EXPECT_FALSE(first.upgradeButton->interactable());
    EXPECT_FALSE(first.costLabel->gameObject().activeSelf());
    EXPECT_FALSE(first.startingAbilityObject->activeSelf()) << "the wanderer starts with a choice";
    auto& witch = Item<CharacterItemBehavior>(*characters, 1);
    // The witch's starting ability shows while the catalogue holds it.
    const bool inCatalogue = characters->abilitiesDatabase->GetAbility(
                                 static_cast<Core::AbilityType>(witch.Data()->StartingAbility())) != nullptr;
    EXPECT_EQ(witch.startingAbilityObject->activeSelf(), inCatalogue);
    // The expected text drops the fraction instead of rounding: a base of 99.9 would have to read
    // "99".
    EXPECT_EQ(witch.hpText->text(), std::to_string(static_cast<int>(witch.Data()->BaseHP())));
}

TEST_F(SideWindowsTest, BuyingWithTheWholeBankGreysOutWhatItCanNoLongerPay) {
    auto& witch = Item<CharacterItemBehavior>(*characters, 1);
    auto& armor = Item<UpgradeItemBehavior>(*upgrades, 0);
    // The price is read from the data, so the test holds when the character's cost is changed. It
    // has to be above zero for a balance of one coin less to make sense.
    const int price = witch.Data()->Price().Amount();
    ASSERT_GT(price, 0);

    // Too little: the button is grey, and a click anyway buys nothing and takes nothing.
    Gold()->Deposit(price - 1);
    // No step is taken after the deposit, so the button has to react to the balance change itself
    // and not to a later frame.
    EXPECT_FALSE(witch.upgradeButton->interactable());
    witch.SelectButtonClick();
    EXPECT_EQ(Gold()->Amount(), price - 1);
    EXPECT_FALSE(CharactersRecord()->HasCharacterBeenBought("ember_witch"));

    // This one coin brings the bank to exactly the price, which must already be enough.
    Gold()->Deposit(1);
    EXPECT_TRUE(witch.upgradeButton->interactable());
    EXPECT_TRUE(armor.upgradeButton->interactable());
    screen->ShowCharacters();
    Step();
    Press(*witch.upgradeButton);
    // The purchase takes the bank from the full price to zero, and the same press also selects the
    // character. The wanderer's button falls back to "SELECT" but stays usable, since choosing a
    // character already bought costs nothing.
    EXPECT_EQ(Gold()->Amount(), 0);
    EXPECT_TRUE(CharactersRecord()->HasCharacterBeenBought("ember_witch"));
    EXPECT_EQ(CharactersRecord()->SelectedCharacterId(), "ember_witch");
    EXPECT_EQ(witch.buttonText->text(), "SELECTED");
    EXPECT_EQ(Item<CharacterItemBehavior>(*characters, 0).buttonText->text(), "SELECT");
    EXPECT_TRUE(Item<CharacterItemBehavior>(*characters, 0).upgradeButton->interactable());
    EXPECT_FALSE(armor.upgradeButton->interactable()) << "the empty bank reached the upgrades too";
}

TEST_F(SideWindowsTest, AnUpgradeReadsTheLevelItsButtonBuysUpToTheBoughtMark) {
    // A made-up upgrade keeps the expected prices independent of the shipped database. Its levels
    // cost 10 + 20 + 30, which is exactly the 60 gold deposited below.
    Core::Upgrades::UpgradeData three;
    three.upgradeType = Core::Upgrades::UpgradeType::Damage;
    three.title = "Damage";
    three.levels = {{0, 1.1f, {"gold", 10}}, {0, 1.2f, {"gold", 20}}, {0, 1.3f, {"gold", 30}}};
    // The item is built from the window's own template and parent, so it has the real labels and
    // buttons although the window's list does not know it.
    auto* item =
        Meta::Windows::MakeListItem<UpgradeItemBehavior>(upgrades->itemTemplate, upgrades->itemsParent.Get());
    ASSERT_NE(item, nullptr);
    Step();
    item->Init(three, 0);
    Gold()->Deposit(60);
    struct Expected {
        const char* level;
        int price;
        bool bought;
    };
    // Each row is what the item shows before the click that ends its pass. The bank goes 60, 50,
    // 30, 0 over the first three clicks. The third row already reads "Max Level" while that level
    // is still for sale at 30; only the fourth shows the bought mark, and its price is not
    // compared because the cost is hidden.
    const Expected steps[] = {
        {"LEVEL 1", 10, false}, {"LEVEL 2", 20, false}, {"Max Level", 30, false}, {"Max Level", 0, true}};
    for (const Expected& step : steps) {
        SCOPED_TRACE(step.level);
        EXPECT_EQ(item->levelLabel->text(), step.level);
        EXPECT_EQ(item->upgradedLabel->activeSelf(), step.bought);
        EXPECT_EQ(item->costLabel->gameObject().activeSelf(), !step.bought);
        EXPECT_EQ(item->upgradeButton->interactable(), !step.bought);
        if (!step.bought) {
            EXPECT_EQ(item->costLabel->label->text(), std::to_string(step.price));
        }
        item->UpgradeButtonClick();
    }
    // The extra click at the last level bought nothing and took nothing.
    EXPECT_EQ(Gold()->Amount(), 0);
    // The item counts one past the last level once all three are bought, while the manager keeps
    // the zero-based index of the last level bought, which is 2.
    EXPECT_EQ(item->UpgradeLevelId, 3);
    EXPECT_EQ(GameController::UpgradesManager()->GetUpgradeLevel(Core::Upgrades::UpgradeType::Damage), 2);
}

TEST_F(SideWindowsTest, OpeningSelectsTheFirstEntryAndTheMovesRunInTwoColumns) {
    screen->ShowUpgrades();
    Step();
    ASSERT_EQ(upgrades->Items().size(), 5u);
    EXPECT_EQ(Selected(), &Item<UpgradeItemBehavior>(*upgrades, 0).upgradeButton->gameObject());
    // Five entries in two columns lie as 0 1, 2 3, 4. Entry 2 therefore has 0 above, 4 below and 3
    // to its right; left of it the move goes back to entry 1, at the end of the row above.
    const Engine::Navigation moves = Item<UpgradeItemBehavior>(*upgrades, 2).upgradeButton->navigation();
    EXPECT_EQ(moves.selectOnUp.Get(), Item<UpgradeItemBehavior>(*upgrades, 0).upgradeButton.Get());
    EXPECT_EQ(moves.selectOnLeft.Get(), Item<UpgradeItemBehavior>(*upgrades, 1).upgradeButton.Get());
    EXPECT_EQ(moves.selectOnRight.Get(), Item<UpgradeItemBehavior>(*upgrades, 3).upgradeButton.Get());
    EXPECT_EQ(moves.selectOnDown.Get(), Item<UpgradeItemBehavior>(*upgrades, 4).upgradeButton.Get());
    // Entry 4 stands alone in the last row, so right and down both lead out of the list to the
    // back button, whose up move returns to it.
    const Engine::Navigation last = Item<UpgradeItemBehavior>(*upgrades, 4).upgradeButton->navigation();
    EXPECT_EQ(last.selectOnRight.Get(), upgrades->backButton.Get());
    EXPECT_EQ(last.selectOnDown.Get(), upgrades->backButton.Get());
    EXPECT_EQ(upgrades->backButton->navigation().selectOnUp.Get(),
              Item<UpgradeItemBehavior>(*upgrades, 4).upgradeButton.Get());

    // Leaving the stick for the keyboard selects the first entry in view.
    Engine::EventSystem::Current().SetSelectedGameObject(nullptr);
    // The selection was cleared just before, so the first entry can be selected again only as a
    // result of this event.
    GameController::InputManager()->onInputChanged()(Core::Input::InputType::UIJoystick,
                                                     Core::Input::InputType::Keyboard);
    EXPECT_EQ(Selected(), &Item<UpgradeItemBehavior>(*upgrades, 0).upgradeButton->gameObject());

    Press(*upgrades->backButton);
    EXPECT_FALSE(upgrades->gameObject().activeSelf());
    EXPECT_TRUE(Engine::FindObjectOfType<Meta::Lobby::LobbyWindowBehavior>() != nullptr);
}

TEST_F(SideWindowsTest, AnEmptyListSelectsTheBackButton) {
    upgrades->Clear();
    auto empty = std::make_shared<Core::Upgrades::UpgradesDatabase>();
    // A window added by hand gets no references from a scene, so its database and back button are
    // set before Init and Open use them. The button is borrowed from the real window, and the
    // callback does nothing because the test never goes back.
    auto& window = Engine::GameObject::Create("Empty").AddComponent<Meta::Windows::UpgradesWindowBehavior>();
    window.database = empty;
    window.backButton = upgrades->backButton;
    window.Init([] {});
    window.Open();
    Step();
    Step();
    EXPECT_EQ(Selected(), &upgrades->backButton->gameObject());
}

TEST_F(SideWindowsTest, SettingsSwitchesActAtOnceAndOneBackLeavesTheLegalTextAndTheSettings) {
    auto* settings = Engine::FindObjectOfType<Meta::Windows::SettingsWindowBehavior>(true);
    ASSERT_NE(settings, nullptr);
    Core::Audio::IAudioManager* audio = GameController::AudioManager();
    // Half volume is neither off nor full, so it gives away a switch that writes when it is merely
    // shown: as the checks below prove, switching on writes 1, and the 0.5 would be lost.
    audio->SetSoundVolume(0.5f);
    screen->ShowSettings();
    Step();
    Step();
    EXPECT_TRUE(settings->soundToggle->IsOn()) << "a volume of 0.5 shows as on";
    EXPECT_FLOAT_EQ(audio->SoundVolume(), 0.5f) << "showing the switch wrote nothing back";
    EXPECT_EQ(Selected(), &settings->soundToggle->gameObject());
    // Settings opened from the main menu offer no exit button.
    EXPECT_FALSE(settings->exitButton->gameObject().activeSelf());

    settings->soundToggle->SetToggle(false);
    EXPECT_FLOAT_EQ(audio->SoundVolume(), 0);
    settings->soundToggle->SetToggle(true);
    EXPECT_FLOAT_EQ(audio->SoundVolume(), 1) << "on again is full volume, not the earlier one";
    settings->musicToggle->SetToggle(false);
    EXPECT_FLOAT_EQ(audio->MusicVolume(), 0);

    Press(*settings->privacyButton);
    Meta::Windows::LegalTextWindowBehavior& legal = *settings->legalTextWindow;
    EXPECT_TRUE(legal.gameObject().activeSelf());
    // `rfind` with position 0 can match only at the very start, so this tests that the text begins
    // with the title without comparing all of it.
    EXPECT_EQ(legal.bodyText->text().rfind("<b>Privacy Policy</b>\n\n", 0), 0u);
    Step();
    EXPECT_EQ(Selected(), &legal.backButton->gameObject());
    // One "Back" closes the text and, as both listen to it, the settings too.
    GameController::InputManager()->InputAsset().UI.Back->performed(Engine::InputActionContext{});
    EXPECT_FALSE(legal.gameObject().activeSelf());
    EXPECT_FALSE(settings->gameObject().activeSelf());
}

} // namespace
