/*
 * Drives the window that offers ability cards during a run, in the real run scene, with key
 * presses and direct calls to its handlers. The window has two modes: the weapon choice of an
 * unarmed hero, which is open when a test starts, and the level-up offer with its reroll and
 * banish buttons. Opening it stops time and closing it lets time run again, so the tests follow
 * the time scale along with the cards, the pause key and the rows of owned abilities. Picks go to
 * the ability manager, whose levels count from 0, while the labels count from 1.
 */
#include "abilities/AbilityData.h"
#include "abilities/AbilityLevel.h"
#include "abilities/AbilityManager.h"
#include "abilities/ui/AbilitiesIndicatorsListBehavior.h"
#include "abilities/ui/AbilitiesWindowBehavior.h"
#include "abilities/ui/AbilityCardBehavior.h"
#include "abilities/ui/AbilityIndicatorBehavior.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/input/Mouse.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "run/experience/ExperienceManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/shell/GameController.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "run/ui/GameScreenBehavior.h"
#include "run/ui/PauseKeyBehavior.h"
#include "run/ui/PauseWindowBehavior.h"
#include "run/ui/StageFailedScreen.h"
#include "tests/support/RunSceneTest.h"
#include "tests/support/WeaponChoice.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Quellhorn;
using namespace Quellhorn::Core;
using Core::Abilities::AbilityData;
using Core::Abilities::AbilityManager;
using Core::Abilities::RunChoices;
using Core::Abilities::UI::AbilitiesIndicatorsListBehavior;
using Core::Abilities::UI::AbilitiesWindowBehavior;
using Core::Abilities::UI::AbilityCardBehavior;
using Engine::Key;

namespace {

// A fresh run of the real run scene, entered as the lobby enters it, with scripted devices; the
// unarmed hero's weapon choice is open when a test begins.
class AbilitiesWindowTest : public Testing::RunSceneTest {
protected:
    // Narrows the catalogue to weapons, finds the window and its neighbours, and waits for the
    // weapon choice to open.
    void SetUp() override {
        RunSceneTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the lines below would run on a scene that is not ready.
        if (HasFatalFailure())
            return;
        manager = StageController::AbilityManager();
        ASSERT_TRUE(manager && manager->abilitiesDatabase);
        // The cases below are laid out for a catalogue of the starting weapons and their evolutions.
        auto weaponsOnly = std::make_shared<Core::Abilities::AbilitiesDatabase>(*manager->abilitiesDatabase);
        // Works on the copy, so the list the manager came with stays whole. An empty slot is
        // dropped too, and the null test must come first because the other one reads through the
        // pointer.
        std::erase_if(weaponsOnly->abilities, [](const Core::Abilities::AbilityDataSlot& slot) {
            return !slot.data || !slot.data->IsWeaponAbility();
        });
        manager->abilitiesDatabase = weaponsOnly;
        window = Testing::AbilitiesWindow();
        key = Engine::FindObjectOfType<Core::UI::PauseKeyBehavior>(true);
        pause = Engine::FindObjectOfType<Core::UI::PauseWindowBehavior>(true);
        ASSERT_TRUE(manager && window && key && pause);
        // The conditional yields the member itself, so the row found is stored in whichever
        // pointer its flag selects.
        for (auto* row : Engine::FindObjectsOfType<AbilitiesIndicatorsListBehavior>(true))
            (row->isActiveaAbilities ? activeRow : passiveRow) = row;
        ASSERT_TRUE(activeRow && passiveRow);
        // Stops as soon as the window opens; the bound of 60 steps turns a window that never opens
        // into a failure rather than an endless loop.
        for (int i = 0; i < 60 && !window->IsOpen(); ++i)
            Step();
        ASSERT_TRUE(window->IsOpen()) << "the unarmed hero's weapon choice";
        Wait(0.1);
    }
    // Types come in the order of the cards on screen, which tests with more than one card must
    // allow for.
    std::vector<AbilityType> ShownTypes() const {
        std::vector<AbilityType> types;
        for (AbilityCardBehavior* card : window->Cards())
            types.push_back(card->Data()->type);
        return types;
    }
    // Dereferences the lookup unchecked, so the type must be in the weapons-only catalogue made in
    // SetUp.
    AbilityData& Record(AbilityType type) const { return *manager->GetAbilityData(type); }
    // Takes the card of `type` and waits until the window has gone.
    void Take(AbilityType type) {
        // Returns right after the pick, so the loop never continues over cards that the pick may
        // have changed. A missing card ends only this helper and marks the test as failed; the
        // test itself goes on.
        for (AbilityCardBehavior* card : window->Cards())
            if (card->Data()->type == type) {
                card->OnAbilitySelected();
                Wait(0.4);
                return;
            }
        FAIL() << "no card of that type";
    }
    // Opens the window in level-up mode with `types`, as the manager does.
    void Offer(std::vector<AbilityType> types) {
        // The callers take the weapon choice's card first, so the window has closed before it is
        // asked to open again.
        std::vector<AbilityData*> records;
        for (AbilityType type : types)
            records.push_back(&Record(type));
        ASSERT_TRUE(StageController::GameScreen()->ShowAbilitiesPanel(records, true));
        Wait(0.1);
    }

