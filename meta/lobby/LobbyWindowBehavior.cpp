/*
 * Runs the lobby: shows the selected stage on the card, steps between stages, sells or starts them
 * and handles the offer to resume an interrupted run. The stage save holds the selection; its
 * change event leads to InitStage, which redraws the card for a locked or an unlocked stage. New
 * runs of each mode meet in BeginFreshRun, while ConfirmButtonClicked resumes the saved one.
 * OnStart fetches the save, and until it has run the stage methods return without effect. Open and
 * Close connect and release the input and currency events.
 */
#include "meta/lobby/LobbyWindowBehavior.h"

#include "core/audio/AudioManager.h"
#include "core/currency/CurrenciesManager.h"
#include "core/currency/CurrencySave.h"
#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "core/extensions/TextFormat.h"
#include "core/input/IInputManager.h"
#include "core/input/InputAsset.h"
#include "core/save/ISaveManager.h"
#include "core/ui/ScalingLabelBehavior.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/input/InputAction.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "meta/lobby/LobbyInfoPopup.h"
#include "meta/records/RunSessionSave.h"
#include "meta/session/DifficultyTier.h"
#include "meta/session/GameSessionManager.h"
#include "run/shell/GameController.h"
#include "run/stage/StageData.h"
#include "run/stage/StageSave.h"
#include "run/stage/StagesDatabase.h"
#include "run/stage/UnlockConditions.h"

