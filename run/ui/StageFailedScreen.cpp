/*
 * Runs the defeat screen: which revives are offered, which button has the focus, and what a press
 * sets off. Each of the four actions first checks and sets `leaving`, so only the first press
 * counts until Show clears it. Spent revives are marked on the screen and, when there is a run
 * session, in its record; RefreshReviveButtons reads both kinds of mark to decide what to show.
 * OnUpdate then guards the focus while the player chooses.
 */
#include "run/ui/StageFailedScreen.h"

#include "core/audio/AudioManager.h"
#include "core/easing/EasingExtensions.h"
#include "core/input/IInputManager.h"
#include "core/save/ISaveManager.h"
#include "core/upgrades/UpgradeType.h"
#include "core/upgrades/UpgradesManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "meta/records/RunSessionSave.h"
#include "meta/session/GameSessionManager.h"
#include "meta/session/RunRetryUtility.h"
#include "run/shell/GameController.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "run/ui/RunResultsFormatter.h"
#include "run/ui/RunWindowFades.h"

namespace Quellhorn::Core::UI {

using Easing::EasingExtensions;

namespace {

void PlayClick() {
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(Audio::AudioManager::BUTTON_CLICK_HASH, 1, 1);
}

// Without an upgrades manager the upgrade counts as not owned, and its button stays hidden.
bool ReviveUpgradeOwned() {
    Upgrades::UpgradesManager* upgrades = GameController::UpgradesManager();
    return upgrades && upgrades->IsUpgradeAquired(Upgrades::UpgradeType::Revive);
}

// The run record whose revive flags the screen keeps, or null without a run session.
Meta::Records::RunSessionSave* RunRecord() {
    Meta::Session::GameSessionManager* session = Meta::Session::GameSessionManager::Instance();
    return session ? session->RunSession() : nullptr;
}

} // namespace

void StageFailedScreen::OnCreate() {
    if (Engine::Button* button = reviveButton.Get())
        button->onClick.Add(this, &StageFailedScreen::OnUpgradeRevive);
    if (Engine::Button* button = freeReviveButton.Get()) {
        button->onClick.Add(this, &StageFailedScreen::OnFreeRevive);
        freeLabel = button->gameObject().GetComponentInChildren<Engine::Label>(true);
    }
    if (Engine::Button* button = exitButton.Get())
        button->onClick.Add(this, &StageFailedScreen::OnExit);
    if (Engine::Button* button = retryButton.Get())
        button->onClick.Add(this, &StageFailedScreen::OnRetry);
    upgradeReviveUsed = false;
}

void StageFailedScreen::Show() {
    leaving = false;
    gameObject().SetActive(true);
    FadeInFromClear(fade, canvasGroup.Get(), FADE_DURATION);
    if (Engine::Label* stats = statsText.Get())
        stats->SetText(RunResultsFormatter::BuildSummary(false));
    RefreshReviveButtons();
    ListenToInputChanges(true);
}

void StageFailedScreen::Hide(std::function<void()> onFinish) {
    ListenToInputChanges(false);
    FadeOutThenDeactivate(fade, *this, canvasGroup.Get(), FADE_DURATION, std::move(onFinish));
}

void StageFailedScreen::RefreshReviveButtons() {
    // The run record's flags outlive the screen: a continued run has spent what it spent.
    const Meta::Records::RunSessionSave* run = RunRecord();
    // Either mark hides the upgrade revive. In a continued run the screen's own flag starts false,
    // but the record's true flag still keeps the button away.
    const bool upgradeShown =
        ReviveUpgradeOwned() && !upgradeReviveUsed && !(run && run->UpgradeReviveUsed());
    Engine::Button* upgrade = reviveButton.Get();
    if (upgrade)
        upgrade->gameObject().SetActive(upgradeShown);

    Engine::Button* free = freeReviveButton.Get();
    // Here the record alone decides when there is one, and the screen's flag counts only without a
    // run session.
    const bool freeShown = free && !(run ? run->AdReviveUsed() : freeReviveUsed);
    if (free) {
        free->gameObject().SetActive(freeShown);
        free->SetInteractable(true);
        if (Engine::Label* label = freeLabel.Get())
            label->SetText(FREE_REVIVE_TEXT);
    }

    // SelectFirstUsable leaves a focus that already sits on one of the four buttons. Clearing it
    // first makes the choice start over, so a revive on offer wins over an exit button that was
    // selected before.
    Engine::EventSystem::Current().SetSelectedGameObject(nullptr);
    SelectFirstUsable();
}

void StageFailedScreen::SelectFirstUsable() {
    SelectFirstUsableUnlessOneIs(
        {reviveButton.Get(), freeReviveButton.Get(), exitButton.Get(), retryButton.Get()});
}

void StageFailedScreen::OnUpdate() {
    // During the fade-out after a press the focus is left alone.
    if (!leaving)
        SelectFirstUsable();
}

void StageFailedScreen::OnUpgradeRevive() {
    PlayClick();
    Meta::Records::RunSessionSave* run = RunRecord();
    if (leaving || upgradeReviveUsed || (run && run->UpgradeReviveUsed()))
        return;
    leaving = true;
    // Both marks are set before the fade starts, so the revive is already spent while the screen
    // is still fading out.
    upgradeReviveUsed = true;
    if (run)
        run->SetUpgradeReviveUsed(true);
    // The revive is Hide's finish callback, not a direct call, so the hero does not return behind
    // a screen that is still visible.
    Hide(&StageController::ResurrectPlayer);
}

void StageFailedScreen::OnFreeRevive() {
    PlayClick();
    Meta::Records::RunSessionSave* run = RunRecord();
    // The same source as in RefreshReviveButtons: the record if there is one, otherwise the
    // screen's flag. The two tests must stay alike, or a visible button could do nothing.
    if (leaving || (run ? run->AdReviveUsed() : freeReviveUsed))
        return;
    leaving = true;
    freeReviveUsed = true;
    if (run)
        run->SetAdReviveUsed(true);
    Hide(&StageController::ResurrectPlayer);
}

void StageFailedScreen::OnRetry() {
    PlayClick();
    if (leaving)
        return;
    leaving = true;
    ListenToInputChanges(false);
    Hide();
    // The retry does not wait for the fade: Hide only starts it, and the call follows at once.
    Meta::Session::RunRetryUtility::RetryCurrentRun();
}

void StageFailedScreen::OnExit() {
    PlayClick();
    if (leaving)
        return;
    leaving = true;
    ListenToInputChanges(false);
    // Time was stopped for this screen, and the time scale is not tied to the scene, so it is set
    // back before the menu loads.
    Engine::Time::SetTimeScale(1);
    // Leaving skips the fade: the screen goes dark at once, unlike after a revive.
    gameObject().SetActive(false);
    StageController::ReturnToMainMenu();
}

void StageFailedScreen::OnInputChanged(Input::InputType, Input::InputType next) {
    // The refresh also clears the selection, so a change to another input kind moves the focus
    // back to the first usable button, even from retry.
    if (next != Input::InputType::UIJoystick)
        RefreshReviveButtons();
}

void StageFailedScreen::ListenToInputChanges(bool listen) {
    // The `UI::` is needed: inside the class the plain name finds this member, which hides the
    // namespace's function of the same name.
    UI::ListenToInputChanges(*this, &StageFailedScreen::OnInputChanged, listen, listeningToInput);
}

void StageFailedScreen::OnDestroy() {
    // The fade works on this screen's group, so it must not run on after the screen has gone.
    EasingExtensions::StopIfExists(fade);
    ListenToInputChanges(false);
}

} // namespace Quellhorn::Core::UI
