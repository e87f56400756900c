/*
 * An offer passes through in stages: `SetData` fills pooled cards with the records, `Show` freezes
 * time and slides the panel in, and a press comes back through `OnAbilitySelected`, which goes to
 * the manager and then refills the cards or calls `Hide`. Closing has two halves: `Hide` starts
 * the slide and `FinishHiding` completes it, so `isOpen` stays true while `closing` is set and the
 * button and card handlers test both. `turnTaken` records whether the window holds a turn of
 * `turns`, which settles who restarts time.
 */
#include "abilities/ui/AbilitiesWindowBehavior.h"

#include "abilities/AbilityData.h"
#include "abilities/AbilityManager.h"
#include "abilities/ui/AbilityCardBehavior.h"
#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "core/easing/EasingType.h"
#include "core/save/ISaveManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "run/shell/GameController.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "run/ui/RunWindowFades.h"
#include "run/ui/RunWindowTurns.h"

#include <string>

namespace Quellhorn::Core::Abilities::UI {

using Easing::EasingExtensions;

namespace {

// Real seconds between the cards' shines: at opening, after a reroll and after a banish.
constexpr float SHOW_FIRST_DELAY = 0.15f;
constexpr float SHOW_STEP = 0.1f;
constexpr float BANISH_SHOW_STEP = 0.05f;

} // namespace

// Looked up afresh on each call and possibly null, so callers check the result.
AbilityManager* AbilitiesWindowBehavior::Manager() const {
    return abilityManager ? abilityManager.Get() : StageController::AbilityManager();
}

// Destroyed cards are left out, so an index here can differ from the one in `cards`.
std::vector<AbilityCardBehavior*> AbilitiesWindowBehavior::Cards() const {
    std::vector<AbilityCardBehavior*> shown;
    for (const Engine::Ref<AbilityCardBehavior>& card : cards)
        if (AbilityCardBehavior* alive = card.Get())
            shown.push_back(alive);
    return shown;
}

void AbilitiesWindowBehavior::Init() {
    if (initialised)
        return;
    // `SetData` and `Show` both call this; a second pass would add the button handlers twice and
    // record the parked position as the shown one.
    initialised = true;
    for (int i = 0; i < CARDS_POOL_SIZE; ++i)
        if (cardTemplate && abilitiesHolder) {
            AbilityCardBehavior& card = cardTemplate(*abilitiesHolder);
            // An inactive card is what `TakeCard` regards as free.
            card.gameObject().SetActive(false);
            cardsPool.emplace_back(&card);
        }
    if (Save::ISaveManager* saves = GameController::SaveManager())
        stageSave = saves->GetSave<StageSave>(StageSave::SAVE_NAME);
    if (panelRect) {
        // Read before the panel is parked, since `Show` slides back to this position.
        panelPosition = panelRect->anchoredPosition();
        panelRect->SetAnchoredPosition(panelHiddenPosition);
    }
    if (rerollButton)
        rerollButton->onClick.Add(this, &AbilitiesWindowBehavior::OnRerollClicked);
    if (banishButton)
        banishButton->onClick.Add(this, &AbilitiesWindowBehavior::OnBanishClicked);
}

// Needs `cardTemplate` and `abilitiesHolder`, which `SetData` checks first. When no pooled card is
// free, a new one is made and kept: a fourth record in one offer grows the pool from 3 to 4.
AbilityCardBehavior& AbilitiesWindowBehavior::TakeCard() {
    for (const Engine::Ref<AbilityCardBehavior>& pooled : cardsPool)
        if (AbilityCardBehavior* card = pooled.Get(); card && !card->gameObject().activeSelf())
            return *card;
    AbilityCardBehavior& card = cardTemplate(*abilitiesHolder);
    cardsPool.emplace_back(&card);
    return card;
}

// Deactivating a card is what frees it for `TakeCard`; clearing `cards` only ends the offer, as
// the pool keeps its own references.
void AbilitiesWindowBehavior::ReturnCards() {
    for (const Engine::Ref<AbilityCardBehavior>& card : cards)
        if (AbilityCardBehavior* alive = card.Get())
            alive->gameObject().SetActive(false);
    cards.clear();
}

void AbilitiesWindowBehavior::SetData(const std::vector<AbilityData*>& abilities) {
    Init();
    // The old offer is freed first so its cards can serve the new one; otherwise a reroll of three
    // cards would find none free and grow the pool to six.
    ReturnCards();
    AbilityManager* manager = Manager();
    if (cardTemplate && abilitiesHolder)
        for (AbilityData* data : abilities) {
            if (!data)
                continue;
            AbilityCardBehavior& card = TakeCard();
            // Moving each card to the end in turn makes the sibling order follow the offer,
            // whichever pooled card was taken.
            card.transform().SetAsLastSibling();
            card.transform().ResetLocal();
            // Must happen before the next `TakeCard`, which would otherwise hand out this same
            // card again.
            card.gameObject().SetActive(true);
            Engine::Ref<AbilitiesWindowBehavior> self = this;
            card.Init([self](AbilityData& picked) {
                if (AbilitiesWindowBehavior* window = self.Get())
                    window->OnAbilitySelected(picked);
            });
            // Without a manager the level is -1, which the card treats as not owned.
            card.SetData(*data, manager ? manager->GetAbilityLevel(data->type) : -1);
            cards.emplace_back(&card);
        }
    RefreshActionButtons();
    // Before opening there is nothing to navigate, and `Show` schedules this itself; a reroll or
    // banish refill reaches it here.
    if (isOpen && !closing)
        SetUpNavigationNextFrame();
}

void AbilitiesWindowBehavior::Show(bool isLevelUp) {
    Init();
    isLevelUpPanel = isLevelUp;
    banishModeActive = false;
    isOpen = true;
    // Reopening during the hiding slide cancels the close: with this flag cleared, `FinishHiding`
    // returns at once even if the old slide still calls it.
    closing = false;
    Engine::Time::SetTimeScale(0);
    // A window reopened before its close has finished still holds its turn, so `Opened` is not
    // called a second time.
    if (turns && !turnTaken) {
        turnTaken = true;
        turns->Opened();
    }
    gameObject().SetActive(true);
    if (Engine::GameObject* heading = levelUpTextObject.Get())
        heading->SetActive(isLevelUp);
    if (Engine::GameObject* heading = weaponSelectTextObject.Get())
        heading->SetActive(!isLevelUp);
    EasingExtensions::StopIfExists(slide);
    // The time scale is 0 by now, so a slide in game time would never advance.
    if (panelRect)
        slide = EasingExtensions::DoAnchorPosition(*panelRect, panelPosition, SLIDE_DURATION)
                    ->SetEasing(Easing::EasingType::SineOut)
                    ->SetUnscaledTime(true);
    // Three cards start to shine after 0.15, 0.25 and 0.35 seconds.
    ShowCards(SHOW_FIRST_DELAY, SHOW_STEP);
    SetUpNavigationNextFrame();
    ListenToInputChanges(true);
    // `SetData` may have refreshed the buttons under the previous mode, before `isLevelUpPanel`
    // was set here.
    RefreshActionButtons();
}

void AbilitiesWindowBehavior::Hide() {
    if (!isOpen || closing)
        return;
    // Set before the callback, so a nested or repeated `Hide` does nothing and the closing notices
    // go out once.
    closing = true;
    if (onPanelStartedClosing)
        onPanelStartedClosing();
    banishModeActive = false;
    // The next level's window waits for this one's turn to end.
    if (isLevelUpPanel)
        if (AbilityManager* manager = Manager())
            manager->OnLevelUpClosed();
    EasingExtensions::StopIfExists(nextFrame);
    EasingExtensions::StopIfExists(slide);
    Engine::Ref<AbilitiesWindowBehavior> self = this;
    if (panelRect)
        slide = EasingExtensions::DoAnchorPosition(*panelRect, panelHiddenPosition, SLIDE_DURATION)
                    ->SetEasing(Easing::EasingType::SineIn)
                    ->SetUnscaledTime(true)
                    ->SetOnFinish([self] {
                        if (AbilitiesWindowBehavior* window = self.Get())
                            window->FinishHiding();
                    });
    ListenToInputChanges(false);
    // With no panel there is no slide to call back, so the close completes at once.
    if (!panelRect)
        FinishHiding();
}

void AbilitiesWindowBehavior::FinishHiding() {
    if (!closing)
        return;
    closing = false;
    isOpen = false;
    // With a turn taken, time is left to `turns` at the end, because another window may be waiting
    // to open.
    if (!turnTaken)
        Core::UI::ResumeTimeUnlessTheRunEnded(stageSave.get());
    ReturnCards();
    gameObject().SetActive(false);
    if (onPanelClosed)
        onPanelClosed();
    // Last: the next window waiting for its turn may be this one again.
    if (turnTaken) {
        // Cleared before `Closed`, which may show this window again: that `Show` has to find the
        // flag clear to take a new turn, and clearing it afterwards would lose that turn.
        turnTaken = false;
        if (turns)
            turns->Closed();
        else
            Core::UI::ResumeTimeUnlessTheRunEnded(stageSave.get());
    }
}

// Delays add up from `firstDelay`: after a banish, three cards start at 0, 0.05 and 0.1 seconds.
void AbilitiesWindowBehavior::ShowCards(float firstDelay, float step) {
    float delay = firstDelay;
    for (AbilityCardBehavior* card : Cards()) {
        card->Show(delay);
        delay += step;
    }
}

void AbilitiesWindowBehavior::RefreshActionButtons() {
    Engine::GameObject* reroll = rerollButton ? &rerollButton->gameObject() : nullptr;
    Engine::GameObject* banish = banishButton ? &banishButton->gameObject() : nullptr;
    if (!isLevelUpPanel) {
        if (reroll)
            reroll->SetActive(false);
        if (banish)
            banish->SetActive(false);
        return;
    }
    AbilityManager* manager = Manager();
    // Without a manager or its `runChoices` the buttons stay visible but disabled.
    const RunChoices* choices = manager ? manager->runChoices.get() : nullptr;
    const bool banishAvailable = choices && !choices->banishUsed;
    const int rerolls = choices ? choices->rerollsRemaining : 0;

    if (reroll) {
        reroll->SetActive(true);
        rerollButton->SetInteractable(rerolls > 0);
    }
    // Two rerolls left read "Reroll (2)"; with none left the count is dropped.
    if (rerollLabel)
        rerollLabel->SetText(rerolls > 0 ? "Reroll (" + std::to_string(rerolls) + ")" : "Reroll");
    if (banish) {
        banish->SetActive(true);
        banishButton->SetInteractable(banishAvailable);
    }
    if (banishLabel)
        banishLabel->SetText(banishModeActive ? "Pick to banish" : banishAvailable ? "Banish" : "Banished");
}

void AbilitiesWindowBehavior::OnRerollClicked() {
    AbilityManager* manager = Manager();
    if (!isOpen || closing || !isLevelUpPanel || !manager)
        return;
    std::vector<AbilityData*> choices;
    // A refused reroll leaves the cards as they are and only brings the buttons up to date.
    if (!manager->TryRerollAbilityChoices(choices)) {
        RefreshActionButtons();
        return;
    }
    SetData(choices);
    ShowCards(0, SHOW_STEP);
}

void AbilitiesWindowBehavior::OnBanishClicked() {
    AbilityManager* manager = Manager();
    if (!isOpen || closing || !isLevelUpPanel || !manager)
        return;
    const RunChoices* choices = manager->runChoices.get();
    if (!choices || choices->banishUsed)
        return;
    // The click only flips the mode, so a second click backs out without spending the banish.
    banishModeActive = !banishModeActive;
    RefreshActionButtons();
}

void AbilitiesWindowBehavior::OnAbilitySelected(AbilityData& data) {
    AbilityManager* manager = Manager();
    // A second press during the hiding slide would take a second level of the same card.
    if (!isOpen || closing || !manager)
        return;
    if (banishModeActive) {
        // Collected before the manager is asked, so it receives the whole offer as the player saw
        // it, the banished ability included.
        std::vector<AbilityData*> current;
        for (AbilityCardBehavior* card : Cards())
            if (AbilityData* shown = card->Data())
                current.push_back(shown);
        // A refusal keeps both the offer and banish mode.
        if (!manager->TryBanishAbility(data.type))
            return;
        // Cleared before `SetData`, whose button refresh would otherwise still read "Pick to
        // banish".
        banishModeActive = false;
        std::vector<AbilityData*> refreshed = manager->RefreshAbilityChoicesAfterBanish(current, data.type);
        // With nothing left to offer, the window closes without a pick.
        if (refreshed.empty()) {
            Hide();
            return;
        }
        SetData(refreshed);
        ShowCards(0, BANISH_SHOW_STEP);
        return;
    }
    // The pick is registered before `Hide`, which in level-up mode tells the manager that the
    // level-up is closed.
    manager->PickAbility(data);
    Hide();
}

void AbilitiesWindowBehavior::SetUpNavigationNextFrame() {
    // The cards made or reused this frame are laid out and selectable only from the next one.
    Engine::Ref<AbilitiesWindowBehavior> self = this;
    // Only the latest request counts; the callback also checks the state again, since the window
    // may have started closing by then.
    EasingExtensions::StopIfExists(nextFrame);
    nextFrame = Easing::EasingManager::DoNextFrame([self] {
        if (AbilitiesWindowBehavior* window = self.Get(); window && window->isOpen && !window->closing)
            window->SetUpNavigation();
    });
}

void AbilitiesWindowBehavior::SetUpNavigation() {
    std::vector<AbilityCardBehavior*> shown = Cards();
    for (size_t i = 0; i < shown.size(); ++i) {
        Engine::Selectable* selectable = shown[i]->Selectable();
        if (!selectable)
            continue;
        Engine::Navigation navigation;
        navigation.mode = Engine::NavigationMode::Explicit;
        // Links run up and down without wrapping: of three cards, the first has no upper neighbour
        // and the last no lower one. A neighbour without a button gives null and ends the chain on
        // that side.
        navigation.selectOnUp = i > 0 ? shown[i - 1]->Selectable() : nullptr;
        navigation.selectOnDown = i + 1 < shown.size() ? shown[i + 1]->Selectable() : nullptr;
        selectable->SetNavigation(navigation);
    }
    SelectFirstCard();
}

void AbilitiesWindowBehavior::SelectFirstCard() {
    std::vector<AbilityCardBehavior*> shown = Cards();
    if (shown.empty())
        return;
    if (Engine::Selectable* first = shown.front()->Selectable()) {
        // After a refill the first card may be the same pooled object that was selected before;
        // clearing the selection first makes this a fresh one.
        Engine::EventSystem::Current().SetSelectedGameObject(nullptr);
        first->Select();
    }
}

// Reacts to the input kind being left, not the new one: moving away from `UIJoystick` puts the
// selection back on the first card.
void AbilitiesWindowBehavior::OnInputChanged(Input::InputType previous, Input::InputType) {
    if (previous == Input::InputType::UIJoystick && isOpen && !closing)
        SelectFirstCard();
}

void AbilitiesWindowBehavior::ListenToInputChanges(bool listen) {
    Core::UI::ListenToInputChanges(*this, &AbilitiesWindowBehavior::OnInputChanged, listen, listeningToInput);
}

void AbilitiesWindowBehavior::OnDestroy() {
    EasingExtensions::StopIfExists(slide);
    EasingExtensions::StopIfExists(nextFrame);
    ListenToInputChanges(false);
    cardsPool.clear();
    cards.clear();
}

} // namespace Quellhorn::Core::Abilities::UI