namespace Quellhorn::Meta::Lobby {

using Core::FillFormat;
using Core::GameController;
using Core::Easing::EasingExtensions;

namespace {

// Where the dismissed continue popup slides to, off the bottom of the screen.
constexpr Engine::Vector2 CONTINUE_POPUP_HIDDEN{0, -2500};

void PlayClick() {
    if (Core::Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(Core::Audio::AudioManager::BUTTON_CLICK_HASH, 1, 1);
}

Engine::InputAction* SettingsAction() {
    Core::Input::IInputManager* input = GameController::InputManager();
    return input ? input->InputAsset().UI.Settings : nullptr;
}

void SetShown(Engine::Component* component, bool shown) {
    if (component)
        component->gameObject().SetActive(shown);
}

} // namespace

// Buttons that aren't set are passed over. The upgrades, settings and characters buttons are
// missing here because their actions come from outside, through Init.
void LobbyWindowBehavior::OnCreate() {
    if (Engine::Button* button = playButton.Get())
        button->onClick.Add(this, &LobbyWindowBehavior::OnPlayButtonClicked);
    if (Engine::Button* button = leftButton.Get())
        button->onClick.Add(this, &LobbyWindowBehavior::DecrementSelectedStageId);
    if (Engine::Button* button = rightButton.Get())
        button->onClick.Add(this, &LobbyWindowBehavior::IncremenSelectedStageId);
    if (Engine::Button* button = confirmButton.Get())
        button->onClick.Add(this, &LobbyWindowBehavior::ConfirmButtonClicked);
    if (Engine::Button* button = cancelButton.Get())
        button->onClick.Add(this, &LobbyWindowBehavior::CancelButtonClicked);
    if (infoButton && infoPopup)
        infoButton->onClick.Add(this, &LobbyWindowBehavior::InfoButtonClicked);
}

// The order is fixed: fetch the save, unlock what has been earned, listen for selection changes,
// then offer the interrupted run or select the furthest unlocked stage. Selecting before unlocking
// would miss a stage earned in the last run.
void LobbyWindowBehavior::OnStart() {
    if (Core::Save::ISaveManager* saves = GameController::SaveManager())
        save = saves->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
    if (!save || !stagesDatabase || stagesDatabase->StagesCount() == 0) {
        Engine::Log::Error("The lobby has no \"{}\" record or no stages; no run can be started",
                           Core::StageSave::SAVE_NAME);
        SetPlayButtonEnabled(false);
        SetShown(leftButton.Get(), false);
        SetShown(rightButton.Get(), false);
        return;
    }
    CheckFirstStageUnlockStatus();
    TryUnlockStages();
    // Connected before the selection made below, so that change reaches InitStage. The flag tells
    // OnDestroy whether there is a handler to take off.
    save->onSelectedStageChanged.Add(this, &LobbyWindowBehavior::OnSelectedStageChanged);
    listeningToSelection = true;

    // A damaged save may name a stage the list lacks; such a run cannot be resumed. Nor can a run
    // whose record lost its context: it would come back in another mode.
    const Meta::Session::GameSessionManager* session = Meta::Session::GameSessionManager::Instance();
    // Without a session manager there is no context to check, so it counts as present; with one, a
    // missing run session counts as lost.
    const bool hasContext = !session || (session->RunSession() && session->RunSession()->HasSessionContext());
    const bool stageKnown = stagesDatabase->GetStage(save->SelectedStageId()) != nullptr;
    const bool resumable = stageKnown && hasContext;
    if (save->IsPlaying() && GameController::FirstTimeLoaded() && !stageKnown)
        Engine::Log::Error(
            "The interrupted run names stage {}, which the stage list lacks; it is not offered",
            save->SelectedStageId());
    else if (save->IsPlaying() && GameController::FirstTimeLoaded() && !hasContext)
        Engine::Log::Warning("The interrupted run's mode was not saved; it is not offered");
    // When FirstTimeLoaded is false, a run still marked as playing isn't offered and the lobby
    // takes the ordinary path.
    if (save->IsPlaying() && GameController::FirstTimeLoaded() && resumable) {
        SetShown(continueBackgroundImage.Get(), true);
        SetShown(contituePopupRect.Get(), true);
        Select(confirmButton);
        // The selection doesn't change on this path, so no event would draw the card.
        InitStage(save->SelectedStageId());
    } else {
        SetShown(continueBackgroundImage.Get(), false);
        SetShown(contituePopupRect.Get(), false);
        Select(playButton);
        int last = GetLastUnlockedStageId();
        if (last >= stagesDatabase->StagesCount())
            last = stagesDatabase->StagesCount() - 1;
        save->SetSelectedStageId(last);
    }
    ListenToInput(true);
}

// The save and the currency come from managers and may outlast this window, so its handlers must
// come off here, and the animations must stop before their targets go.
void LobbyWindowBehavior::OnDestroy() {
    EasingExtensions::StopIfExists(nextFrame);
    EasingExtensions::StopIfExists(backgroundFade);
    EasingExtensions::StopIfExists(popupSlide);
    if (save && listeningToSelection)
        save->onSelectedStageChanged.Remove(this, &LobbyWindowBehavior::OnSelectedStageChanged);
    listeningToSelection = false;
    ListenToInput(false);
    ListenToCurrency(nullptr);
}

// Empty actions are skipped. Each call adds handlers and removes none, so a second call would run
// the actions twice per press.
void LobbyWindowBehavior::Init(std::function<void()> onUpgradesButtonClicked,
                               std::function<void()> onSettingsButtonClicked,
                               std::function<void()> onCharactersButtonClicked) {
    Engine::Ref<LobbyWindowBehavior> self = this;
    if (Engine::Button* button = upgradesButton.Get(); button && onUpgradesButtonClicked)
        button->onClick.Add(self, std::move(onUpgradesButtonClicked));
    if (Engine::Button* button = settingsButton.Get(); button && onSettingsButtonClicked)
        button->onClick.Add(self, std::move(onSettingsButtonClicked));
    if (Engine::Button* button = charactersButton.Get(); button && onCharactersButtonClicked)
        button->onClick.Add(self, std::move(onCharactersButtonClicked));
}

void LobbyWindowBehavior::Open() {
    gameObject().SetActive(true);
    Engine::Ref<LobbyWindowBehavior> self = this;
    EasingExtensions::StopIfExists(nextFrame);
    // The focus moves in the next frame. The window may be closed or destroyed by then, hence the
    // reference and the check for being active.
    nextFrame = Core::Easing::EasingManager::DoNextFrame([self] {
        if (LobbyWindowBehavior* lobby = self.Get(); lobby && lobby->gameObject().activeInHierarchy())
            lobby->Select(lobby->playButton);
    });
    ListenToInput(true);
    // The shown price may have become affordable or not while a side window was open.
    if (save && stagesDatabase && stagesDatabase->GetStage(save->SelectedStageId()))
        InitStage(save->SelectedStageId());
}

// The bubble is closed first, which gives the info button its navigation back and lets go of
// "Back". Open connects the input again, and the currency follows through InitStage.
void LobbyWindowBehavior::Close() {
    if (LobbyInfoPopup* popup = infoPopup.Get())
        popup->Hide();
    EasingExtensions::StopIfExists(nextFrame);
    gameObject().SetActive(false);
    ListenToInput(false);
    ListenToCurrency(nullptr);
}

void LobbyWindowBehavior::OnSelectedStageChanged(int32_t index) {
    InitStage(index);
}

// Redraws what depends on the stage and can be repeated freely: it runs on a new selection, after
// a purchase and when the window reopens. An id the list lacks leaves the card as it was.
void LobbyWindowBehavior::InitStage(int32_t stageId) {
    if (!stagesDatabase || !save)
        return;
    const Core::StageData* stage = stagesDatabase->GetStage(stageId);
    if (!stage) {
        Engine::Log::Error("The lobby was asked to show stage {}, which the stage list lacks", stageId);
        return;
    }
    // The bubble would otherwise go on describing the stage stepped away from.
    if (LobbyInfoPopup* popup = infoPopup.Get(); popup && popup->IsShown())
        popup->Hide();
    if (Engine::Label* label = stageLabel.Get())
        label->SetText(stage->DisplayName());
    // Ids start at 0, so id 2 is shown as stage 3.
    if (Engine::Label* label = stageNumberLabel.Get())
        label->SetText(FillFormat(STAGE_NUMBER_FORMAT, stageId + 1));
    if (Engine::UiImage* icon = stageIcon.Get())
        icon->SetSprite(Engine::SpriteLibrary::Find(stage->Icon()));
    // Cleared before the branch because InitUnlockedStage doesn't touch it; a condition left from
    // a locked stage would otherwise linger for PurchaseStage.
    purchaseCondition = nullptr;

    if (save->IsStageUnlocked(*stage))
        InitUnlockedStage(*stage);
    else
        InitLockedStage(*stage);

    // With three stages, id 0 has no left arrow, id 2 no right one, and id 1 has both.
    SetShown(leftButton.Get(), stageId != 0);
    SetShown(rightButton.Get(), stageId < stagesDatabase->StagesCount() - 1);
    // Comes last, since it depends on whether the info button has just been shown.
    LeadArrowsDownToInfo();
}

void LobbyWindowBehavior::LeadArrowsDownToInfo() {
    // The mode buttons under the card lie nearer the arrows than the card's own info button;
    // while that button is shown, down from an arrow goes into the card first.
    Engine::Button* info = infoButton.Get();
    // This asks about the parents too, so the window must be active before the redraw; Open sees
    // to that.
    const bool shown = info && info->gameObject().activeInHierarchy();
    for (Engine::Button* arrow : {leftButton.Get(), rightButton.Get()}) {
        if (!arrow)
            continue;
        // Starts from the default each time, so an arrow loses the explicit links of the previous
        // stage once the info button is hidden.
        Engine::Navigation navigation;
        if (shown) {
            // Explicit mode follows only the links given, so the other three directions are
            // searched now and filled in; they hold until the next InitStage.
            navigation.mode = Engine::NavigationMode::Explicit;
            navigation.selectOnUp = arrow->FindSelectable({0, 1});
            navigation.selectOnLeft = arrow->FindSelectable({-1, 0});
            navigation.selectOnRight = arrow->FindSelectable({1, 0});
            navigation.selectOnDown = info;
        }
        arrow->SetNavigation(navigation);
    }
}

// A stage with a price turns the play button into a buy button; any other locked stage leaves it
// disabled with its caption. The condition is read only if there is a price label, which is why
// the price branch can use the label unchecked.
void LobbyWindowBehavior::InitLockedStage(const Core::StageData& stage) {
    SetShown(lockImage.Get(), true);
    SetShown(attemptsText.Get(), false);
    if (purchaseLabel)
        purchaseCondition = stage.GetPurchaseUnlockCondition();

    if (purchaseCondition) {
        std::shared_ptr<Core::Currency::CurrencySave> currency;
        if (Core::Currency::CurrenciesManager* currencies = Core::Currency::CurrenciesManager::Instance()) {
            // A currency that isn't found falls back to the default one. If that is missing too,
            // the price is shown but the button stays off.
            currency = currencies->GetCurrency(purchaseCondition->price.CurrencyId(), false);
            if (!currency)
                currency = currencies->GetDefaultCurrency(false);
        }
        // Must come before CanAffordPurchase, which reads the currency stored here.
        ListenToCurrency(currency);
        SetPlayButtonEnabled(CanAffordPurchase());
        Core::UI::ScalingLabelBehavior& label = *purchaseLabel.Get();
        label.gameObject().SetActive(true);
        if (purchaseCurrency)
            label.SetIcon(Engine::Sprite::Find(purchaseCurrency->Data().Icon()));
        label.SetAmount(purchaseCondition->price.Amount());
        if (Engine::GameObject* caption = playText.Get())
            caption->SetActive(false);
    } else {
        ListenToCurrency(nullptr);
        SetPlayButtonEnabled(false);
        SetShown(purchaseLabel.Get(), false);
        if (Engine::GameObject* caption = playText.Get())
            caption->SetActive(true);
    }
    SetShown(infoButton.Get(), !stage.StageUnlockData().unlockDescription.empty());
}

void LobbyWindowBehavior::InitUnlockedStage(const Core::StageData& stage) {
    ListenToCurrency(nullptr);
    SetShown(lockImage.Get(), false);
    SetPlayButtonEnabled(true);
    SetShown(purchaseLabel.Get(), false);
    if (Engine::GameObject* caption = playText.Get())
        caption->SetActive(true);
    if (Engine::Label* attempts = attemptsText.Get()) {
        const int32_t count = save->GetStageAttempts(stage);
        // A stage not yet tried hides the line instead of showing a count of 0.
        attempts->gameObject().SetActive(count > 0);
        attempts->SetText(FillFormat(attemptsFormat, count));
    }
    SetShown(infoButton.Get(), false);
}

// The new amount isn't used: an active price label means a priced stage is on the card, and the
// currency itself is asked again.
void LobbyWindowBehavior::OnCurrencyAmountChanged(int32_t) {
    if (purchaseLabel && purchaseLabel->gameObject().activeSelf())
        SetPlayButtonEnabled(CanAffordPurchase());
}

bool LobbyWindowBehavior::CanAffordPurchase() const {
    return purchaseCondition && purchaseCurrency &&
           purchaseCurrency->CanAfford(purchaseCondition->price.Amount());
}

void LobbyWindowBehavior::SetPlayButtonEnabled(bool enabled) {
    Engine::Button* button = playButton.Get();
    if (!button)
        return;
    button->SetInteractable(enabled);
    const Engine::Sprite* look = enabled ? playButtonEnabledSprite : playButtonDisabledSprite;
    if (auto* image = button->gameObject().GetComponent<Engine::UiImage>(); image && look)
        image->SetSprite(look);
}

// The price label is the switch: InitStage leaves it active only for a locked stage with a price.
void LobbyWindowBehavior::OnPlayButtonClicked() {
    if (purchaseLabel && purchaseLabel->gameObject().activeSelf())
        PurchaseStage();
    else
        StartStage();
}

// The stage is looked up before the withdrawal, so nothing is paid for one the list lacks, and it
// is unlocked only after the payment succeeds. The selection stays the same, so the card is
// redrawn directly.
void LobbyWindowBehavior::PurchaseStage() {
    if (!purchaseCondition || !purchaseCurrency || !save || !stagesDatabase)
        return;
    const Core::StageData* stage = stagesDatabase->GetStage(save->SelectedStageId());
    if (!stage || !purchaseCurrency->TryWithdraw(purchaseCondition->price.Amount()))
        return;
    save->UnlockStage(*stage);
    InitStage(save->SelectedStageId());
}

// Unlike the daily and endless starts, a campaign run needs the selected stage to be unlocked. The
// session is configured before BeginFreshRun, which starts the load.
void LobbyWindowBehavior::StartStage() {
    if (!save || !stagesDatabase)
        return;
    const Core::StageData* stage = stagesDatabase->GetStage(save->SelectedStageId());
    if (!stage || !save->IsStageUnlocked(*stage)) {
        Engine::Log::Warning("A campaign run was asked for on a locked stage; nothing starts");
        return;
    }
    // A second press while the run loads must not configure the run again.
    if (Meta::Session::GameSessionManager* session = Meta::Session::GameSessionManager::Instance();
        session && !starting)
        session->ConfigureCampaign(Meta::Session::QHDifficultySelection::Selected());
    BeginFreshRun();
}

// Returns before touching the session while a run is loading, so that run's mode can't be
// overwritten.
void LobbyWindowBehavior::StartDailyChallenge(bool scoredAttempt) {
    if (!save || !stagesDatabase || starting)
        return;
    if (Meta::Session::GameSessionManager* session = Meta::Session::GameSessionManager::Instance())
        session->ConfigureDailyChallenge(scoredAttempt);
    BeginFreshRun();
}

void LobbyWindowBehavior::StartEndlessRun(Meta::Session::DifficultyTier difficulty) {
    if (!save || !stagesDatabase || starting)
        return;
    if (Meta::Session::GameSessionManager* session = Meta::Session::GameSessionManager::Instance())
        session->ConfigureEndless(difficulty);
    BeginFreshRun();
}

// The save is filled in before LoadStage, so the load must stay last. The starting flag is shared
// with ConfirmButtonClicked, so a resumed run blocks a fresh one as well.
void LobbyWindowBehavior::BeginFreshRun() {
    // A second press while the run loads would count a second attempt and start a second change.
    if (starting)
        return;
    const Core::StageData* stage = stagesDatabase->GetStage(save->SelectedStageId());
    if (!stage)
        return;
    starting = true;
    save->SetXPLEVEL(0);
    save->SetXP(0);
    save->SetIsPlaying(true);
    // Asks for a run from scratch; ConfirmButtonClicked sets the same flag to false to keep the
    // saved progress.
    save->SetResetStageData(true);
    save->SetTime(0);
    save->SetEnemiesKilled(0);
    save->IncrementStageAttempts(*stage);
    PlayClick();
    GameController::LoadStage();
}

void LobbyWindowBehavior::IncremenSelectedStageId() {
    if (!save || !stagesDatabase || save->SelectedStageId() >= stagesDatabase->StagesCount() - 1)
        return;
    PlayClick();
    save->SetSelectedStageId(save->SelectedStageId() + 1);
    // The redraw may have hidden the arrow that holds the focus. With three stages, stepping from
    // id 1 to 2 hides the right arrow and the focus goes to the left one; the play button is the
    // fallback.
    if (rightButton && !rightButton->gameObject().activeSelf()) {
        if (leftButton && leftButton->gameObject().activeSelf())
            Select(leftButton);
        else
            Select(playButton);
    }
}

void LobbyWindowBehavior::DecrementSelectedStageId() {
    if (!save || !stagesDatabase || save->SelectedStageId() <= 0)
        return;
    PlayClick();
    save->SetSelectedStageId(save->SelectedStageId() - 1);
    // The mirror case: stepping from id 1 to 0 hides the left arrow, and the focus goes to the
    // right one.
    if (leftButton && !leftButton->gameObject().activeSelf()) {
        if (rightButton && rightButton->gameObject().activeSelf())
            Select(rightButton);
        else
            Select(playButton);
    }
}

// Searches from the end, so gaps don't matter: with 0, 1 and 3 unlocked the result is 3. The save
// and the list must exist, which OnStart has checked.
int LobbyWindowBehavior::GetLastUnlockedStageId() {
    for (int index = stagesDatabase->StagesCount() - 1; index >= 0; --index)
        if (save->IsStageUnlocked(*stagesDatabase->GetStage(index)))
            return index;
    return 0;
}

// Stage 0 is unlocked whatever its conditions say, which is why TryUnlockStages starts at 1.
// OnStart has already ruled out an empty list.
void LobbyWindowBehavior::CheckFirstStageUnlockStatus() {
    const Core::StageData& first = *stagesDatabase->GetStage(0);
    if (!save->IsStageUnlocked(first))
        save->UnlockStage(first);
}

// Repeats until a pass unlocks nothing, because one unlock may meet the condition of an earlier
// stage. If stage 1 depended on stage 3, the first pass would open 3 after testing 1, and the
// second would open 1.
void LobbyWindowBehavior::TryUnlockStages() {
    bool unlocked = true;
    while (unlocked) {
        unlocked = false;
        for (int index = 1; index < stagesDatabase->StagesCount(); ++index)
            if (CheckStageUnlockStatus(*stagesDatabase->GetStage(index), index))
                unlocked = true;
    }
}

// True only if this call unlocked the stage. One that is already open must give false, or
// TryUnlockStages would never stop.
bool LobbyWindowBehavior::CheckStageUnlockStatus(const Core::StageData& stage, int index) {
    if (save->IsStageUnlocked(stage))
        return false;
    const auto& conditions = stage.StageUnlockData().unlockConditions;
    bool met = false;
    if (conditions.empty()) {
        // An empty list stands for the default rule, that the previous stage has been completed.
        met = Core::PreviousStageCompletedCondition{}.IsMet(*stagesDatabase, index, *save);
    } else {
        // One met condition is enough, and empty slots are passed over.
        for (const Core::StageUnlockConditionSlot& slot : conditions)
            if (slot.condition && slot.condition->IsMet(*stagesDatabase, index, *save)) {
                met = true;
                break;
            }
    }
    if (met)
        save->UnlockStage(stage);
    return met;
}

void LobbyWindowBehavior::ConfirmButtonClicked() {
    if (starting || !save)
        return;
    starting = true;
    save->SetResetStageData(false);
    // Restored before the load, so the run can come back in its own mode.
    if (Meta::Session::GameSessionManager* session = Meta::Session::GameSessionManager::Instance())
        session->TryRestoreSessionFromSave();
    PlayClick();
    GameController::LoadStage();
}

void LobbyWindowBehavior::CancelButtonClicked() {
    if (starting || !save)
        return;
    // With the mark cleared, the run isn't offered again. The card stays on its stage, since the
    // selection isn't changed.
    save->SetIsPlaying(false);
    if (Meta::Session::GameSessionManager* session = Meta::Session::GameSessionManager::Instance())
        session->ClearSessionContext();
    // The dimming fades and the popup slides for the same time, and each is switched off by its
    // own callback, which first checks that the object still exists.
    if (Engine::UiImage* background = continueBackgroundImage.Get()) {
        Engine::Ref<Engine::UiImage> image = background;
        EasingExtensions::StopIfExists(backgroundFade);
        backgroundFade =
            EasingExtensions::DoAlpha(*background, 0, CONTINUE_HIDE_DURATION)->SetOnFinish([image] {
                if (Engine::UiImage* faded = image.Get())
                    faded->gameObject().SetActive(false);
            });
    }
    if (Engine::RectTransform* popup = contituePopupRect.Get()) {
        Engine::Ref<Engine::RectTransform> rect = popup;
        // While it slides away its buttons must not take the focus or a second press.
        if (Engine::Button* button = confirmButton.Get())
            button->SetInteractable(false);
        if (Engine::Button* button = cancelButton.Get())
            button->SetInteractable(false);
        EasingExtensions::StopIfExists(popupSlide);
        popupSlide = EasingExtensions::DoAnchorPosition(*popup, CONTINUE_POPUP_HIDDEN, CONTINUE_HIDE_DURATION)
                         ->SetEasing(Core::Easing::EasingType::SineIn)
                         ->SetOnFinish([rect] {
                             if (Engine::RectTransform* slid = rect.Get())
                                 slid->gameObject().SetActive(false);
                         });
    }
    Select(playButton);
}

// Stays true after a cancel until the dimming has faded and switched itself off; until then the
// Settings action is ignored.
bool LobbyWindowBehavior::IsContinueOfferShown() const {
    const Engine::UiImage* background = continueBackgroundImage.Get();
    return background && background->gameObject().activeSelf();
}

void LobbyWindowBehavior::InfoButtonClicked() {
    LobbyInfoPopup* popup = infoPopup.Get();
    if (!popup || !save || !stagesDatabase)
        return;
    if (popup->IsShown()) {
        popup->Hide();
        return;
    }
    if (const Core::StageData* stage = stagesDatabase->GetStage(save->SelectedStageId()))
        popup->Show(*stage, nullptr);
}

// Acts only when the input type being left is UIJoystick, and puts the focus on the offer's or the
// lobby's main button.
void LobbyWindowBehavior::OnInputChanged(Core::Input::InputType previous, Core::Input::InputType) {
    if (previous != Core::Input::InputType::UIJoystick)
        return;
    Select(IsContinueOfferShown() ? confirmButton : playButton);
}

void LobbyWindowBehavior::OnSettingsInputClicked(const Engine::InputActionContext&) {
    // A key bound to both "Back" and "Settings" closes an open bubble or offer and nothing else.
    if (LobbyInfoPopup* popup = infoPopup.Get(); popup && popup->HoldsThisFramesPress())
        return;
    if (IsContinueOfferShown())
        return;
    // Runs the button's own click handlers, so the key does the same as a press, including the
    // action handed to Init.
    if (Engine::Button* button = settingsButton.Get())
        button->onClick();
}

void LobbyWindowBehavior::Select(const Engine::Ref<Engine::Button>& button) {
    if (Engine::Button* target = button.Get())
        Engine::EventSystem::Current().SetSelectedGameObject(&target->gameObject());
}

// The handler leaves the old currency before it joins the new one, so passing the same currency
// again doesn't add it twice. Null just stops the listening.
void LobbyWindowBehavior::ListenToCurrency(std::shared_ptr<Core::Currency::CurrencySave> currency) {
    if (purchaseCurrency)
        purchaseCurrency->onAmountChanged.Remove(this, &LobbyWindowBehavior::OnCurrencyAmountChanged);
    purchaseCurrency = std::move(currency);
    if (purchaseCurrency)
        purchaseCurrency->onAmountChanged.Add(this, &LobbyWindowBehavior::OnCurrencyAmountChanged);
}

// OnStart and Open both ask for this, and the flag keeps the handlers from being added twice.
// Without an input manager the flag stays as it was, so a later call tries again.
void LobbyWindowBehavior::ListenToInput(bool listen) {
    if (listen == listeningToInput)
        return;
    Core::Input::IInputManager* input = GameController::InputManager();
    if (!input)
        return;
    Engine::InputAction* settings = SettingsAction();
    if (listen) {
        input->onInputChanged().Add(this, &LobbyWindowBehavior::OnInputChanged);
        if (settings)
            settings->performed.Add(this, &LobbyWindowBehavior::OnSettingsInputClicked);
    } else {
        input->onInputChanged().Remove(this, &LobbyWindowBehavior::OnInputChanged);
        if (settings)
            settings->performed.Remove(this, &LobbyWindowBehavior::OnSettingsInputClicked);
    }
    listeningToInput = listen;
}

} // namespace Quellhorn::Meta::Lobby