    Engine::LogCapture log;
    AbilityManager* manager = nullptr;
    AbilitiesWindowBehavior* window = nullptr;
    Core::UI::PauseKeyBehavior* key = nullptr;
    Core::UI::PauseWindowBehavior* pause = nullptr;
    AbilitiesIndicatorsListBehavior* activeRow = nullptr;
    AbilitiesIndicatorsListBehavior* passiveRow = nullptr;
};

// Compares the weapon choice with the level-up mode: no reroll, no banish and the other title. It
// then follows a pick from the key press to the end of the slide.
TEST_F(AbilitiesWindowTest, TheWeaponChoiceStopsTimeAndEnterTakesTheSelectedWeaponAtLevelZero) {
    EXPECT_FALSE(window->IsLevelUpPanel());
    EXPECT_FALSE(window->rerollButton->gameObject().activeSelf());
    EXPECT_FALSE(window->banishButton->gameObject().activeSelf());
    EXPECT_TRUE(window->weaponSelectTextObject->activeSelf());
    EXPECT_FALSE(window->levelUpTextObject->activeSelf());
    std::vector<AbilityType> shown = ShownTypes();
    // Sorting by enum value makes the comparison independent of the order in which the cards were
    // dealt.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<AbilityType>{AbilityType::WoodenWand, AbilityType::SteelSword}))
        << "both starting weapons, evolutions left out";
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    EXPECT_FALSE(key->IsConnected()) << "\"Settings\" is let go while the window is open";

    ASSERT_EQ(Selected(), &window->Cards().front()->gameObject()) << "the first card is selected";
    // Read before the key press, since either weapon may be on the first card and the checks below
    // need to know which one was taken.
    const AbilityType first = window->Cards().front()->Data()->type;
    Tap(Key::Enter);
    EXPECT_EQ(manager->GetAbilityLevel(first), 0);
    EXPECT_EQ(manager->GetAquiredAbilityTypes(), std::vector<AbilityType>{first});
    EXPECT_EQ(Engine::Time::timeScale(), 0) << "time stands still while the panel slides away";
    Wait(0.4);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(window->gameObject().activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_TRUE(key->IsConnected());
}

// A second pick that got through would raise the weapon from level 0 to 1, so the level check
// would show it even though only one type is owned.
TEST_F(AbilitiesWindowTest, APressDuringTheClosingSlideTakesNothingMore) {
    AbilityCardBehavior* card = window->Cards().front();
    const AbilityType type = card->Data()->type;
    card->OnAbilitySelected();
    card->OnAbilitySelected();
    Wait(0.4);
    EXPECT_EQ(manager->GetAbilityLevel(type), 0);
    EXPECT_EQ(manager->GetAquiredAbilityTypes().size(), 1u);
}

// Both the window and the failed screen hold time at 0. The window closes last here, and its
// closing must not start time again under the screen that is still up.
TEST_F(AbilitiesWindowTest, ADefeatWhileTheWindowIsOpenKeepsTimeStoppedForTheFailedScreen) {
    auto* failed = Engine::FindObjectOfType<Core::UI::StageFailedScreen>(true);
    ASSERT_NE(failed, nullptr);
    // Raises the death event directly, so the defeat does not depend on damage or on time passing
    // while time stands still.
    PlayerBehavior::Player()->onPlayerDied();
    Step();
    ASSERT_TRUE(failed->gameObject().activeSelf());
    window->Cards().front()->OnAbilitySelected();
    Wait(0.4);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    EXPECT_TRUE(failed->gameObject().activeSelf());
}

// The badge tells the level after the pick, counted from 1: an ability at level 2 goes to level 3,
// which reads as "LVL 4". An unowned one is given as -1 and reads as new, and an evolution has a
// badge of its own.
TEST_F(AbilitiesWindowTest, CardsShowTheLevelThePickLeadsTo) {
    Take(AbilityType::WoodenWand);
    manager->Save().SetAbilityLevel(AbilityType::WoodenWand, 2);
    // An endgame filler, owned at its only level: every pick of it reads as new.
    struct FillerLevel : Core::Abilities::AbilityLevel {
        // The level has no fields of its own for a visitor to see.
        void Visit(Engine::RecordVisitor&) {}
    };
    struct Filler : Core::Abilities::FixedAbilityData<FillerLevel, AbilityType::ShootingStar> {
        std::string_view KindName() const override { return "Filler"; }
    } filler;
    filler.isEndgameAbility = true;
    // Gives the record the one level, index 0, at which the case below treats it as owned.
    filler.levels.resize(1);

    const struct {
        AbilityData* record;
        int level;
        const char* badge;
    } cases[] = {
        {&Record(AbilityType::WoodenWand), 2, "LVL 4"},
        {&Record(AbilityType::SteelSword), -1, "NEW!"},
        {&Record(AbilityType::AncientScepter), -1, "EVO"},
        {&filler, 0, "NEW!"},
    };
    AbilityCardBehavior* card = nullptr;
    // Filling the window with one record yields a card to work on; the loop then gives that same
    // card each case's data in turn.
    window->SetData({&Record(AbilityType::WoodenWand)});
    card = window->Cards().front();
    for (const auto& c : cases) {
        card->SetData(*c.record, c.level);
        EXPECT_EQ(card->LevelText(), c.badge) << c.record->Title();
    }
}

// Gains two levels at once and checks that the offers come one after the other, with time running
// between them. The labels follow the level: owned at 0 the card reads "LVL 2", and after the
// first pick it reads "LVL 3".
TEST_F(AbilitiesWindowTest, ALevelUpOffersWhatIsAvailableAndThePickRaisesTheOwnedAbility) {
    Take(AbilityType::WoodenWand);
    ExperienceManager* experience = StageController::ExperienceManager();
    // Enough for two levels at once: the second window follows the first one's closing.
    experience->AddXP(experience->TargetXP() + 1000);
    Step();
    ASSERT_TRUE(window->IsOpen());
    EXPECT_TRUE(window->IsLevelUpPanel());
    EXPECT_TRUE(window->levelUpTextObject->activeSelf());
    EXPECT_EQ(ShownTypes(), std::vector<AbilityType>{AbilityType::WoodenWand})
        << "one card when one record is available";
    EXPECT_EQ(window->Cards().front()->LevelText(), "LVL 2");
    EXPECT_EQ(Engine::Time::timeScale(), 0);

    Wait(0.1);
    Tap(Key::Enter);
    EXPECT_EQ(manager->GetAbilityLevel(AbilityType::WoodenWand), 1);
    // Steps until the very moment the window closes. A fixed wait could run past the short gap
    // before the second offer and miss that time was running.
    for (int i = 0; i < 40 && window->IsOpen(); ++i)
        Step();
    ASSERT_FALSE(window->IsOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 1) << "time runs again between the two offers";
    for (int i = 0; i < 10 && !window->IsOpen(); ++i)
        Step();
    ASSERT_TRUE(window->IsOpen()) << "the next level's offer";
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    EXPECT_EQ(window->Cards().front()->LevelText(), "LVL 3");
    Wait(0.1);
    Tap(Key::Enter);
    EXPECT_EQ(manager->GetAbilityLevel(AbilityType::WoodenWand), 2);
}

// Selection has to stop at both ends of the list. From card 0, up stays at 0; down goes to 1, then
// 2, then stays at 2; up returns to 1. Enter then takes card 1, the sword, while the wand keeps
// level 0.
TEST_F(AbilitiesWindowTest, TheArrowsMoveOverTheCardsWithoutWrappingAndEnterTakesTheSelectedOne) {
    Take(AbilityType::WoodenWand);
    Offer({AbilityType::WoodenWand, AbilityType::SteelSword, AbilityType::AncientScepter});
    std::vector<AbilityCardBehavior*> cards = window->Cards();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(Selected(), &cards[0]->gameObject());
    const struct {
        Key key;
        int selected;
    } moves[] = {
        {Key::UpArrow, 0}, {Key::DownArrow, 1}, {Key::DownArrow, 2}, {Key::DownArrow, 2}, {Key::UpArrow, 1}};
    for (const auto& move : moves) {
        Tap(move.key);
        EXPECT_EQ(Selected(), &cards[static_cast<size_t>(move.selected)]->gameObject());
    }
    Tap(Key::Enter);
    EXPECT_EQ(manager->GetAbilityLevel(AbilityType::SteelSword), 0);
    EXPECT_EQ(manager->GetAbilityLevel(AbilityType::WoodenWand), 0);
}

// A manager without run choices still shows both buttons in level-up mode, but neither can be
// used.
TEST_F(AbilitiesWindowTest, WithoutARunSessionRerollAndBanishAreShownButRefused) {
    manager->runChoices = nullptr;
    Take(AbilityType::WoodenWand);
    Offer({AbilityType::WoodenWand});
    EXPECT_TRUE(window->rerollButton->gameObject().activeSelf());
    EXPECT_FALSE(window->rerollButton->interactable());
    EXPECT_EQ(window->rerollLabel->text(), "Reroll");
    EXPECT_TRUE(window->banishButton->gameObject().activeSelf());
    EXPECT_FALSE(window->banishButton->interactable());
    EXPECT_EQ(window->banishLabel->text(), "Banished");
    // Calls the handlers directly, past the disabled buttons, so the refusal has to come from the
    // handlers themselves.
    window->OnBanishClicked();
    EXPECT_FALSE(window->BanishModeActive());
    window->OnRerollClicked();
    EXPECT_EQ(ShownTypes(), std::vector<AbilityType>{AbilityType::WoodenWand});
}

// Starts with two rerolls. The wand is the one record available, so each reroll deals the same
// card again and only the count in the label changes.
TEST_F(AbilitiesWindowTest, RerollsSpendTheRunsCountUntilNoneIsLeft) {
    Take(AbilityType::WoodenWand);
    manager->runChoices = std::make_shared<RunChoices>(RunChoices{2, false, 0});
    Offer({AbilityType::WoodenWand});
    EXPECT_EQ(window->rerollLabel->text(), "Reroll (2)");
    EXPECT_TRUE(window->rerollButton->interactable());
    window->rerollButton->onClick();
    EXPECT_EQ(window->rerollLabel->text(), "Reroll (1)");
    EXPECT_EQ(ShownTypes(), std::vector<AbilityType>{AbilityType::WoodenWand});
    window->rerollButton->onClick();
    EXPECT_EQ(window->rerollLabel->text(), "Reroll");
    EXPECT_FALSE(window->rerollButton->interactable());
    // With none left a direct call must neither take the count below 0 nor close the window.
    window->OnRerollClicked();
    EXPECT_EQ(manager->runChoices->rerollsRemaining, 0);
    EXPECT_TRUE(window->IsOpen());
}

// No rerolls and an unused banish. Banishing the window's only card leaves nothing to choose, so
// the window closes as it does after a pick, though the wand is not raised.
TEST_F(AbilitiesWindowTest, BanishModeTogglesAndBanishingTheOnlyCardClosesWithoutAPick) {
    Take(AbilityType::WoodenWand);
    manager->runChoices = std::make_shared<RunChoices>(RunChoices{0, false, 0});
    Offer({AbilityType::WoodenWand});
    EXPECT_EQ(window->banishLabel->text(), "Banish");
    EXPECT_TRUE(window->banishButton->interactable());
    window->banishButton->onClick();
    EXPECT_EQ(window->banishLabel->text(), "Pick to banish");
    window->banishButton->onClick();
    EXPECT_EQ(window->banishLabel->text(), "Banish");
    // The third click switches the mode on again, so the card's selection below banishes it rather
    // than taking it.
    window->banishButton->onClick();

    window->Cards().front()->OnAbilitySelected();
    EXPECT_TRUE(manager->runChoices->banishUsed);
    EXPECT_EQ(manager->RemovedAbilities(), std::vector<AbilityType>{AbilityType::WoodenWand});
    EXPECT_EQ(manager->GetAbilityLevel(AbilityType::WoodenWand), 0)
        << "a banished owned ability keeps its level";
    EXPECT_TRUE(window->IsClosing());
    Wait(0.4);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

// Covers a banish that leaves one card: the mode ends, the window stays open, and the button reads
// as used.
TEST_F(AbilitiesWindowTest, BanishingACardWhenNothingElseCanBeOfferedLeavesTheOthers) {
    manager->runChoices = std::make_shared<RunChoices>(RunChoices{0, false, 0});
    // The weapon choice shows both starting weapons; with the window in level-up mode, banishing
    // one leaves the other, as nothing else can be offered before a weapon is owned.
    window->SetData({&Record(AbilityType::WoodenWand), &Record(AbilityType::SteelSword)});
    // The window is already open as the weapon choice; this call turns it to level-up mode, in
    // which banishing is possible.
    window->Show(true);
    Wait(0.1);
    window->OnBanishClicked();
    // Cards keep the order given to SetData, so the last one is the sword and the wand is the card
    // that remains.
    window->Cards().back()->OnAbilitySelected();
    EXPECT_FALSE(window->BanishModeActive());
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(ShownTypes(), std::vector<AbilityType>{AbilityType::WoodenWand});
    EXPECT_EQ(window->banishLabel->text(), "Banished");
    EXPECT_FALSE(window->banishButton->interactable());
}

// Follows the rows of owned abilities through their whole life: they appear late beside the
// window, show filled and free slots, leave with the window and return with the pause window.
TEST_F(AbilitiesWindowTest, TheRowsShowOwnedAbilitiesWithLevelsAndFreeSlotsBesideTheWindowAndThePauseWindow) {
    Take(AbilityType::WoodenWand);
    manager->Save().SetAbilityLevel(AbilityType::WoodenWand, 1);
    Offer({AbilityType::WoodenWand});
    // Offer has waited 0.1 s, half of the delay; the 0.2 s below brings the total to 0.3 s and
    // past it.
    EXPECT_FALSE(activeRow->gameObject().activeSelf()) << "the rows follow the window 0.2 s later";
    Wait(0.2);
    ASSERT_TRUE(activeRow->gameObject().activeSelf());
    EXPECT_TRUE(passiveRow->gameObject().activeSelf());
    const auto& slots = activeRow->Indicators();
    // A row has one slot for each ability that could be held, not only for those owned. The wand
    // at level 1 fills the first and reads "2"; the others stay empty.
    ASSERT_EQ(static_cast<int>(slots.size()), manager->ActiveAbilitiesCapacity());
    EXPECT_TRUE(slots[0]->IsFilled());
    EXPECT_EQ(slots[0]->levelText->text(), "2");
    for (size_t i = 1; i < slots.size(); ++i)
        EXPECT_FALSE(slots[i]->IsFilled());
    for (const auto& slot : passiveRow->Indicators())
        EXPECT_FALSE(slot->IsFilled());

    // An evolution shows no level.
    manager->AddAbility(Record(AbilityType::AncientScepter), 0);
    // The row was filled before the scepter was added, so it has to read the owned abilities
    // again.
    activeRow->Refresh();
    const auto types = manager->GetAquiredAbilityTypes();
    // Filled slots follow the order of the owned types, so the scepter's place is looked up rather
    // than assumed. If it were absent, the index would be one past the last filled slot and the
    // check below would fail.
    const size_t scepter = static_cast<size_t>(
        std::find(types.begin(), types.end(), AbilityType::AncientScepter) - types.begin());
    ASSERT_LT(scepter, slots.size());
    EXPECT_TRUE(slots[scepter]->IsFilled());
    EXPECT_FALSE(slots[scepter]->levelText->gameObject().activeSelf());

    window->Cards().front()->OnAbilitySelected();
    Wait(0.4);
    EXPECT_FALSE(activeRow->gameObject().activeSelf()) << "the rows go with the window";

    pause->Open();
    Wait(0.3);
    EXPECT_TRUE(activeRow->gameObject().activeSelf()) << "and come with the pause window";
    pause->Close();
    Wait(0.4);
    EXPECT_FALSE(activeRow->gameObject().activeSelf());
}

// Pressing Escape over the choice must do nothing, as the key is let go while the window is open.
// The same press after the pick shows that it was taken up again.
TEST_F(AbilitiesWindowTest, TheSettingsKeyOpensNoPauseWindowOverTheChoice) {
    Tap(Key::Escape);
    EXPECT_FALSE(pause->IsOpen());
    EXPECT_TRUE(window->IsOpen());
    Take(window->Cards().front()->Data()->type);
    Tap(Key::Escape);
    EXPECT_TRUE(pause->IsOpen()) << "the key is back once the window has closed";
}

// A mouse click makes the mouse the device last used, so the next key press is a change of device.
// That change, not the key itself, brings the selection back to the first card.
TEST_F(AbilitiesWindowTest, LeavingTheStickForTheKeyboardSelectsTheFirstCardAgain) {
    devices->mouse.SetButton(Engine::MouseButton::Left, true);
    Step();
    devices->mouse.SetButton(Engine::MouseButton::Left, false);
    Step();
    // Selection is cleared so that the check below can succeed only if the window selects the card
    // again.
    Engine::EventSystem::Current().SetSelectedGameObject(nullptr);
    Tap(Key::K);
    EXPECT_EQ(Selected(), &window->Cards().front()->gameObject());

    // Within the keyboard nothing changes kind, so nothing is reselected.
    Engine::EventSystem::Current().SetSelectedGameObject(nullptr);
    Tap(Key::K);
    EXPECT_EQ(Selected(), nullptr);
}

} // namespace
